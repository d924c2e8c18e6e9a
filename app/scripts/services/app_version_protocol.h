#pragma once
// The release metadata document and version strings: what the document must hold, how it is
// validated against a release channel, and how two versions compare. Pure functions only.
//
// The document is a JSON object of at most MAX_METADATA_BYTES holding the strings "version"
// (three decimal numbers without leading zeros, nothing else), "apkUrl" (exactly the channel's
// download address of that version), "releaseNotes" (at most MAX_RELEASE_NOTES_LENGTH code
// points) and "sha256" (64 lower-case hex digits). Other members are ignored; of a member given
// twice, the last counts.
#include <cstddef>
#include <string>
#include <string_view>

#include "app/scripts/services/app_release_channel.h"
#include "platform/core/value.h"

class AppVersionProtocol {
public:
    static constexpr std::size_t MAX_METADATA_BYTES = 65536;      // bytes of UTF-8
    static constexpr std::size_t MAX_RELEASE_NOTES_LENGTH = 20000;  // code points
    static constexpr const char* NO_CHANNEL_ERROR = "No release channel is configured.";

    AppVersionProtocol() = delete;

    // {"ok": true, "version", "apk_url", "release_notes", "sha256"} with the document's values
    // unchanged, or {"ok": false, "error": sentence} naming the first rule broken. A channel of
    // none is refused; a valid but switched-off channel still validates.
    static Value parse_metadata(std::string_view json_text, const AppReleaseChannel* channel);
    // Whether candidate is a strictly later version than current; false when either is not of the
    // three-number form. Parts of any length compare correctly (never converted to integers).
    static bool is_newer(std::string_view candidate, std::string_view current);

    // The store listing id of a configured play_package_id: white space trimmed from both ends;
    // "" when there is none.
    static std::string trim_listing_id(std::string_view play_package_id);
    // "market://details?id=<id>" for an id of letters, digits, "_" and "." only; "" for any other
    // id, which is then never handed to the operating system.
    static std::string build_store_listing_url(std::string_view listing_id);

private:
    static bool _is_version(std::string_view text);
    static bool _is_sha256(std::string_view text);
    static std::size_t _code_points(std::string_view utf8);
};
