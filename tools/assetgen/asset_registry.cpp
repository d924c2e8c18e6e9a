/*
 * Keeps the asset families sorted by name and writes their files below one output root. Families
 * add themselves from static initialisers; a family's make function then gets an AssetOutput,
 * whose two writers resolve the path first and list it as written only after the write succeeded.
 */
#include "tools/assetgen/asset_registry.h"

#include <algorithm>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/render/image.h"

// Built on first use, so a registration in another source file finds it ready whatever order the
// static initialisers run in.
AssetRegistry& AssetRegistry::instance() {
    static AssetRegistry registry;
    return registry;
}

// A name already present is refused and the earlier family stays.
bool AssetRegistry::add(std::string name, std::string help, Make make) {
    if (find(name)) return false;
    _families.push_back({std::move(name), std::move(help), std::move(make)});
    // Sorting makes the order independent of initialisation order. It also moves elements, so a
    // pointer from find holds only until the next add.
    std::sort(_families.begin(), _families.end(), [](const Family& a, const Family& b) { return a.name < b.name; });
    return true;
}

const AssetRegistry::Family* AssetRegistry::find(std::string_view name) const {
    for (const auto& f : _families)
        if (f.name == name) return &f;
    return nullptr;
}

// An empty path is the refusal, which both writers test for.
std::filesystem::path AssetOutput::target(const std::string& relative) {
    auto p = contained_path(_root, relative);
    if (!p) {
        log_error("assetgen: \"%s\" leaves the output folder.", relative.c_str());
        return {};
    }
    return *p;
}

bool AssetOutput::write_png(const std::string& relative, const Image& image) {
    auto path = target(relative);
    if (path.empty()) return false;
    std::error_code ec;
    // The error code is not looked at, as a missing folder shows up as a failed save just below.
    std::filesystem::create_directories(path.parent_path(), ec);
    if (!image.save_png(path)) {
        log_error("assetgen: \"%s\" could not be written.", path.string().c_str());
        return false;
    }
    _written.push_back(relative);
    return true;
}

bool AssetOutput::write_bytes(const std::string& relative, std::string_view bytes) {
    auto path = target(relative);
    if (path.empty()) return false;
    auto r = atomic_write_file(path, bytes);
    if (!r.ok) {
        log_error("assetgen: %s", r.error.c_str());
        return false;
    }
    _written.push_back(relative);
    return true;
}
