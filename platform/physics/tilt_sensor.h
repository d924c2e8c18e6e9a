#pragma once
// The device's tilt: the part of gravity along the screen's x (right) and y (down) axes, as a
// share of gravity, so tilting the right edge down reads +x. Nothing answers until a sample
// arrives, from a driver or a test (report_reading), or from the device itself while someone
// reads it.
//
// Reading the device starts lazily, only while at least one reader holds it (start_device):
// SDL's sensor subsystem with its accelerometers (a phone), and game controllers with an
// accelerometer, attached and detached as they come and go (what a desktop offers). The last
// reader lets everything go again. Under the deterministic harness no hardware is opened, so
// two runs stay alike, but the sensor events the input layer delivers still count. The arrow
// keys stand in for a missing sensor: a tilt component hands it the key events no control took,
// through key_input.
#include <cstdint>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/input/input_event.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

class TiltSensor {
public:
    enum class Arrow { Left, Right, Up, Down };
    // A held arrow tilts its axis all the way (a diagonal keeps length 1).
    static constexpr double KEYBOARD_TILT = 1.0;

    static TiltSensor& instance();

    // Whether the sensor itself has answered.
    bool has_reading() const { return _has_reading; }
    Vec2 reading() const { return _reading; }
    // A sample from the sensor; a non-finite one is dropped.
    void report_reading(Vec2 plane);
    // The sensor went away: nothing answers any more.
    void clear_reading();

    // One more reader of the device, and one fewer; the first opens it, the last closes it.
    void start_device();
    void stop_device();
    bool is_reading_device() const { return _readers > 0; }
    // An event of the sensor family: an accelerometer's or a controller's sensor update, a
    // controller coming or going. Answers whether it was one. Updates count only while the
    // device is read; SDL reports only the sensors opened here, all of them accelerometers.
    bool sdl_event(const SDL_Event& event);
    // An accelerometer's sample (m/s², device axes: x right, y up, z toward the viewer, reading
    // away from the ground at rest) as a plane.
    static Vec2 plane_of_acceleration(const float data[3]);

    void set_arrow_held(Arrow arrow, bool held);
    // Follows an arrow key's event; answers whether it was one.
    bool key_input(const InputEvent& event);
    Vec2 keyboard_plane() const;

    // Back to a machine with no sensor and no keys held (tests); the device stays as it is.
    void reset();

private:
    struct Controller {
        _SDL_GameController* handle;
        int32_t id;
    };
    struct Sensor {
        _SDL_Sensor* handle;
        int32_t id;
    };
    void open_devices();
    void close_devices();
    void attach_controller(int device_index);
    void detach_controller(int32_t id);

    bool _has_reading = false;
    Vec2 _reading;
    bool _held[4] = {false, false, false, false};

    int _readers = 0;
    bool _sensor_started = false;
    bool _controllers_started = false;
    std::vector<Sensor> _sensors;
    std::vector<Controller> _controllers;
    // The controller the last reading came from (-1: none, or the device's own sensor).
    int32_t _reading_from = -1;
};
