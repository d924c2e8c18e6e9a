/*
 * Throws a set of paper pieces from one point, moves them under gravity and drag, and paints them
 * until their shared lifetime runs out. burst() fills _particles and resets _age, _process()
 * advances both, and _draw() only reads them. Positions are local to the node, so a piece starts
 * at (0, 0) wherever the burst is fired. Whenever the pieces change, the base class is told their
 * new bounds and repaints the old and new places, while _flight_reach() predicts the rest of the
 * flight so that the layer can be sized ahead.
 */
#include "addons/keelwork/modules/effects/kw_confetti_burst_component.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/render/canvas.h"

namespace {
constexpr double PI = std::numbers::pi;
constexpr double GRAVITY = 760;  // px/s²
constexpr double DRAG = 2.4;     // 1/s: paper slows fast and flutters down
constexpr double FADE_SHARE = 0.25;
constexpr std::array<Color, 6> PALETTE{Color(0.98, 0.36, 0.42), Color(1.0, 0.76, 0.24), Color(0.36, 0.82, 0.56),
                                       Color(0.32, 0.62, 1.0),  Color(0.76, 0.46, 0.98), Color(1.0, 0.56, 0.22)};
}  // namespace

KWConfettiBurstComponent::KWConfettiBurstComponent() : KWDrawnNode2D("ConfettiBurst") {
    // An empty reach switches on the base class's fitting of the layer, which yields no layer
    // until a burst gives it something to cover.
    _set_reach({});
    _particles.reserve(DEFAULT_PARTICLE_COUNT);
}

void KWConfettiBurstComponent::set_particle_count(int count) { _particle_count = std::max(0, count); }

void KWConfettiBurstComponent::set_lifetime(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    _lifetime = seconds;
    // Pieces in the air now have more or less time to fly, so their reach is worked out again from
    // where they are. A lifetime below the current age ends the burst at the next step.
    if (!_particles.empty()) _set_reach(_flight_reach());
}

void KWConfettiBurstComponent::burst(Vec2 origin) {
    set_global_position(origin);
    _particles.clear();
    _age = 0;
    for (int i = 0; i < _particle_count; ++i) {
        Particle p;
        // Dealt in turn, so any three in a row hold every kind.
        p.shape = static_cast<Shape>(i % SHAPE_KINDS);
        // y points down, so -PI / 2 is straight up and 1.2 rad is about 69° to either side: a
        // piece always starts out rising. The order of the random draws is part of what a seed
        // reproduces.
        double angle = -PI / 2 + random.range_real(-1.2, 1.2);
        double speed = random.range_real(650, 1500);
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.angle = random.range_real(0, 2 * PI);
        p.spin = random.range_real(-9, 9);
        p.flutter = random.range_real(0, 2 * PI);
        p.flutter_rate = random.range_real(6, 13);
        p.size = p.shape == Shape::Ribbon ? random.range_real(28, 40) : random.range_real(16, 24);
        p.color = PALETTE[static_cast<size_t>(random.below(PALETTE.size()))];
        _particles.push_back(p);
    }
    // Merges the bounds of the previous burst with the new ones, so pieces it cut short are wiped
    // from the layer.
    _content_moved(_bounds());
    _set_reach(_flight_reach());
    set_process(!_particles.empty());
}

int KWConfettiBurstComponent::get_active_shape_count() const {
    bool seen[SHAPE_KINDS] = {false, false, false};
    for (const Particle& p : _particles) seen[static_cast<int>(p.shape)] = true;
    return seen[0] + seen[1] + seen[2];
}

