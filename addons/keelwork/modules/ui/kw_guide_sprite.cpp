/*
 * Draws one of five overlay pieces, picked once by the constructor: touch point, ripple, trail,
 * goal ring or halo. The setters turn positions in the parent's space into the control's
 * rectangle, and _draw works from the resulting size, the local trail ends and the dim colour.
 * Halo and goal ask for a redraw only when something visible in their drawing changes, so
 * following a moving target of constant size costs a move alone.
 */
#include "addons/keelwork/modules/ui/kw_guide_sprite.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/box_style.h"
#include "platform/render/canvas.h"

namespace {
constexpr double TRAIL_PAD = 30;
const Color WHITE(1, 1, 1, 1);
}  // namespace

KWGuideSprite::KWGuideSprite(std::string name, Shape shape) : Control(std::move(name)), _shape(shape) {
    set_draws(true);
    set_mouse_filter(MouseFilter::Ignore);
    // Trail, halo and goal also start at the touch size, until their own setter gives them a
    // rectangle.
    double r = shape == Shape::Ripple ? RIPPLE_RADIUS : TOUCH_RADIUS;
    set_size({2 * r, 2 * r});
    set_pivot_offset({r, r});
}

namespace {
// On a grid of 1/64 unit, position + size - position gives the size back exactly, so a moving
// sprite keeps its size, and its drawn pixels, from frame to frame.
Vec2 on_grid(Vec2 p) { return {std::round(p.x * 64) / 64, std::round(p.y * 64) / 64}; }
}  // namespace

// A coordinate of 10.3 becomes 659/64, or 10.296875; the shift is at most 1/128 of a unit on each
// axis.
void KWGuideSprite::place_at(Vec2 centre) { set_position(on_grid(centre - size() * 0.5)); }

// From (50, 300) to (50, 100), the rectangle starts at (20, 70) and measures 60 by 260, and the
// local ends become (30, 230) and (30, 30).
void KWGuideSprite::set_trail(Vec2 from, Vec2 to) {
    Vec2 lo(std::min(from.x, to.x) - TRAIL_PAD, std::min(from.y, to.y) - TRAIL_PAD);
    Vec2 hi(std::max(from.x, to.x) + TRAIL_PAD, std::max(from.y, to.y) + TRAIL_PAD);
    _from = from - lo;
    _to = to - lo;
    set_rect({lo, hi - lo});
    queue_redraw();
}

void KWGuideSprite::set_halo(const Rect2& spotlight, const Color& dim) {
    // Compared before the new colour and rectangle are stored; afterwards both would match and no
    // change would be noticed.
    if (spotlight.size != size() || dim != _dim) queue_redraw();
    _dim = dim;
    set_rect(spotlight);
}

void KWGuideSprite::set_goal(const Rect2& area) {
    // The size must be compared before set_rect replaces it. A change of position alone needs no
    // redraw.
    if (area.size != size()) queue_redraw();
    set_rect(area);
}

void KWGuideSprite::_draw(Canvas& canvas) {
    Vec2 c = size() * 0.5;
    switch (_shape) {
    case Shape::Touch: {
        canvas.fill_circle(c + Vec2(0, 4), TOUCH_RADIUS - 2, Color(0, 0, 0, 0.3));
        canvas.fill_circle(c, TOUCH_RADIUS - 5, Color(1, 1, 1, 0.55));
        canvas.stroke_circle(c, TOUCH_RADIUS - 5, WHITE, Stroke(4));
        canvas.fill_circle(c, TOUCH_RADIUS * 0.34, Color(1, 1, 1, 1));
        break;
    }
    case Shape::Ripple:
        canvas.stroke_circle(c, RIPPLE_RADIUS - 5, Color(1, 1, 1, 0.9), Stroke(6));
        break;
    case Shape::Trail: {
        Vec2 d = _to - _from;
        double len = d.length();
        // Leaves out a trail too short to have a direction, and keeps the division below away from
        // zero.
        if (len < 1) break;
        Vec2 dir = d / len;
        // Stop short of the end so the arrowhead sits on it.
        Vec2 tip = _to - dir * (TOUCH_RADIUS * 0.6);
        static constexpr double DASHES[] = {18, 14};
        Stroke dashed(6, LineCap::Round);
        dashed.dashes = DASHES;
        canvas.draw_line(_from, tip - dir * 18, Color(1, 1, 1, 0.75), dashed);
        // At right angles to the trail, so the arrowhead spreads 17 to either side at 30 behind
        // the tip.
        Vec2 side(-dir.y, dir.x);
        std::array<Vec2, 3> head = {tip, tip - dir * 30 + side * 17, tip - dir * 30 - side * 17};
        canvas.fill_polygon(head, Color(1, 1, 1, 0.85));
        break;
    }
    case Shape::Goal: {
        static constexpr double DASHES[] = {16, 12};
        Stroke dashed(5, LineCap::Round);
        dashed.dashes = DASHES;
        // The inset of 6 on every side keeps the 5 wide stroke inside the control.
        Rect2 ring{Vec2(6, 6), size() - Vec2(12, 12)};
        // The radius never exceeds half the shorter side: an area of 100 by 40 gives a ring of 88
        // by 28 and a radius of 14, not 26.
        double r = std::min({HALO_RADIUS, ring.size.x / 2, ring.size.y / 2});
        canvas.begin_path();
        canvas.add_rounded_rect(ring, CornerRadii(r));
        canvas.stroke_path(Color(1, 1, 1, 0.85), dashed);
        break;
    }
    case Shape::Halo: {
        Rect2 box{{}, size()};
        double r = std::min({HALO_RADIUS, box.size.x / 2, box.size.y / 2});
        canvas.begin_path();
        // Both outlines go into one path. Under the even-odd rule the rounded middle lies inside
        // two outlines and stays clear, while the corners lie inside one and take the dim colour.
        canvas.add_rect(box);
        canvas.add_rounded_rect(box, CornerRadii(r));
        canvas.fill_path(_dim, FillRule::EvenOdd);
        // The ring is inset by 2 and its radius reduced by 2, so its corners share their centres
        // with the cut-out's. The wide faint stroke goes first, leaving the narrow bright one on
        // top.
        Rect2 ring{box.position + Vec2(2, 2), box.size - Vec2(4, 4)};
        canvas.stroke_rounded_rect(ring, CornerRadii(std::max(0.0, r - 2)), Color(1, 1, 1, 0.28), 8);
        canvas.stroke_rounded_rect(ring, CornerRadii(std::max(0.0, r - 2)), Color(1, 1, 1, 0.9), 3);
        break;
    }
    }
}
