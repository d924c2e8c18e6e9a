#pragma once
// A horizontal bar that shows a value within a range: the theme's "background" style across the
// whole control and its "fill" style over the share reached. It takes no input.
#include "platform/ui/control.h"

class ProgressBar : public Control {
public:
    explicit ProgressBar(std::string name = "ProgressBar");
    const char* kind() const override { return "ProgressBar"; }
    Name default_theme_role() const override { return Name("ProgressBar"); }

    // A range with max below min is turned round; 0 to 100 until set.
    void set_range(double min, double max);
    double min_value() const { return _min; }
    double max_value() const { return _max; }
    // Clamped to the range; redraws only when it changes.
    void set_value(double value);
    double value() const { return _value; }
    // The value as a share of the range, 0 .. 1.
    double ratio() const;
    // The part of the control the fill covers now (local units).
    Rect2 fill_rect() const;

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;
    void describe(Value& out) const override;

private:
    double _min = 0, _max = 100, _value = 0;
};
