/*
 * Runs one version check at a time, from the request to a single signal. `check` first tests
 * whether it may send at all, then starts the child `HttpRequest` that `_enter_tree` created. The
 * answer comes back through `_on_completed`, or from a caller through `handle_response`, and both
 * lead to `_evaluate`, which picks the signal. `_running` is true from the start of a request
 * until its answer, a failed start or the exit from the tree, and blocks a second check meanwhile.
 */
#include "app/scripts/services/app_version_check.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/scripts/services/app_version_protocol.h"
#include "platform/core/log.h"
#include "platform/net/http_request.h"
#include "platform/net/http_response.h"

namespace {

// The reserved ".invalid" names (RFC 2606) can never resolve: a channel that still names one
// has no storage host configured yet, and nothing should leave the machine for it.
bool names_reserved_invalid_host(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    if (!url.starts_with(scheme)) return false;
    // Traced for "App.Invalid.:443/x": the path goes, then the port, the rest becomes
    // "app.invalid.", and the closing dot is dropped, so it matches. The port must go before the
    // dot, which would otherwise not be last. A name such as "notinvalid" does not match, as the
    // suffix includes its dot.
    std::string host(url.substr(scheme.size()));
    host = host.substr(0, host.find('/'));
    host = host.substr(0, host.find(':'));
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!host.empty() && host.back() == '.') host.pop_back();
    return host == "invalid" || host.ends_with(".invalid");
}

}  // namespace

AppVersionCheck::AppVersionCheck(std::string name) : Node(std::move(name)) {}

AppVersionCheck::~AppVersionCheck() = default;

void AppVersionCheck::set_timeout_seconds(double seconds) {
    // NaN would pass through the clamp unchanged, as its comparisons are all false.
    if (!std::isfinite(seconds)) return;
    // Doubling, rounding and halving gives the half-second steps: 8.3 becomes 16.6, then 17, then
    // 8.5. A value of 0.2 rounds to 0 and is raised to 1.
    _timeout_seconds = std::clamp(std::round(seconds * 2) / 2, 1.0, 60.0);
}

void AppVersionCheck::_enter_tree() {
    Node::_enter_tree();
    // On a second entry the first request is kept, along with the timeout it was given.
    if (_request.get()) return;
    auto request = std::make_unique<HttpRequest>(REQUEST_NAME);
    request->set_timeout(_timeout_seconds);
    // No redirect is ever followed off the channel's one host.
    request->set_max_redirects(0);
    // One byte past the largest document cuts the transfer off: nothing bigger is held.
    request->set_body_size_limit(static_cast<int64_t>(AppVersionProtocol::MAX_METADATA_BYTES));
    request->completed.connect(sigc::mem_fun(*this, &AppVersionCheck::_on_completed));
    _request = add(std::move(request));
}

void AppVersionCheck::_exit_tree() {
    if (HttpRequest* request = _request.get()) request->cancel();
    // Left true, the flag would make `check` return false after the node enters a tree again.
    _running = false;
    Node::_exit_tree();
}

bool AppVersionCheck::check() {
    if (!_enabled || _running) return false;
    // Has to come before the rejection test: a channel with both addresses empty would otherwise
    // be reported as a failure instead of staying silent.
    if (_channel && _channel->is_disabled()) return false;
    if (!_channel) {
        _fail(AppVersionProtocol::NO_CHANNEL_ERROR);
        return false;
    }
    if (const std::string reason = _channel->get_rejection_reason(); !reason.empty()) {
        _fail(reason);
        return false;
    }
    if (names_reserved_invalid_host(_channel->metadata_url)) {
        // Uses the sentence and result code of a failed name lookup, so listeners see the same
        // report as if the request had been tried.
        _fail(format_text("The version metadata could not be reached (result %d).",
                          static_cast<int>(HttpResult::CantResolve)));
        return false;
    }
    HttpRequest* request = _request.get();
    if (!request) {
        _fail(format_text("The version request could not be sent (error %d).", HttpRequest::ERR_CANT_START));
        return false;
    }
    // Set before the call, so that an answer arriving during it would clear the flag in
    // `_evaluate` and not have it set again afterwards.
    _running = true;
    if (const int err = request->request(_channel->metadata_url); err != HttpRequest::OK) {
        _running = false;
        _fail(format_text("The version request could not be sent (error %d).", err));
        return false;
    }
    return true;
}

// With no declared version the empty text is no valid version, `is_newer` returns false, and a
// valid document ends in `up_to_date`.
std::string AppVersionCheck::get_current_version() {
#ifdef WM_VERSION
    return WM_VERSION;
#else
    return {};
#endif
}

void AppVersionCheck::handle_response(int result, int response_code, std::string_view body) {
    _evaluate(result, response_code, body, body.size() > AppVersionProtocol::MAX_METADATA_BYTES);
}

void AppVersionCheck::_on_completed(const HttpResponse& response) {
    // A body cut off at the cap is an answer like any other, only too large to read.
    if (response.result == HttpResult::BodyTooLarge && response.status_code > 0) {
        // Passed on as a success so that the status is judged before the size: an oversized 404 is
        // reported as a 404, an oversized 200 as too large.
        _evaluate(static_cast<int>(HttpResult::Success), response.status_code, {}, true);
        return;
    }
    _evaluate(static_cast<int>(response.result), response.status_code, response.body, false);
}

void AppVersionCheck::_evaluate(int result, int response_code, std::string_view body, bool body_cut_off) {
    // Cleared before any signal, so a listener can call `check` again from its handler.
    _running = false;
    if (result != static_cast<int>(HttpResult::Success)) {
        _fail(format_text("The version metadata could not be reached (result %d).", result));
        return;
    }
    if (response_code != 200) {
        if (response_code >= 400 && response_code <= 499) {
            // `handle_response` can be called with no channel set, so the pointer is tested here.
            const std::string where = _channel ? _channel->metadata_url : "<no channel>";
            _fail(format_text("No release published on this channel yet, or it is pointed elsewhere (HTTP %d from %s).",
                              response_code, where.c_str()));
        } else {
            _fail(format_text("The version metadata answered with HTTP %d.", response_code));
        }
        return;
    }
    if (body_cut_off || body.size() > AppVersionProtocol::MAX_METADATA_BYTES) {
        _fail("The version metadata is too large.");
        return;
    }
    const Value parsed = AppVersionProtocol::parse_metadata(body, _channel.get());
    if (!read_bool(member(parsed, "ok"), false)) {
        _fail(read_string(member(parsed, "error"), "Version metadata is not valid JSON."));
        return;
    }
    const std::string version = read_string(member(parsed, "version"), "");
    // Equal and older published versions both count as up to date; the signal carries the
    // published version, not the installed one.
    if (!AppVersionProtocol::is_newer(version, get_current_version())) {
        up_to_date.emit(version);
        return;
    }
    // The checksum stays here: nothing of this app downloads the package or claims to check it.
    update_available.emit(version, read_string(member(parsed, "release_notes"), ""),
                          read_string(member(parsed, "apk_url"), ""));
}

// Leaves `_running` alone, so a caller that had set it must clear it first.
void AppVersionCheck::_fail(const std::string& reason) { check_failed.emit(reason); }
