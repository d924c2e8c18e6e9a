/*
 * Decides what a release document must look like and which of two versions is newer, without
 * keeping any state. `parse_metadata` checks from the outside in: the channel, the size, the JSON,
 * the field types, then each value. It returns either all fields with "ok" true or one error with
 * "ok" false. `split_version` serves both the format test and `is_newer`, so the two agree on what
 * a version is. The store listing helpers stand apart from this and work on text alone.
 */
#include "app/scripts/services/app_version_protocol.h"

#include <array>

#include "platform/core/json.h"
#include "platform/core/log.h"

namespace {

Value refused(std::string error) { return Value{{"ok", false}, {"error", std::move(error)}}; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Splits a version of the three-number form into its parts; false for anything else.
bool split_version(std::string_view text, std::array<std::string_view, 3>& parts) {
    // For "1.20.3" the parts are "1", "20" and "3", and the last must end the text. "1.2" fails
    // for want of a second dot, "1.2.3-beta" for its tail. The parts are views into `text` and
    // must not outlive it.
    std::size_t start = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        std::size_t end = start;
        while (end < text.size() && is_digit(text[end])) ++end;
        std::string_view part = text.substr(start, end - start);
        // Refusing leading zeros, as in "1.02.3", gives each number one spelling, which `is_newer`
        // needs to compare by length.
        if (part.empty() || (part.size() > 1 && part[0] == '0')) return false;
        parts[i] = part;
        if (i < 2) {
            if (end >= text.size() || text[end] != '.') return false;
            start = end + 1;
        } else if (end != text.size()) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool AppVersionProtocol::_is_version(std::string_view text) {
    std::array<std::string_view, 3> parts;
    return split_version(text, parts);
}

bool AppVersionProtocol::_is_sha256(std::string_view text) {
    // Only lowercase hex passes; a digest in capitals is refused, not converted.
    if (text.size() != 64) return false;
    for (char c : text)
        if (!is_digit(c) && !(c >= 'a' && c <= 'f')) return false;
    return true;
}

std::size_t AppVersionProtocol::_code_points(std::string_view utf8) {
    return static_cast<std::size_t>(count_code_points(utf8));
}

Value AppVersionProtocol::parse_metadata(std::string_view json_text, const AppReleaseChannel* channel) {
    if (!channel) return refused(NO_CHANNEL_ERROR);
    if (std::string reason = channel->get_rejection_reason(); !reason.empty()) return refused(reason);
    // Tested before parsing, so oversized text never reaches the parser.
    if (json_text.size() > MAX_METADATA_BYTES) return refused("Version metadata is too large.");

    auto parsed = parse_json(json_text);
    if (!parsed.value) return refused("Version metadata is not valid JSON.");
    const Value& doc = *parsed.value;
    if (!doc.is_object()) return refused("Version metadata must be a JSON object.");

    // `get_ref` below needs members that hold strings, so the types are settled first.
    for (const char* key : {"version", "apkUrl", "releaseNotes", "sha256"})
        if (!member(doc, key).is_string())
            return refused(format_text("Version metadata has an invalid '%s' field.", key));
    // These are references into `parsed`, which has to stay in place until the result is built.
    const auto& version = member(doc, "version").get_ref<const std::string&>();
    const auto& apk_url = member(doc, "apkUrl").get_ref<const std::string&>();
    const auto& notes = member(doc, "releaseNotes").get_ref<const std::string&>();
    const auto& sha256 = member(doc, "sha256").get_ref<const std::string&>();

    if (!_is_version(version)) return refused("Version metadata contains invalid SemVer.");
    // The parser has checked the UTF-8, so counting lead bytes counts code points.
    if (_code_points(notes) > MAX_RELEASE_NOTES_LENGTH) return refused("Release notes are too long.");
    if (!_is_sha256(sha256)) return refused("Version metadata contains an invalid SHA-256.");
    // The version has passed its test by now, so it adds only digits and dots to the built
    // address. For "1.2.0" only the prefix, "1.2.0" and the suffix, joined exactly, is accepted.
    if (apk_url != channel->build_apk_url(version))
        return refused("APK URL is not the exact allowlisted download for this version.");

    return Value{{"ok", true}, {"version", version}, {"apk_url", apk_url}, {"release_notes", notes}, {"sha256", sha256}};
}

bool AppVersionProtocol::is_newer(std::string_view candidate, std::string_view current) {
    std::array<std::string_view, 3> a, b;
    if (!split_version(candidate, a) || !split_version(current, b)) return false;
    for (std::size_t i = 0; i < 3; ++i) {
        // Without leading zeros the longer number is the larger, and equal lengths compare
        // correctly as text, so no conversion can overflow. "1.10.0" beats "1.9.3" because "10"
        // has two digits and "9" one.
        if (a[i].size() != b[i].size()) return a[i].size() > b[i].size();
        if (a[i] != b[i]) return a[i] > b[i];
    }
    return false;
}

std::string AppVersionProtocol::trim_listing_id(std::string_view play_package_id) {
    // The cast keeps bytes of 0x80 and above from turning negative where `char` is signed and
    // being trimmed as spaces.
    auto is_space = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!play_package_id.empty() && is_space(play_package_id.front())) play_package_id.remove_prefix(1);
    while (!play_package_id.empty() && is_space(play_package_id.back())) play_package_id.remove_suffix(1);
    return std::string(play_package_id);
}

std::string AppVersionProtocol::build_store_listing_url(std::string_view listing_id) {
    if (listing_id.empty()) return "";
    // Characters such as "&" or "?" could add to the query, so one of them empties the whole
    // result. Spaces do too, so the id should go through `trim_listing_id` first.
    for (char c : listing_id) {
        bool ok = is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '.';
        if (!ok) return "";
    }
    std::string url = "market://details?id=";
    url += listing_id;
    return url;
}
