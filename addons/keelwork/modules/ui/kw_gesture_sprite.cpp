/*
 * Draws a white touch point, ripple or arrowed trail, picked once by the constructor. Touch and
 * ripple keep the size set there and are only moved by place_at, while set_trail resizes the
 * control around its two ends and asks for a redraw. Drawing works in local coordinates, so moving
 * the control needs no change to the stored ends.
 */
#include "addons/keelwork/modules/ui/kw_gesture_sprite.h"

#include <array>
#include <cmath>

#include "platform/render/canvas.h"

namespace {
// Room around the trail's ends for the round caps and for the arrowhead, which reaches 17 to
// either side.
constexpr double TRAIL_PAD = 30;
const Color WHITE(1, 1, 1, 1);
}  // namespace

KWGestureSprite::KWGestureSprite(std::string name, Shape shape) : Control(std::move(name)), _shape(shape) {
    set_draws(true);
    set_mouse_filter(MouseFilter::Ignore);
    double r = shape == Shape::Ripple ? RIPPLE_RADIUS : TOUCH_RADIUS;
    set_size({2 * r, 2 * r});
    // The pivot is the centre, so scaling a touch or ripple leaves its middle in place.
    set_pivot_offset({r, r});
}

void KWGestureSprite::place_at(Vec2 centre) { set_position(centre - size() * 0.5); }

// From (100, 200) to (300, 200), the rectangle starts at (70, 170) and measures 260 by 60, and the
// local ends become (30, 30) and (230, 30).
void KWGestureSprite::set_trail(Vec2 from, Vec2 to) {
    Vec2 lo(std::min(from.x, to.x) - TRAIL_PAD, std::min(from.y, to.y) - TRAIL_PAD);
    Vec2 hi(std::max(from.x, to.x) + TRAIL_PAD, std::max(from.y, to.y) + TRAIL_PAD);
    _from = from - lo;
    _to = to - lo;
    set_rect({lo, hi - lo});
    queue_redraw();
}

void KWGestureSprite::_draw(Canvas& canvas) {
    Vec2 c = size() * 0.5;
    switch (_shape) {
    case Shape::Touch: {
        canvas.fill_circle(c + Vec2(0, 3), TOUCH_RADIUS - 1, Color(0, 0, 0, 0.28));
        canvas.fill_circle(c, TOUCH_RADIUS - 4, Color(1, 1, 1, 0.85));
        canvas.stroke_circle(c, TOUCH_RADIUS - 4, WHITE, Stroke(3));
        canvas.fill_circle(c, TOUCH_RADIUS * 0.36, Color(1, 1, 1, 1));
        break;
    }
    case Shape::Ripple:
        canvas.stroke_circle(c, RIPPLE_RADIUS - 5, Color(1, 1, 1, 0.9), Stroke(6));
        break;
    case Shape::Trail: {
        Vec2 d = _to - _from;
        double len = d.length();
        // Too short to have a useful direction; this also keeps the division below away from zero.
        if (len < 1) break;
        Vec2 dir = d / len;
        // Stop short of the end so the arrowhead sits on it.
        Vec2 tip = _to - dir * (TOUCH_RADIUS * 0.6);
        static constexpr double DASHES[] = {18, 14};
        Stroke dashed(6, LineCap::Round);
        dashed.dashes = DASHES;
        // The line ends 18 behind the tip, inside the 30 long arrowhead, so its round cap does not
        // poke out in front.
        canvas.draw_line(_from, tip - dir * 18, Color(1, 1, 1, 0.75), dashed);
        Vec2 side(-dir.y, dir.x);
        std::array<Vec2, 3> head = {tip, tip - dir * 30 + side * 17, tip - dir * 30 - side * 17};
        canvas.fill_polygon(head, Color(1, 1, 1, 0.85));
        break;
    }
    }
}
