/*
 * Holds a value inside a finite range and draws the share reached as a clipped fill over a
 * background. The setters keep _min <= _value <= _max, which ratio(), fill_rect() and _draw() rely
 * on in turn.
 */
#include "platform/ui/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"

namespace {
const StyleBox& default_background() {
    static const StyleBox s = StyleBox::flat(Color(0.12, 0.14, 0.20, 0.85), 12);
    return s;
}
const StyleBox& default_fill() {
    static const StyleBox s = StyleBox::flat(Color(0.40, 0.72, 0.95, 1), 12);
    return s;
}
}  // namespace

ProgressBar::ProgressBar(std::string name) : Control(std::move(name)) {
    set_draws(true);
    set_mouse_filter(MouseFilter::Ignore);
}

void ProgressBar::set_range(double min, double max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    if (max < min) std::swap(min, max);
    _min = min;
    _max = max;
    // A narrower range pulls the value in: 80 becomes 50 when the range turns to 0 to 50.
    _value = std::clamp(_value, _min, _max);
    queue_redraw();
}

void ProgressBar::set_value(double value) {
    // NaN compares false with both bounds, so clamping would not catch it.
    if (!std::isfinite(value)) return;
    value = std::clamp(value, _min, _max);
    if (value == _value) return;
    _value = value;
    queue_redraw();
}

// An empty range gives 0 rather than a division by zero. A value of 30 in 20 to 60 gives 10 / 40 =
// 0.25, and a bar 200 wide is then filled to 50.
double ProgressBar::ratio() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0; }

Rect2 ProgressBar::fill_rect() const { return {0, 0, size().x * ratio(), size().y}; }

Vec2 ProgressBar::get_minimum_size() const {
    const StyleBox* bg = theme_style("background");
    Vec2 need = (bg ? *bg : default_background()).minimum_size();
    // The built-in background has no content margins, so without this floor the bar could shrink
    // to nothing.
    return {std::max(need.x, 8.0), std::max(need.y, 8.0)};
}

void ProgressBar::_draw(Canvas& canvas) {
    const StyleBox* bg = theme_style("background");
    const StyleBox* fill = theme_style("fill");
    const Rect2 whole{{}, size()};
    (bg ? *bg : default_background()).draw(canvas, whole);
    const Rect2 reached = fill_rect();
    if (reached.size.x <= 0) return;
    // The fill keeps its rounded ends: it is drawn whole and clipped to the share reached.
    Canvas::Saved keep(canvas);
    canvas.clip_rect(reached);
    (fill ? *fill : default_fill()).draw(canvas, whole);
}

void ProgressBar::describe(Value& out) const {
    out["value"] = _value;
    out["min"] = _min;
    out["max"] = _max;
}
