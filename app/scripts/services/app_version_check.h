#pragma once
// The app's one look at the network: once per start it would fetch the release channel's
// metadata and report a newer release. For now the node stands in the shell with its settings,
// signals and the build's version, and a check sends nothing and reports nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/scripts/services/app_release_channel.h"
#include "platform/scene/node.h"

class AppVersionCheck : public Node {
public:
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 8.0;

    explicit AppVersionCheck(std::string name = "VersionCheck");
    const char* kind() const override { return "AppVersionCheck"; }

    void set_channel(std::shared_ptr<const AppReleaseChannel> channel) { _channel = std::move(channel); }
    const std::shared_ptr<const AppReleaseChannel>& get_channel() const { return _channel; }
    // Off: `check` sends nothing and reports nothing (the shell stays offline).
    void set_enabled(bool enabled) { _enabled = enabled; }
    bool is_enabled() const { return _enabled; }
    void set_timeout_seconds(double seconds);
    double get_timeout_seconds() const { return _timeout_seconds; }

    // Starts one check; true when a request went out.
    bool check();
    bool is_checking() const { return _running; }
    // The build's declared version, "" when none is declared.
    static std::string get_current_version();

    Signal<const std::string&, const std::string&, const std::string&> update_available;  // version, notes, apk url
    Signal<const std::string&> up_to_date;
    Signal<const std::string&> check_failed;

private:
    std::shared_ptr<const AppReleaseChannel> _channel;
    bool _enabled = true;
    bool _running = false;
    double _timeout_seconds = DEFAULT_TIMEOUT_SECONDS;
};
