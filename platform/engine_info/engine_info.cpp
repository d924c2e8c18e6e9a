#include "platform/engine_info/engine_info.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <SDL.h>
#include <cairo.h>
#include <curl/curl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <glib.h>
#include <hb.h>
#include <pango/pango.h>
#include <sigc++config.h>
#include <sndfile.h>

#include <algorithm>
#include <cctype>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/records.h"
#include "platform/engine_info/copyright_file.h"

namespace {
std::string dotted(int a, int b, int c) { return std::to_string(a) + "." + std::to_string(b) + "." + std::to_string(c); }

// The name becomes part of a file path, so the allowed characters leave out the slash:
// "libsdl2-2.0-0" passes, "../x" does not.
bool is_package_name(const std::string& s) {
    return !s.empty() && s.size() < 100 && std::all_of(s.begin(), s.end(), [](char c) {
        return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) || c == '.' ||
               c == '+' || c == '-';
    });
}

std::vector<std::string> strings_of(const Value& v) {
    std::vector<std::string> out;
    for (const Value& e : read_array(v)) {
        std::string s = read_string(e, "", 1000);
        if (!s.empty()) out.push_back(s);
    }
    return out;
}

// An empty answer covers a refused name, a path that contained_path does not grant and a file that
// cannot be read; only the last is logged. The component is still listed then, without its text.
std::string read_copyright(const std::string& package) {
    if (!is_package_name(package)) return {};
    auto file = contained_path(RecordLoader::instance().data_root(), "engine/licenses/" + package + ".copyright");
    if (!file) return {};
    auto read = read_file(*file, EngineInfo::MAX_COPYRIGHT_BYTES);
    if (!read.ok) {
        log_warning("Engine info: the copyright file of %s could not be read: %s", package.c_str(), read.error.c_str());
        return {};
    }
    return read.data;
}
}  // namespace

// The steps depend on their order. "1:2.12.1+dfsg-5+deb12u4" loses the epoch, then "-5+deb12u4" at
// the last dash, then "+dfsg". Cutting at "+" first would leave "1.2-rc1+x-3" as "1.2-rc1", and
// the dash step would then wrongly take "-rc1" too.
std::string EngineInfo::upstream_version(const std::string& package_version) {
    std::string v = package_version;
    if (auto colon = v.find(':'); colon != std::string::npos) v.erase(0, colon + 1);
    if (auto dash = v.rfind('-'); dash != std::string::npos) v.resize(dash);
    if (auto cut = v.find_first_of("+~"); cut != std::string::npos) v.resize(cut);
    return v;
}

std::string EngineInfo::probe_version(const std::string& probe) {
    if (probe == "sdl") {
        SDL_version v;
        SDL_GetVersion(&v);
        return dotted(v.major, v.minor, v.patch);
    }
    if (probe == "cairo") return cairo_version_string();
    if (probe == "pango") return pango_version_string();
    if (probe == "harfbuzz") return hb_version_string();
    if (probe == "fontconfig") {
        // The number packs two decimal digits for each lower part: 21401 gives 2, 14 and 1.
        int v = FcGetVersion();
        return dotted(v / 10000, v / 100 % 100, v % 100);
    }
    if (probe == "freetype") {
        // FreeType tells its version only through a library handle, so one is opened for the
        // question and released again.
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0) return {};
        FT_Int a = 0, b = 0, c = 0;
        FT_Library_Version(lib, &a, &b, &c);
        FT_Done_FreeType(lib);
        return dotted(a, b, c);
    }
    if (probe == "glib") return dotted(static_cast<int>(glib_major_version), static_cast<int>(glib_minor_version),
                                       static_cast<int>(glib_micro_version));
    // These come from the header macros, so they tell what was compiled against.
    if (probe == "sigc") return dotted(SIGCXX_MAJOR_VERSION, SIGCXX_MINOR_VERSION, SIGCXX_MICRO_VERSION);
    if (probe == "nlohmann_json")
        return dotted(NLOHMANN_JSON_VERSION_MAJOR, NLOHMANN_JSON_VERSION_MINOR, NLOHMANN_JSON_VERSION_PATCH);
    if (probe == "sndfile") {
        // "libsndfile-1.2.0"
        std::string s = sf_version_string();
        auto dash = s.rfind('-');
        return dash == std::string::npos ? s : s.substr(dash + 1);
    }
    if (probe == "curl") return curl_version_info(CURLVERSION_NOW)->version;
    if (probe == "openssl" || probe == "zlib") {
        // Both versions are asked of curl, so they are those curl uses. Either pointer is null
        // when curl was built without that library, which gives an empty version.
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        std::string s = probe == "zlib" ? (info->libz_version ? info->libz_version : "")
                                        : (info->ssl_version ? info->ssl_version : "");
        // "OpenSSL/3.0.22"
        auto slash = s.find('/');
        // The zlib string has no slash and is returned whole.
        return slash == std::string::npos ? s : s.substr(slash + 1);
    }
    if (probe == "openal") {
        // Only a context can tell: "1.1 ALSOFT 1.19.1".
        if (!alcGetCurrentContext()) return {};
        const char* v = alGetString(AL_VERSION);
        std::string s = v ? v : "";
        auto at = s.find("ALSOFT ");
        // The 7 is the length of "ALSOFT " with its space. In "1.1 ALSOFT 1.19.1" it is found at
        // 4, so the version starts at 11. An implementation without that word gives an empty
        // string.
        return at == std::string::npos ? std::string() : s.substr(at + 7);
    }
    return {};
}

