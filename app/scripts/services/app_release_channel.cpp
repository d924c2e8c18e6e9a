/*
 * Turns release channel records into `AppReleaseChannel` values and judges whether their addresses
 * may be used. Both loaders build the channel through `release_channel_from_record`, which checks
 * no addresses, so a loaded channel can still be invalid. `get_rejection_reason` holds the address
 * rules and `is_valid` only asks whether it found one broken. `is_disabled` is a separate question
 * that callers ask first, since a channel with both addresses empty is disabled and invalid at
 * once.
 */
#include "app/scripts/services/app_release_channel.h"

#include "app/scripts/app_record_reader.h"
#include "platform/core/records.h"

namespace {
constexpr std::string_view SCHEME = "https://";

// Gives `RecordLoader` the type name and the `from_record` factory it loads by, so the channel
// class itself needs neither.
struct ReleaseChannelRecord {
    static constexpr const char* RECORD_TYPE = RELEASE_CHANNEL_RECORD_TYPE;
    AppReleaseChannel channel;
    static std::shared_ptr<ReleaseChannelRecord> from_record(const Value& record) {
        return std::make_shared<ReleaseChannelRecord>(ReleaseChannelRecord{release_channel_from_record(record)});
    }
};

bool is_host_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
}
}  // namespace

// The result keeps a port, as in "host:8443", and is a view into `url`, valid only as long as that
// text. Empty means a wrong scheme or nothing before the first slash.
std::string_view AppReleaseChannel::_host_of(std::string_view url) {
    if (!url.starts_with(SCHEME)) return {};
    std::string_view rest = url.substr(SCHEME.size());
    return rest.substr(0, rest.find('/'));
}

// Anything else in the authority ("?", "#", "\", spaces) would make the host we compare differ
// from the host a client connects to.
bool AppReleaseChannel::_is_exact_host(std::string_view host) {
    // The split is at the first colon, so a second one lands in the port and fails the digit test:
    // "a:80:90" gives the port "80:90".
    std::string_view name = host, port;
    if (auto colon = host.find(':'); colon != std::string_view::npos) {
        name = host.substr(0, colon);
        port = host.substr(colon + 1);
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (c < '0' || c > '9') return false;
    }
    if (name.empty()) return false;
    for (char c : name)
        if (!is_host_char(c)) return false;
    return true;
}

std::string AppReleaseChannel::get_rejection_reason() const {
    if (metadata_url.empty() || apk_url_prefix.empty())
        return "The release channel is missing its metadata URL or download prefix.";
    for (const std::string* url : {&metadata_url, &apk_url_prefix}) {
        if (!url->starts_with(SCHEME)) return "Release channel URLs must use HTTPS.";
        std::string_view host = _host_of(*url);
        // "*" and "@" are refused anywhere in the address, the path included. An empty host passes
        // here: the metadata's gets its own sentence below, and the prefix's fails the host
        // comparison.
        if (url->find_first_of("*@") != std::string::npos || (!host.empty() && !_is_exact_host(host)))
            return "Release channel URLs must name one exact host.";
    }
    std::string_view host = _host_of(metadata_url);
    if (host.empty()) return "The metadata URL has no host.";
    // Compared as plain text, port and letter case included, so "host" and "host:443" count as
    // different.
    if (_host_of(apk_url_prefix) != host) return "The download prefix must live on the same host as the metadata.";
    return "";
}

bool AppReleaseChannel::is_valid() const { return get_rejection_reason().empty(); }

bool AppReleaseChannel::is_disabled() const {
    if (distribution != "direct") return true;
    return metadata_url.empty() && apk_url_prefix.empty();
}

std::string AppReleaseChannel::build_apk_url(std::string_view version) const {
    std::string url = apk_url_prefix;
    url += version;
    url += apk_url_suffix;
    return url;
}

AppReleaseChannel release_channel_from_record(const Value& record) {
    AppRecordReader r(record, RELEASE_CHANNEL_RECORD_TYPE);
    AppReleaseChannel c;
    c.metadata_url = r.text("metadata_url", c.metadata_url);
    c.apk_url_prefix = r.text("apk_url_prefix", c.apk_url_prefix);
    c.apk_url_suffix = r.text("apk_url_suffix", c.apk_url_suffix);
    c.distribution = r.text("distribution", c.distribution);
    return c;
}

std::shared_ptr<const AppReleaseChannel> load_release_channel(std::string_view record_path) {
    auto record = RecordLoader::instance().load<ReleaseChannelRecord>(record_path);
    if (!record) return nullptr;
    // Points at the channel inside the record while sharing ownership of the whole record, which
    // therefore lives as long as the channel is held.
    return {record, &record->channel};
}

std::shared_ptr<const AppReleaseChannel> load_release_channel_file(const std::filesystem::path& file) {
    auto value = RecordLoader::load_value_from_file(file, RELEASE_CHANNEL_RECORD_TYPE);
    if (!value) return nullptr;
    return std::make_shared<const AppReleaseChannel>(release_channel_from_record(*value));
}
