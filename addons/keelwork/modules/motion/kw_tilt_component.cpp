/*
 * Turns raw tilt samples into a smoothed steering vector. Each frame _process() settles whether
 * the sensor is held, feeds a reading from the sensor or the arrow keys, and lets advance() move
 * the output toward target(). With read_device off, a host supplies the samples through feed() and
 * the rest works the same.
 */
#include "addons/keelwork/modules/motion/kw_tilt_component.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/tilt_sensor.h"
#include "platform/ui/ui_root.h"

namespace {
// Closer than this to its target, the output is taken as there.
constexpr double SETTLED = 1e-6;
}

KWTiltComponent::KWTiltComponent() : Node("KWTiltComponent") { set_process(true); }

KWTiltComponent::~KWTiltComponent() { _hold_device(false); }

void KWTiltComponent::feed(Vec2 sample) {
    if (!std::isfinite(sample.x) || !std::isfinite(sample.y)) return;
    _raw = sample;
}

void KWTiltComponent::calibrate() {
    _zero = _raw;
    _output = {};
}

// With the default fraction 0.5 and dead zone 0.1, an offset of 0.275 is a deflection of 0.55,
// rescaled to 0.45 / 0.9 = 0.5; a response_curve of 2 makes that 0.25. Unusable settings give a
// level target.
Vec2 KWTiltComponent::target() const {
    if (!(full_tilt_fraction > 0) || !std::isfinite(full_tilt_fraction)) return {};
    double dz = std::isfinite(dead_zone) ? std::max(0.0, dead_zone) : 0.0;
    if (dz >= 1.0) return {};
    Vec2 deflection = (_raw - _zero) / full_tilt_fraction;
    double length = deflection.length();
    if (!(length > dz) || !std::isfinite(length)) return {};
    double rescaled = std::min(1.0, (length - dz) / (1.0 - dz));
    double curve = std::isfinite(response_curve) && response_curve > 0 ? response_curve : 1.0;
    double shaped = std::pow(rescaled, curve);
    return deflection / length * shaped;
}

void KWTiltComponent::advance(double delta) {
    if (!(delta >= 0) || !std::isfinite(delta)) return;
    Vec2 goal = target();
    if (!(smoothing > 0) || !std::isfinite(smoothing)) {
        _output = goal;
        return;
    }
    // At smoothing 14 and 1/60 s this covers about 21% of the remaining gap.
    _output += (goal - _output) * (1.0 - std::exp(-smoothing * delta));
    if (_output.distance_to(goal) < SETTLED) _output = goal;
}

bool KWTiltComponent::has_sensor_reading() const { return TiltSensor::instance().has_reading(); }

Vec2 KWTiltComponent::read_device_plane() const {
    const TiltSensor& sensor = TiltSensor::instance();
    if (sensor.has_reading()) return sensor.reading();
    if (keyboard_fallback) return sensor.keyboard_plane();
    return {};
}

bool KWTiltComponent::_unhandled_input(const InputEvent& event) {
    if (event.type != InputType::Key) return false;
    // The sensor keeps every arrow's state, so a later fallback does not start with a stuck key.
    bool arrow = TiltSensor::instance().key_input(event);
    return arrow && event.pressed && keyboard_fallback && !has_sensor_reading();
}

// Acts only on a change, so each start_device() is paired with one stop_device() however often
// this is called.
void KWTiltComponent::_hold_device(bool hold) {
    if (hold == _holding_device) return;
    _holding_device = hold;
    if (hold) TiltSensor::instance().start_device();
    else TiltSensor::instance().stop_device();
}

void KWTiltComponent::_enter_tree() {
    UiRoot::sources_changed(tree());
    _hold_device(read_device);
}

void KWTiltComponent::_exit_tree() {
    _hold_device(false);
    UiRoot::sources_changed(tree());
}

void KWTiltComponent::_process(double delta) {
    // Repeated each frame so that switching read_device takes effect while in the tree.
    _hold_device(read_device);
    if (read_device) feed(read_device_plane());
    advance(delta);
}