std::shared_ptr<EngineInfo> EngineInfo::from_record(const Value& record) {
    auto info = std::make_shared<EngineInfo>();
    info->_name = read_string(record, "name", "SDL");
    info->_version = probe_version(read_string(record, "version", "sdl"));
    const Value& authors = member(record, "authors");
    info->_founders = strings_of(member(authors, "founders"));
    info->_project_managers = strings_of(member(authors, "project_managers"));
    info->_lead_developers = strings_of(member(authors, "lead_developers"));

    // Keyed by package name and already cut to the upstream part; it stays empty when the version
    // record is absent, and components then have only their probe.
    std::map<std::string, std::string> package_versions;
    if (auto versions = RecordLoader::instance().load_value("engine/package_versions", "package_versions")) {
        const Value& map = member(*versions, "versions");
        if (map.is_object())
            for (auto it = map.begin(); it != map.end(); ++it)
                package_versions[it.key()] = upstream_version(read_string(it.value(), "", 200));
    }

    const std::string engine_package = read_string(record, "package", "");
    const std::string engine_license = read_string(record, "license", "");
    for (const Value& entry : read_array(member(record, "components"))) {
        EngineComponent c;
        c.name = read_string(entry, "name", "");
        const std::string package = read_string(entry, "package", "");
        c.version = probe_version(read_string(entry, "version", ""));
        // The package version fills in only where the probe gave nothing, such as OpenAL with no
        // current context. The count test keeps operator[] from adding empty entries.
        if (c.version.empty() && package_versions.count(package)) c.version = package_versions[package];
        c.copyright_text = read_copyright(package);
        CopyrightFile file = CopyrightFile::parse(c.copyright_text);
        // emplace leaves an existing name alone, so the order of components in the record decides
        // which text is kept.
        for (const auto& l : file.licenses()) info->_license_texts.emplace(l.name, l.text);

        std::vector<std::string> holders = strings_of(member(entry, "holders"));
        std::vector<std::string> licenses = strings_of(member(entry, "licenses"));
        const CopyrightFile::FilesParagraph* main = file.main_paragraph();
        // The record speaks where the copyright file is not machine-readable.
        if (holders.empty() && main) holders = main->holders;
        if (licenses.empty() && main && !main->license.empty()) licenses = {main->license};
        // Each licence gets its own part with the same holders: two licences and three holders
        // give two parts of three lines each. An expression such as "MIT or Apache-2.0" stays one
        // licence.
        for (const std::string& l : licenses) c.parts.push_back({{"*"}, holders, l});
        // Holders without a known licence still get a part, so their names are not lost; with
        // neither, the component has no parts.
        if (licenses.empty() && !holders.empty()) c.parts.push_back({{"*"}, holders, ""});

        // The engine's own text is taken from the component whose package is the engine's, so that
        // component must be in the list.
        if (package == engine_package) info->_license_text = file.license_text(engine_license);
        info->_components.push_back(std::move(c));
    }
    if (info->_license_text.empty())
        log_warning("Engine info: no licence text \"%s\" was found for %s.", engine_license.c_str(), info->_name.c_str());
    return info;
}

std::shared_ptr<const EngineInfo> EngineInfo::load() {
    if (auto info = RecordLoader::instance().load<EngineInfo>(RECORD_PATH)) return info;
    auto bare = std::make_shared<EngineInfo>();
    bare->_version = probe_version("sdl");
    return bare;
}
