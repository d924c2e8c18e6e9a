#pragma once
// Turns the way the device is held into a steering input of length 0 (level) to 1 (full tilt).
//
// The plane the device reads at calibration counts as level. The dead zone and the hold at full
// deflection act on the length of the 2D offset, so the output keeps the offset's direction and
// carries nothing along an axis the player did not tilt. The rescaled length is shaped as
// length^response_curve, and the output follows the target exponentially, the same at any frame
// rate; a smoothing of 0 or less follows at once. While it is in the tree with `read_device` on
// it holds the device's sensor open (the first reader starts it, the last lets it go), so a
// game without one never touches the hardware. Without a sensor it can read the arrow keys: in
// a tree with a UI root it hands the keys no control took to the tilt sensor.
#include "platform/core/geometry.h"
#include "platform/scene/node.h"
#include "platform/ui/unhandled_input_receiver.h"

class KWTiltComponent : public Node, public UnhandledInputReceiver {
public:
    KWTiltComponent();
    ~KWTiltComponent() override;
    const char* kind() const override { return "KWTiltComponent"; }

    double full_tilt_fraction = 0.5;
    double dead_zone = 0.1;
    double response_curve = 1.0;
    double smoothing = 14.0;
    bool read_device = true;
    bool keyboard_fallback = true;

    // A raw sample; one that is not finite is dropped.
    void feed(Vec2 sample);
    void calibrate();
    void advance(double delta);
    Vec2 get_tilt() const { return _output; }
    Vec2 get_raw_plane() const { return _raw; }
    Vec2 get_zero() const { return _zero; }
    bool has_sensor_reading() const;
    Vec2 read_device_plane() const;
    // What the output is moving toward for the current raw plane and zero point.
    Vec2 target() const;

    // Takes the arrow keys while they stand in for a missing sensor.
    bool _unhandled_input(const InputEvent& event) override;

protected:
    void _process(double delta) override;
    void _enter_tree() override;
    void _exit_tree() override;

private:
    // Holds the device while it is in the tree and reads it, and lets go otherwise.
    void _hold_device(bool hold);

    bool _holding_device = false;
    Vec2 _raw;
    Vec2 _zero;
    Vec2 _output;
};
