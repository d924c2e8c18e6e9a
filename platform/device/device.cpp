/*
 * Holds the process's view of the device: margins, focus, background state, quit request,
 * arguments and a log of vibrations and opened addresses. The notify and setter methods update the
 * stored state before emitting, so a receiver that reads the device back sees the new values.
 * Background and focus signals fire only on a change, so repeated notifications are harmless to
 * receivers.
 */
#include "platform/device/device.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time_source.h"

Device& Device::instance() {
    static Device device;
    return device;
}

void Device::set_safe_margins(const std::array<double, 4>& margins) {
    std::array<double, 4> clean{};
    for (size_t i = 0; i < 4; ++i) clean[i] = std::isfinite(margins[i]) ? std::max(0.0, margins[i]) : 0.0;
    // The comparison uses the cleaned values, so a negative or non-finite margin over a stored 0
    // raises no signal.
    if (clean == _safe_margins) return;
    _safe_margins = clean;
    safe_area_changed.emit();
}

Rect2 Device::safe_area(Vec2 layout_size) const {
    const auto& m = _safe_margins;
    // Margins run left, top, right, bottom. A 1000 by 500 layout with {50, 0, 30, 20} gives origin
    // (50, 0) and size 920 by 480; margins wider than the layout give size 0 with the origin held
    // inside it.
    double left = std::min(m[0], std::max(0.0, layout_size.x));
    double top = std::min(m[1], std::max(0.0, layout_size.y));
    double w = std::max(0.0, layout_size.x - m[0] - m[2]);
    double h = std::max(0.0, layout_size.y - m[1] - m[3]);
    return Rect2(left, top, w, h);
}

void Device::set_keep_screen_on(bool on) {
    _keep_screen_on = on;
    // SDL is called only once its video part is running; before that the wish is just stored.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        if (on) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
}

void Device::vibrate(int duration_ms, double amplitude) {
    _vibrations.push_back({duration_ms, amplitude, app_time_source()->now()});
}

void Device::notify_background() {
    if (_in_background) return;
    _in_background = true;
    went_to_background.emit();
}

void Device::notify_foreground() {
    if (!_in_background) return;
    _in_background = false;
    came_to_foreground.emit();
}

void Device::notify_focus_lost() {
    if (!_has_focus) return;
    _has_focus = false;
    focus_lost.emit();
}

void Device::notify_focus_gained() {
    if (_has_focus) return;
    _has_focus = true;
    focus_gained.emit();
}

void Device::notify_back_request() { back_requested.emit(); }

void Device::request_quit(int exit_code) {
    // Unlike the notifications above, a repeated request emits again, and the latest exit code
    // replaces the earlier one.
    _quit_requested = true;
    _quit_code = exit_code;
    quit_asked.emit(exit_code);
}

bool Device::open_url(const std::string& url) {
    if (url.empty()) return false;
    bool ok;
    // An installed opener replaces SDL entirely, and only addresses that opened are recorded.
    if (_url_opener) ok = _url_opener(url);
    else ok = SDL_OpenURL(url.c_str()) == 0;
    if (ok) _opened_urls.push_back(url);
    else log_warning("The address could not be opened: %s", SDL_GetError());
    return ok;
}

void Device::set_url_opener(std::function<bool(const std::string&)> opener) { _url_opener = std::move(opener); }

std::filesystem::path Device::user_data_dir() const {
    if (!_user_data_dir.empty()) return _user_data_dir;
    // Follows XDG_DATA_HOME on Linux.
    char* pref = SDL_GetPrefPath("keelwork", "wendmoor");
    std::filesystem::path p = pref ? std::filesystem::path(pref) : std::filesystem::current_path() / "user-data";
    // SDL allocated this string, so it is released with SDL_free once the path has copied it; a
    // null is accepted.
    SDL_free(pref);
    return p;
}

bool Device::is_debug_build() const {
#ifdef WM_DEBUG_BUILD
    return true;
#else
    return false;
#endif
}

bool Device::has_argument(const std::string& flag) const {
    return std::find(_arguments.begin(), _arguments.end(), flag) != _arguments.end();
}

void Device::reset() {
    // The fields are written directly, so receivers hear nothing of the reset, and focus returns
    // to true, as if the window were active.
    _safe_margins = {0, 0, 0, 0};
    _keep_screen_on = false;
    _in_background = false;
    _has_focus = true;
    _quit_requested = false;
    _quit_code = 0;
    _vibrations.clear();
    _opened_urls.clear();
    _url_opener = {};
    _user_data_dir.clear();
    _arguments.clear();
}
