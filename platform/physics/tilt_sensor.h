#pragma once
// The device's tilt: the part of gravity along the screen's x (right) and y (down) axes, as a
// share of gravity, so tilting the right edge down reads +x. A desktop has no sensor: nothing
// answers until a driver (or a test) reports a sample. The arrow keys stand in for it: a tilt
// component in the tree hands it the key events no control took, through key_input.
#include "platform/core/geometry.h"
#include "platform/input/input_event.h"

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

    void set_arrow_held(Arrow arrow, bool held);
    // Follows an arrow key's event; answers whether it was one.
    bool key_input(const InputEvent& event);
    Vec2 keyboard_plane() const;

    // Back to a machine with no sensor and no keys held (tests).
    void reset();

private:
    bool _has_reading = false;
    Vec2 _reading;
    bool _held[4] = {false, false, false, false};
};
