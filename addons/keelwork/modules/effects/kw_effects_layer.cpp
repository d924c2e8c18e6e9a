/*
 * Keeps flashes, pops and one replay prompt for a game and paints them into a single cached layer.
 * The add methods only store a mark with age zero. Each _process step ages the marks, drops the
 * expired ones and asks for a redraw of the old and new mark areas together, and _draw then works
 * out size and opacity from age alone. The prompt has no age, so set_replay_prompt names its own
 * areas to redraw. Both paths report content and reach as the marks' bounds merged with the
 * prompt's, so neither cuts the other off.
 */
#include "addons/keelwork/modules/effects/kw_effects_layer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/canvas.h"
#include "platform/render/stroke.h"

namespace {
constexpr double PI = std::numbers::pi;
// A flash grows to this many times its radius; droplets fly out this share past their offset.
constexpr double FLASH_GROWTH = 1.35;
constexpr double DROP_REACH = 1.15;

inline double ease_out(double t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

Rect2 around(Vec2 p, double r) { return {p.x - r, p.y - r, 2 * r, 2 * r}; }
}  // namespace

// An empty reach makes the draw area follow the marks from the start. Processing is never switched
// off here, since add_flash and add_pop rely on the next _process to get their marks drawn.
KWEffectsLayer::KWEffectsLayer() : KWDrawnNode2D("EffectsLayer") {
    _set_reach({});
    _flashes.reserve(16);
    _pops.reserve(16);
    set_process(true);
}

void KWEffectsLayer::add_flash(Vec2 point, double radius, const Color& colour) {
    _flashes.push_back({point, radius, colour, 0});
}

void KWEffectsLayer::add_pop(Vec2 point, double radius, const Color& colour) {
    Pop pop{point, radius, colour, 0, {}};
    // Round the point with some scatter, each at its own length, so they fly out unevenly.
    double turn = random.range_real(0, 2 * PI);
    for (int i = 0; i < POP_DROPLETS; ++i) {
        // Eight droplets stand about 0.785 rad apart, and a scatter of 0.25 either way is less
        // than half of that, so neighbours never swap places.
        double a = turn + 2 * PI * i / POP_DROPLETS + random.range_real(-0.25, 0.25);
        double len = radius * random.range_real(0.7, 1.6);
        pop.drops[static_cast<size_t>(i)] = {std::cos(a) * len, std::sin(a) * len};
    }
    _pops.push_back(pop);
}

// No redraw is asked for here: _marks_drawn still holds the old area, and the next _process
// redraws it and so wipes the marks.
void KWEffectsLayer::clear_flashes() {
    _flashes.clear();
    _pops.clear();
}

void KWEffectsLayer::set_replay_prompt(bool show, Vec2 point) {
    if (show == _show_replay && point == _replay_at) return;
    // Must run before the state changes, while _prompt_bounds still gives the old place; the
    // second call below covers the new one.
    queue_redraw_rect(_prompt_bounds());
    _show_replay = show;
    _replay_at = point;
    queue_redraw_rect(_prompt_bounds());
    _set_content(_marks_drawn.merge(_prompt_bounds()));
    _set_reach(_marks_drawn.merge(_prompt_bounds()));
}

Rect2 KWEffectsLayer::_prompt_bounds() const { return _show_replay ? around(_replay_at, REPLAY_RADIUS + 8) : Rect2(); }

Rect2 KWEffectsLayer::_marks_bounds() const {
    Rect2 r;
    for (const Flash& f : _flashes) r = r.merge(around(f.point, std::abs(f.radius) * FLASH_GROWTH + 4));
    for (const Pop& p : _pops) {
        double drop = std::abs(p.radius) * 0.22 + 3;
        for (const Vec2& d : p.drops) r = r.merge(around(p.point + d * DROP_REACH, drop));
        // Droplets start at the point itself, so it belongs to the bounds along with their
        // farthest places.
        r = r.merge(around(p.point, drop));
    }
    return r;
}

void KWEffectsLayer::_request_redraw() {
    ++_redraw_requests;
    Rect2 now = _marks_bounds();
    queue_redraw_rect(_marks_drawn.merge(now));
    _marks_drawn = now;
    // The marks' bounds hold each one at its fullest already: the area follows them.
    _set_content(now.merge(_prompt_bounds()));
    _set_reach(now.merge(_prompt_bounds()));
}

void KWEffectsLayer::_process(double delta) {
    for (Flash& f : _flashes) f.age += delta;
    for (Pop& p : _pops) p.age += delta;
    // Expired marks go before the redraw request; their last area is still in _marks_drawn, so
    // they are erased.
    std::erase_if(_flashes, [](const Flash& f) { return f.age >= FLASH_TIME; });
    std::erase_if(_pops, [](const Pop& p) { return p.age >= POP_TIME; });
    _request_redraw();
}

void KWEffectsLayer::_draw(Canvas& canvas) {
    for (const Flash& f : _flashes) {
        double p = std::clamp(f.age / FLASH_TIME, 0.0, 1.0);
        // For radius 100 the disc starts at 55, reaches 125 at half time and ends at 135. That end
        // size must stay within what _marks_bounds allows.
        double r = std::abs(f.radius) * (0.55 + (FLASH_GROWTH - 0.55) * ease_out(p));
        if (!canvas.needs_redraw(around(f.point, r + 4))) continue;
        Color core = f.colour;
        core.a *= 0.55 * (1 - p) * (1 - p);
        canvas.fill_circle(f.point, r, core);
        Color ring = f.colour;
        ring.a *= (1 - p);
        canvas.stroke_circle(f.point, r, ring, Stroke(std::max(1.0, std::abs(f.radius) * 0.12 * (1 - p))));
    }
    for (const Pop& pop : _pops) {
        double p = std::clamp(pop.age / POP_TIME, 0.0, 1.0);
        double out = ease_out(p) * DROP_REACH;
        double size = std::abs(pop.radius) * 0.22 * (1 - 0.6 * p);
        Color c = pop.colour;
        c.a *= 1 - p * p;
        for (const Vec2& d : pop.drops) canvas.fill_circle(pop.point + d * out, size, c);
    }
    if (_show_replay) {
        // A disc with a circling arrow: play again.
        Vec2 at = _replay_at;
        canvas.fill_circle(at, REPLAY_RADIUS, Color(0.08, 0.10, 0.16, 0.82));
        canvas.stroke_circle(at, REPLAY_RADIUS, Color(1, 1, 1, 0.9), Stroke(6));
        double r = REPLAY_RADIUS * 0.5;
        Stroke arc(11);
        arc.cap = LineCap::Round;
        canvas.draw_arc(at, r, -PI * 0.35, PI * 1.25, Color(1, 1, 1), arc);
        // The arc leaves a 72-degree gap near the top, and the head sits at its starting end. Its
        // offsets are fixed pixels and do not scale with REPLAY_RADIUS.
        Vec2 tip = at + Vec2(std::cos(-PI * 0.35), std::sin(-PI * 0.35)) * r;
        Vec2 head[3] = {tip + Vec2(-14, -20), tip + Vec2(22, -4), tip + Vec2(-2, 22)};
        canvas.fill_polygon(head, Color(1, 1, 1));
    }
}
