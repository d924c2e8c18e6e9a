/*
 * Computes air forces as pure functions of the values passed in. Drag and spin force work on the
 * velocity relative to the wind, so a body drifting along with it feels neither. Neither bounds
 * its own result; the caller sums them and passes the sum to clamped_force.
 */
#include "addons/keelwork/modules/motion/kw_air_profile.h"

#include <cmath>
#include <limits>

double KWAirProfile::_drag_factor() const {
    double k = 0.5 * air_density * drag_area;
    // Density is tested by itself because a negative density and a negative area would multiply to
    // a positive k.
    return std::isfinite(k) && k > 0 && air_density > 0 ? k : 0.0;
}

Vec2 KWAirProfile::drag_force(Vec2 velocity, Vec2 wind) const {
    Vec2 relative = velocity - wind;
    // Grows with the square of the speed and points against it: the defaults give k = 0.00025, so
    // 400 px/s meets a force of 40.
    return relative * (-_drag_factor() * relative.length());
}

Vec2 KWAirProfile::wind_acceleration(double mass, Vec2 wind) const {
    if (!(mass > 0)) return {};
    // A body at rest moves at -wind relative to the air, so its drag points along the wind.
    return drag_force({}, wind) / mass;
}

double KWAirProfile::terminal_speed(double mass, double gravity) const {
    if (!(mass > 0) || !(gravity > 0)) return 0.0;
    double k = _drag_factor();
    if (k <= 0) return std::numeric_limits<double>::infinity();
    // The speed at which k·v² equals mass × gravity; with the defaults, mass 1 and gravity 980 it
    // is about 1980 px/s.
    return std::sqrt(2 * mass * gravity / (air_density * drag_area));
}

Vec2 KWAirProfile::magnus_force(Vec2 velocity, Vec2 wind, double spin) const {
    Vec2 r = velocity - wind;
    if (!std::isfinite(spin) || !std::isfinite(magnus_coefficient)) return {};
    // The right-hand perpendicular on a screen whose y grows downward.
    return Vec2{-r.y, r.x} * (magnus_coefficient * spin);
}

Vec2 KWAirProfile::clamped_force(Vec2 force, double mass, double gravity) const {
    double limit = mass * std::abs(gravity) * MAXIMUM_ACCELERATION_IN_GRAVITIES;
    if (!(limit > 0)) return {};
    double length = force.length();
    if (!std::isfinite(length)) {
        // An infinite force still has a direction worth keeping.
        Vec2 dir{std::isinf(force.x) ? std::copysign(1.0, force.x) : 0.0,
                 std::isinf(force.y) ? std::copysign(1.0, force.y) : 0.0};
        // Scaling by an infinite length would yield NaN, so only the infinite components set the
        // direction: (inf, 5) becomes (limit, 0).
        return std::isnan(force.x) || std::isnan(force.y) ? Vec2{} : dir.normalized() * limit;
    }
    if (length <= limit) return force;
    return force / length * limit;
}

std::shared_ptr<KWAirProfile> KWAirProfile::from_record(const Value& record) {
    auto p = std::make_shared<KWAirProfile>();
    p->drag_area = read_real(record, "drag_area", p->drag_area, 0.0);
    p->air_density = read_real(record, "air_density", p->air_density, 0.0);
    p->magnus_coefficient = read_real(record, "magnus_coefficient", p->magnus_coefficient);
    return p;
}