// Uses the same closed formula as _process(), whose path does not depend on the frame rate. If one
// changes the other must follow, or pieces are cut off at the layer's edge.
Rect2 KWConfettiBurstComponent::_flight_reach() const {
    // Each piece drifts toward the fall at TERMINAL: x runs one way only, and y has at most one
    // turn (the top of a throw), so its extremes over the time left are the ends and that turn.
    const double left = std::max(0.0, _lifetime - _age);
    const double terminal = GRAVITY / DRAG;
    Rect2 r;
    for (const Particle& p : _particles) {
        auto at = [&](double t) {
            double glide = (1 - std::exp(-DRAG * t)) / DRAG;
            return Vec2(p.position.x + p.velocity.x * glide, p.position.y + terminal * t + (p.velocity.y - terminal) * glide);
        };
        Vec2 end = at(left);
        double top = std::min(p.position.y, end.y);
        // The vertical speed is 0 when exp(DRAG * t) equals (terminal - vy) / terminal. With
        // terminal about 317 and vy = -950 the ratio is 4, so the top comes after ln 4 / 2.4 =
        // 0.58 s, or at the end if less time is left.
        if (p.velocity.y < 0) top = std::min(top, at(std::min(left, std::log((terminal - p.velocity.y) / terminal) / DRAG)).y);
        double reach = p.size + 2;
        double l = std::min(p.position.x, end.x), rr = std::max(p.position.x, end.x);
        double b = std::max(p.position.y, end.y);
        r = r.merge({l - reach, top - reach, rr - l + 2 * reach, b - top + 2 * reach});
    }
    return r;
}

Rect2 KWConfettiBurstComponent::_bounds() const {
    Rect2 r;
    for (const Particle& p : _particles) {
        // The widest shape, the star, reaches 0.62 * size from its centre, so this margin holds at
        // any angle.
        double reach = p.size + 2;
        r = r.merge({p.position.x - reach, p.position.y - reach, 2 * reach, 2 * reach});
    }
    return r;
}

void KWConfettiBurstComponent::_process(double delta) {
    _age += delta;
    if (_age >= _lifetime) {
        _particles.clear();
        // The empty rectangle still queues a redraw of the last bounds, then keeps the layer out
        // of the frame.
        _content_moved({});
        _set_reach({});
        set_process(false);
        return;
    }
    // Exponential drag toward a gentle terminal fall, exact in the velocity at any step.
    double slow = std::exp(-DRAG * delta);
    double travel = (1 - slow) / DRAG;
    Vec2 terminal(0, GRAVITY / DRAG);
    for (Particle& p : _particles) {
        p.position += terminal * delta + (p.velocity - terminal) * travel;
        p.velocity = terminal + (p.velocity - terminal) * slow;
        p.angle += p.spin * delta;
        p.flutter += p.flutter_rate * delta;
    }
    _content_moved(_bounds());
}

void KWConfettiBurstComponent::_draw(Canvas& canvas) {
    double left = _lifetime - _age;
    // Full colour until the last quarter of the life: with 2.4 s the fade takes 0.6 s, and at an
    // age of 2.1 s it stands at 0.5.
    double fade = std::clamp(left / (_lifetime * FADE_SHARE), 0.0, 1.0);
    for (const Particle& p : _particles) {
        Rect2 box{p.position.x - p.size, p.position.y - p.size, 2 * p.size, 2 * p.size};
        if (!canvas.needs_redraw(box)) continue;
        Color c = p.color;
        c.a *= fade;
        // Turning over in the air: the visible width swings with the flutter.
        double face = 0.25 + 0.75 * std::abs(std::cos(p.flutter));
        Canvas::Saved saved(canvas);
        canvas.translate(p.position);
        canvas.rotate(p.angle);
        switch (p.shape) {
        case Shape::Ribbon:
            canvas.fill_rect({-p.size * 0.5, -p.size * 0.22 * face, p.size, p.size * 0.44 * face}, c);
            break;
        case Shape::Disc: canvas.fill_ellipse({}, {p.size * 0.5, p.size * 0.5 * face}, c); break;
        case Shape::Star: {
            std::array<Vec2, 10> pts;
            for (int k = 0; k < 10; ++k) {
                // Even points are the tips at 0.62 * size, odd ones the notches at about 0.26 *
                // size, 36° apart from the top.
                double r = (k % 2 ? 0.42 : 1.0) * p.size * 0.62;
                double a = -PI / 2 + k * PI / 5;
                pts[static_cast<size_t>(k)] = {std::cos(a) * r, std::sin(a) * r * face};
            }
            canvas.fill_polygon(pts, c);
            break;
        }
        }
    }
}
