#include "addons/keelwork/modules/effects/kw_dust_puff_component.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/render/canvas.h"

namespace {
constexpr double DRAG = 3.2;        // 1/s: dust slows fast in the air
constexpr double SETTLE = 40;       // px/s²: and sinks a little
constexpr double SPREAD = 1.15;     // radians each side of the throw
constexpr double GROWTH = 1.8;      // a speck ends this many times its size
}  // namespace

KWDustPuffComponent::KWDustPuffComponent() : KWDrawnNode2D("DustPuffs") {
    _set_reach({});
    _specks.reserve(4 * DEFAULT_MOST_SPECKS);
}

void KWDustPuffComponent::set_most_specks(int most) { _most_specks = std::max(0, most); }

int KWDustPuffComponent::speck_count_for(double speed, int most_specks) {
    if (!(speed > DUST_THRESHOLD) || most_specks <= 0) return 0;
    double share = std::min(1.0, (speed - DUST_THRESHOLD) / (FULL_SPEED - DUST_THRESHOLD));
    int n = 2 + static_cast<int>(std::floor(share * (most_specks - 2) + 1e-9));
    return std::clamp(n, std::min(2, most_specks), most_specks);
}

int KWDustPuffComponent::puff(Vec2 point, double speed, Vec2 direction) {
    int n = speck_count_for(speed, _most_specks);
    if (n == 0) return 0;
    double len = direction.length();
    Vec2 throw_dir = len > 0 && std::isfinite(len) ? direction / len : Vec2(0, -1);
    double base = std::atan2(throw_dir.y, throw_dir.x);
    double strength = std::min(1.0, speed / FULL_SPEED);
    for (int i = 0; i < n; ++i) {
        // Evenly around the throw with some scatter, so a puff never clumps to one side.
        double spread = n > 1 ? -SPREAD + 2 * SPREAD * i / (n - 1) : 0;
        double angle = base + spread + random.range_real(-0.18, 0.18);
        double v = (140 + 460 * strength) * random.range_real(0.55, 1.0);
        Speck s;
        s.position = point + Vec2(std::cos(angle), std::sin(angle)) * random.range_real(2, 10);
        s.velocity = Vec2(std::cos(angle), std::sin(angle)) * v;
        s.life = random.range_real(0.55, MAX_LIFE);
        s.size = (8 + 10 * strength) * random.range_real(0.7, 1.2);
        _specks.push_back(s);
    }
    _content_moved(_bounds());
    _set_reach(_reach_of_specks());
    set_process(true);
    return n;
}

Rect2 KWDustPuffComponent::_reach_of_specks() const {
    // Drag brings a speck to rest within velocity / DRAG of where it is, at any step size, and
    // settling adds at most what it gives in the life left, glided out the same way.
    Rect2 r;
    for (const Speck& s : _specks) {
        double left = std::max(0.0, s.life - s.age);
        Vec2 glide = s.velocity / DRAG;
        double reach = s.size * GROWTH + 2;
        double l = std::min(0.0, glide.x), rr = std::max(0.0, glide.x);
        double t = std::min(0.0, glide.y), b = std::max(0.0, glide.y) + SETTLE * left / DRAG;
        r = r.merge({s.position.x + l - reach, s.position.y + t - reach, rr - l + 2 * reach, b - t + 2 * reach});
    }
    return r;
}

Rect2 KWDustPuffComponent::_bounds() const {
    Rect2 r;
    for (const Speck& s : _specks) {
        double reach = s.size * GROWTH + 2;
        r = r.merge({s.position.x - reach, s.position.y - reach, 2 * reach, 2 * reach});
    }
    return r;
}

void KWDustPuffComponent::_process(double delta) {
    double slow = std::exp(-DRAG * delta);
    // Position after a step of exponential drag, exact at any step size.
    double travel = (1 - slow) / DRAG;
    for (Speck& s : _specks) {
        s.position += s.velocity * travel;
        s.velocity *= slow;
        s.velocity.y += SETTLE * delta;
        s.age += delta;
    }
    size_t before = _specks.size();
    std::erase_if(_specks, [](const Speck& s) { return s.age >= s.life; });
    _content_moved(_bounds());
    // Where the specks can still go only shrinks as they fly, so it is worked out again only
    // when some have gone.
    if (_specks.size() != before) _set_reach(_reach_of_specks());
    if (_specks.empty()) set_process(false);
}

void KWDustPuffComponent::_draw(Canvas& canvas) {
    for (const Speck& s : _specks) {
        double p = std::clamp(s.age / s.life, 0.0, 1.0);
        if (!canvas.needs_redraw({s.position.x - s.size * GROWTH, s.position.y - s.size * GROWTH, 2 * s.size * GROWTH,
                                  2 * s.size * GROWTH}))
            continue;
        double fade = (1 - p) * (1 - p);
        Color c = _color;
        c.a *= fade;
        canvas.fill_circle(s.position, s.size * (1 + (GROWTH - 1) * std::sqrt(p)), c);
    }
}
