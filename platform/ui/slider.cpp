/*
 * Maps a horizontal position to a value in a range and back. Every change passes through assign(),
 * which clamps, snaps and compares; set_value() adds the signal and set_value_no_signal() leaves
 * it out. A press begins a drag, moves follow it, and a release or a cancelled pointer ends it
 * with one drag_ended.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/render/canvas.h"

Slider::Slider(std::string name) : Control(std::move(name)) {
    set_draws(true);
    set_focus_mode(FocusMode::Click);
}

void Slider::set_range(double min, double max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    if (max < min) std::swap(min, max);
    _min = min;
    _max = max;
    // Fits the old value to the new range and announces it if it changed. The redraw after it is
    // still needed, because an unchanged value sits elsewhere in a new range.
    set_value(_value);
    queue_redraw();
}

void Slider::set_step(double step) {
    _step = std::isfinite(step) && step > 0 ? step : 0;
    set_value(_value);
}

double Slider::snapped(double v) const {
    if (!std::isfinite(v)) v = _min;
    v = std::clamp(v, _min, _max);
    // Steps count from _min, and the second clamp keeps rounding inside the range. In 0 to 10 with
    // a step of 4, 9 becomes 8, while 10 rounds to 12 and is clamped to 10, so the maximum stays
    // reachable.
    if (_step > 0) v = std::clamp(_min + std::round((v - _min) / _step) * _step, _min, _max);
    return v;
}

bool Slider::assign(double v) {
    v = snapped(v);
    if (v == _value) return false;
    _value = v;
    queue_redraw();
    return true;
}

void Slider::set_value(double v) {
    if (assign(v)) value_changed.emit(_value);
}

void Slider::set_value_no_signal(double v) { assign(v); }

double Slider::ratio() const { return _max > _min ? (_value - _min) / (_max - _min) : 0.0; }

// The inverse of grabber_center(): the centre travels the width less one grabber. At a width of
// 256 the travel is 200, so x = 128 gives (128 - 28) / 200 = 0.5. The travel is at least 1 to
// avoid dividing by zero.
double Slider::value_at(double x) const {
    double travel = std::max(1.0, size().x - GRABBER_SIZE);
    double r = std::clamp((x - GRABBER_SIZE / 2) / travel, 0.0, 1.0);
    return _min + r * (_max - _min);
}

Vec2 Slider::grabber_center() const {
    double travel = std::max(0.0, size().x - GRABBER_SIZE);
    return {GRABBER_SIZE / 2 + travel * ratio(), size().y / 2};
}

Vec2 Slider::get_minimum_size() const { return {GRABBER_SIZE * 2, GRABBER_SIZE}; }

bool Slider::_gui_input(const InputEvent& e) {
    // A read-only slider still takes pointer events without acting on them, but leaves the wheel
    // and the keys unhandled.
    if (!_editable) return e.is_pointer() && e.type != InputType::Wheel;
    switch (e.type) {
    case InputType::PointerPress:
        _dragging = true;
        // Recorded before the jump to the pressed point, so a plain click that moves the value
        // counts as a change in drag_ended.
        _drag_start_value = _value;
        drag_started.emit();
        set_value(value_at(e.position.x));
        return true;
    case InputType::PointerMove:
        if (!_dragging) return false;
        set_value(value_at(e.position.x));
        return true;
    case InputType::PointerRelease:
        if (!_dragging) return false;
        // Cleared before the signal, so handlers find is_dragging() false.
        _dragging = false;
        drag_ended.emit(_value != _drag_start_value);
        return true;
    case InputType::Key: {
        if (!e.pressed || (e.key != Key::Left && e.key != Key::Right)) return false;
        // A continuous slider moves by a twentieth of its range, 0.05 for 0 to 1.
        double by = _step > 0 ? _step : (_max - _min) / 20;
        set_value(_value + (e.key == Key::Right ? by : -by));
        return true;
    }
    default: return false;
    }
}

// Ends the drag as a release does and keeps the value reached; it does not go back to the start
// value.
void Slider::_pointer_cancelled() {
    if (!_dragging) return;
    _dragging = false;
    drag_ended.emit(_value != _drag_start_value);
}

void Slider::_draw(Canvas& canvas) {
    double cy = size().y / 2;
    // Inset by half a grabber at each end, so the grabber's centre meets the ends of the track at
    // the minimum and maximum.
    Rect2 track{GRABBER_SIZE / 2, cy - TRACK_HEIGHT / 2, std::max(0.0, size().x - GRABBER_SIZE), TRACK_HEIGHT};
    CornerRadii round(TRACK_HEIGHT / 2);
    canvas.fill_rounded_rect(track, round, theme_color("track_color", Color(0.30, 0.33, 0.40, 1)));
    Vec2 g = grabber_center();
    // Reaches from the track's start to the grabber's centre, so at the minimum it has no width
    // and is not drawn.
    Rect2 fill{track.position, {g.x - track.position.x, TRACK_HEIGHT}};
    Color accent = theme_color("fill_color", Color(0.40, 0.72, 0.95, 1));
    if (!_editable) accent = accent.with_alpha(0.5);
    if (fill.size.x > 0) canvas.fill_rounded_rect(fill, round, accent);
    canvas.fill_circle(g, GRABBER_SIZE / 2 - 2, theme_color("grabber_color", Color(0.97, 0.97, 0.98, 1)));
    canvas.fill_circle(g, GRABBER_SIZE / 2 - 14, accent);
}

void Slider::describe(Value& out) const {
    out["value"] = _value;
    out["min"] = _min;
    out["max"] = _max;
}
