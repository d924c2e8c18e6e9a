#include "platform/physics/tilt_sensor.h"

#include <cmath>

TiltSensor& TiltSensor::instance() {
    static TiltSensor sensor;
    return sensor;
}

void TiltSensor::report_reading(Vec2 plane) {
    if (!std::isfinite(plane.x) || !std::isfinite(plane.y)) return;
    _reading = plane;
    _has_reading = true;
}

void TiltSensor::clear_reading() {
    _reading = {};
    _has_reading = false;
}

void TiltSensor::set_arrow_held(Arrow arrow, bool held) { _held[static_cast<int>(arrow)] = held; }

bool TiltSensor::key_input(const InputEvent& event) {
    if (event.type != InputType::Key) return false;
    switch (event.key) {
        case Key::Left: set_arrow_held(Arrow::Left, event.pressed); return true;
        case Key::Right: set_arrow_held(Arrow::Right, event.pressed); return true;
        case Key::Up: set_arrow_held(Arrow::Up, event.pressed); return true;
        case Key::Down: set_arrow_held(Arrow::Down, event.pressed); return true;
        default: return false;
    }
}

Vec2 TiltSensor::keyboard_plane() const {
    Vec2 d{(_held[static_cast<int>(Arrow::Right)] ? 1.0 : 0.0) - (_held[static_cast<int>(Arrow::Left)] ? 1.0 : 0.0),
           (_held[static_cast<int>(Arrow::Down)] ? 1.0 : 0.0) - (_held[static_cast<int>(Arrow::Up)] ? 1.0 : 0.0)};
    return d.normalized() * KEYBOARD_TILT;
}

void TiltSensor::reset() {
    clear_reading();
    for (bool& h : _held) h = false;
}
