/*
 * Passes the device's back requests on as a signal, polls the safe area for changes, and forwards
 * the screen-awake and quit requests. The polled area is compared with the last one announced or
 * read on entering the tree, while get_safe_area itself reads the device afresh at each call.
 */
#include "addons/keelwork/services/kw_platform_bridge.h"

#include <algorithm>
#include <cmath>

#include "platform/device/device.h"
#include "platform/input/layout_size.h"

KWPlatformBridge::KWPlatformBridge(std::string name) : Node(std::move(name)) {
    set_process_mode(ProcessMode::Always);
    set_process(true);
}

void KWPlatformBridge::set_safe_area_poll_interval(double seconds) {
    _poll_interval = std::isfinite(seconds) ? std::max(0.0, seconds) : DEFAULT_SAFE_AREA_POLL_INTERVAL;
}

void KWPlatformBridge::_enter_tree() {
    // This first reading is the reference, so entering the tree announces no change.
    _last_area = get_safe_area();
    _poll_timer = 0;
    _back = Device::instance().back_requested.connect(sigc::mem_fun(*this, &KWPlatformBridge::_on_back));
}

// The connection is made anew on each entry; keeping the old one would deliver every back request
// twice.
void KWPlatformBridge::_exit_tree() { _back.disconnect(); }

void KWPlatformBridge::_on_back() { back_requested.emit(); }

void KWPlatformBridge::_process(double delta) {
    if (std::isfinite(delta) && delta > 0) _poll_timer += delta;
    if (_poll_timer < _poll_interval) return;
    // Reset to 0 instead of lowered by the interval, so a long frame causes one reading and not a
    // burst of them.
    _poll_timer = 0;
    Rect2 area = get_safe_area();
    if (area == _last_area) return;
    _last_area = area;
    safe_area_changed.emit(area);
}

Rect2 KWPlatformBridge::get_safe_area() const {
    const double w = LAYOUT_WIDTH, h = LAYOUT_HEIGHT;
    auto m = Device::instance().safe_margins();
    auto clean = [](double v) { return std::isfinite(v) ? std::max(0.0, v) : 0.0; };
    // Insets that meet or cross leave the area its least size, taken from the right and bottom.
    double left = std::min(clean(m[0]), w - MIN_SAFE_SIZE), top = std::min(clean(m[1]), h - MIN_SAFE_SIZE);
    // Left and top are served first. In a layout 1000 wide, insets of 700 and 600 keep the left at
    // 700 and cut the right to 299, which leaves a width of 1.
    double right = std::min(clean(m[2]), w - left - MIN_SAFE_SIZE);
    double bottom = std::min(clean(m[3]), h - top - MIN_SAFE_SIZE);
    return {left, top, w - left - right, h - top - bottom};
}

std::array<double, 4> KWPlatformBridge::get_safe_margins() const {
    Rect2 a = get_safe_area();
    return {std::max(0.0, a.left()), std::max(0.0, a.top()), std::max(0.0, LAYOUT_WIDTH - a.right()),
            std::max(0.0, LAYOUT_HEIGHT - a.bottom())};
}

void KWPlatformBridge::set_screen_awake(bool on) {
    _screen_awake = on;
    Device::instance().set_keep_screen_on(on);
}

void KWPlatformBridge::request_exit() {
    exit_requested.emit();
    // Read after the handlers have run, so one of them can still call set_quit_enabled(false) and
    // keep the app open.
    if (_quit_enabled) Device::instance().request_quit(0);
}
