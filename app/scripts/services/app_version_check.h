#pragma once
// The app's one look at the network: once per start it fetches the release channel's metadata
// document over HTTPS and reports a newer release, an up-to-date app, or why the check failed.
// It never downloads a package: a newer release is only announced, with its validated address.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/scripts/services/app_release_channel.h"
#include "platform/scene/node.h"

class HttpRequest;
struct HttpResponse;

class AppVersionCheck : public Node {
public:
    static constexpr double DEFAULT_TIMEOUT_SECONDS = 8.0;
    static constexpr const char* REQUEST_NAME = "MetadataRequest";

    explicit AppVersionCheck(std::string name = "VersionCheck");
    ~AppVersionCheck() override;
    const char* kind() const override { return "AppVersionCheck"; }

    void set_channel(std::shared_ptr<const AppReleaseChannel> channel) { _channel = std::move(channel); }
    const std::shared_ptr<const AppReleaseChannel>& get_channel() const { return _channel; }
    // Off: `check` sends nothing and reports nothing (the shell stays offline).
    void set_enabled(bool enabled) { _enabled = enabled; }
    bool is_enabled() const { return _enabled; }
    // Seconds, 1 to 60 in steps of 0.5; taken once, when the component is attached.
    void set_timeout_seconds(double seconds);
    double get_timeout_seconds() const { return _timeout_seconds; }

    // Starts one check; true when a request went out. Disabled, busy or switched off: false and
    // nothing reported. No channel, an invalid one, a host that can never exist or a request that
    // cannot start: false, with `check_failed` raised at once.
    bool check();
    bool is_checking() const { return _running; }
    // The build's declared version, "" when none is declared.
    static std::string get_current_version();
    // Evaluates one answer: the client's result code (HttpResult), the HTTP status and the body.
    // Every answer ends in exactly one of the three signals.
    void handle_response(int result, int response_code, std::string_view body);

    Signal<const std::string&, const std::string&, const std::string&> update_available;  // version, notes, apk url
    Signal<const std::string&> up_to_date;
    Signal<const std::string&> check_failed;

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    void _on_completed(const HttpResponse& response);
    void _evaluate(int result, int response_code, std::string_view body, bool body_cut_off);
    void _fail(const std::string& reason);

    std::shared_ptr<const AppReleaseChannel> _channel;
    bool _enabled = true;
    bool _running = false;
    double _timeout_seconds = DEFAULT_TIMEOUT_SECONDS;
    Handle<HttpRequest> _request;
};
