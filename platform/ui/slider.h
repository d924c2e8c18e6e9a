#pragma once
// A horizontal slider over a range with an optional step. A press on the track jumps there and
// drags; `value_changed` is announced once per value it passes, never for an unchanged value.
#include "platform/ui/control.h"

class Slider : public Control {
public:
    static constexpr double GRABBER_SIZE = 56;
    static constexpr double TRACK_HEIGHT = 14;

    explicit Slider(std::string name = "Slider");
    const char* kind() const override { return "Slider"; }
    Name default_theme_role() const override { return Name("Slider"); }

    // A range with max below min is turned round.
    void set_range(double min, double max);
    double min_value() const { return _min; }
    double max_value() const { return _max; }
    // 0 for a continuous slider.
    void set_step(double step);
    double step() const { return _step; }
    // Clamped to the range and snapped to the step.
    void set_value(double value);
    // Sets without announcing (showing a stored setting).
    void set_value_no_signal(double value);
    double value() const { return _value; }
    // The value as a share of the range, 0 .. 1.
    double ratio() const;
    void set_editable(bool editable) { _editable = editable; }
    bool is_editable() const { return _editable; }
    bool is_dragging() const { return _dragging; }

    // Where a local x lands on the range.
    double value_at(double x) const;
    // The grabber's centre in local units.
    Vec2 grabber_center() const;

    Signal<double> value_changed;
    Signal<> drag_started;
    Signal<bool> drag_ended;  // whether the value changed during the drag

    bool is_enabled() const override { return _editable; }
    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;
    void describe(Value& out) const override;

protected:
    bool _gui_input(const InputEvent& event) override;
    void _pointer_cancelled() override;
    bool keeps_pointer() const override { return _dragging; }

private:
    double snapped(double v) const;
    bool assign(double v);

    double _min = 0, _max = 1, _step = 0, _value = 0;
    bool _editable = true;
    bool _dragging = false;
    double _drag_start_value = 0;
};
