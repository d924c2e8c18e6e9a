/*
 * Turns accelerometer samples and arrow keys into a tilt vector on the screen's plane. SDL events
 * enter through sdl_event, which converts samples and stores them with report_reading, and opens
 * or closes controllers as they come and go. A count of readers decides when hardware is held:
 * start_device and stop_device must be paired. The sensor reading and the keyboard tilt are kept
 * apart, and the caller chooses between them with has_reading.
 */
#include "platform/physics/tilt_sensor.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/input/frame_hooks.h"

TiltSensor& TiltSensor::instance() {
    static TiltSensor sensor;
    return sensor;
}

void TiltSensor::report_reading(Vec2 plane) {
    // One bad axis drops the whole sample, and the previous reading stays.
    if (!std::isfinite(plane.x) || !std::isfinite(plane.y)) return;
    _reading = plane;
    _has_reading = true;
}

void TiltSensor::clear_reading() {
    _reading = {};
    _has_reading = false;
    _reading_from = -1;
}

// Held upright and still, the device reads about +9.81 on y, which gives (0, 1): gravity runs down
// the screen. Lying flat, the pull is all on z, which is left out, and the result is (0, 0).
Vec2 TiltSensor::plane_of_acceleration(const float data[3]) {
    // The sensor reads the push that holds the device up; gravity is the other way round, and
    // the screen's y runs down where the device's runs up.
    return {-static_cast<double>(data[0]) / SDL_STANDARD_GRAVITY, static_cast<double>(data[1]) / SDL_STANDARD_GRAVITY};
}

void TiltSensor::start_device() {
    if (_readers++ == 0) open_devices();
}

void TiltSensor::stop_device() {
    // A stop without a start is ignored, so the count cannot fall below zero.
    if (_readers == 0) return;
    if (--_readers == 0) close_devices();
}

void TiltSensor::open_devices() {
    // Hardware would make two harness runs differ; its events, pushed by a test, still count.
    if (FrameHooks::instance().deterministic()) return;
    // A machine without a sensor driver or controllers is the usual desktop: nothing to say
    // beyond a note.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
        _sensor_started = true;
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
            if (SDL_Sensor* s = SDL_SensorOpen(i)) _sensors.push_back({s, SDL_SensorGetInstanceID(s)});
        }
    } else {
        log_info("No tilt sensor can be read here (%s); the arrow keys stand in.", SDL_GetError());
    }
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        _controllers_started = true;
        for (int i = 0; i < SDL_NumJoysticks(); ++i) attach_controller(i);
    } else {
        log_info("No game controller can be read here (%s).", SDL_GetError());
    }
}

void TiltSensor::close_devices() {
    for (const Sensor& s : _sensors) SDL_SensorClose(s.handle);
    _sensors.clear();
    for (const Controller& c : _controllers) SDL_GameControllerClose(c.handle);
    _controllers.clear();
    // SDL counts the starts of each subsystem, so only those started here are quit, and only after
    // their handles are closed.
    if (_sensor_started) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    if (_controllers_started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    _sensor_started = _controllers_started = false;
    // Nobody reads any more: whatever answered last is no reading now.
    clear_reading();
}

void TiltSensor::attach_controller(int device_index) {
    if (!_controllers_started || !SDL_IsGameController(device_index)) return;
    // A device index shifts as devices come and go; the instance id stays with the controller
    // while it is connected, so it is what gets stored and compared.
    int32_t id = SDL_JoystickGetDeviceInstanceID(device_index);
    // SDL announces the controllers present at start as added too.
    if (std::any_of(_controllers.begin(), _controllers.end(), [id](const Controller& c) { return c.id == id; })) return;
    SDL_GameController* c = SDL_GameControllerOpen(device_index);
    if (!c) return;
    // Controller sensors are off until enabled. A controller without a usable accelerometer is
    // closed again and never listed.
    if (!SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL) ||
        SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE) != 0) {
        SDL_GameControllerClose(c);
        return;
    }
    _controllers.push_back({c, id});
}

void TiltSensor::detach_controller(int32_t id) {
    auto it = std::find_if(_controllers.begin(), _controllers.end(), [id](const Controller& c) { return c.id == id; });
    // An unknown id is normal here: controllers turned away by attach_controller also announce
    // their removal.
    if (it != _controllers.end()) {
        SDL_GameControllerClose(it->handle);
        _controllers.erase(it);
    }
    // The controller that was answering is gone: the keys stand in again until another answers.
    if (id == _reading_from) clear_reading();
}

bool TiltSensor::sdl_event(const SDL_Event& e) {
    switch (e.type) {
    case SDL_SENSORUPDATE:
        if (is_reading_device()) {
            report_reading(plane_of_acceleration(e.sensor.data));
            // The newest sample wins, whatever its source. Marking it as the device's own keeps a
            // controller's removal from clearing it.
            _reading_from = -1;
        }
        return true;
    case SDL_CONTROLLERSENSORUPDATE:
        if (is_reading_device() && e.csensor.sensor == SDL_SENSOR_ACCEL) {
            report_reading(plane_of_acceleration(e.csensor.data));
            if (_has_reading) _reading_from = e.csensor.which;
        }
        return true;
    case SDL_CONTROLLERDEVICEADDED:
        // SDL puts a device index in this event but an instance id in the removal event, which is
        // why the two methods take different arguments.
        if (is_reading_device()) attach_controller(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (is_reading_device()) detach_controller(e.cdevice.which);
        return true;
    default: return false;
    }
}

// The enum's values, 0 to 3, index _held directly, so a new arrow needs a larger array.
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
    // Opposite arrows cancel out. Right and Down together give (1, 1), which is scaled to about
    // (0.71, 0.71).
    Vec2 d{(_held[static_cast<int>(Arrow::Right)] ? 1.0 : 0.0) - (_held[static_cast<int>(Arrow::Left)] ? 1.0 : 0.0),
           (_held[static_cast<int>(Arrow::Down)] ? 1.0 : 0.0) - (_held[static_cast<int>(Arrow::Up)] ? 1.0 : 0.0)};
    return d.normalized() * KEYBOARD_TILT;
}

void TiltSensor::reset() {
    // Readers and open devices are kept, so the next sample can bring a reading back.
    clear_reading();
    for (bool& h : _held) h = false;
}
