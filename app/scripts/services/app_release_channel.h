#pragma once
// Where the release metadata document and the packages of this app are published: one metadata
// address and one download prefix, both HTTPS on one exact host. A data record, read-only.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/value.h"

class AppReleaseChannel {
public:
    std::string metadata_url;    // the full address of the release metadata document
    std::string apk_url_prefix;  // every download address up to where the version is written
    std::string apk_url_suffix = ".apk";
    std::string distribution = "direct";  // anything else switches the channel off

    // True exactly when get_rejection_reason is empty.
    bool is_valid() const;
    // "" for a usable channel, else the sentence of the first rule it breaks: both addresses
    // present; each "https://" with one exact host (no "*" or "@", only letters, digits, dots and
    // hyphens with an optional port); a metadata host; the download prefix on that same host.
    std::string get_rejection_reason() const;
    // Switched off: distribution is not "direct", or both addresses are empty. A switched-off
    // channel is silent; an invalid one that is not switched off is a fault to report.
    bool is_disabled() const;
    // prefix + version + suffix, validating nothing.
    std::string build_apk_url(std::string_view version) const;

private:
    // The text after "https://" up to the first "/" (all of it without one).
    static std::string_view _host_of(std::string_view url);
    static bool _is_exact_host(std::string_view host);
};

// The shipped channel of this app.
inline constexpr const char* RELEASE_CHANNEL_RECORD = "app/release_channel";
inline constexpr const char* RELEASE_CHANNEL_RECORD_TYPE = "release_channel";

// A channel from the members of a "release_channel" record object; missing or damaged members
// take their defaults (a damaged one with a warning).
AppReleaseChannel release_channel_from_record(const Value& record);
// A channel record by path under the data root, shared while anyone holds it; none, with a
// warning, when the file is missing, unreadable or not a "release_channel".
std::shared_ptr<const AppReleaseChannel> load_release_channel(std::string_view record_path);
// A channel record read from a file path (--release-channel), checked the same way.
std::shared_ptr<const AppReleaseChannel> load_release_channel_file(const std::filesystem::path& file);
