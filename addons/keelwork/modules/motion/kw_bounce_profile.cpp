/*
 * Works out how a moving body leaves a surface: its speed, direction and spin, and whether the
 * bounce is a high one. The speed forecast and the full velocity calculation both take a
 * restitution from effective_restitution and pass it through _rebound_speed, which applies the
 * ceilings, so they agree for a first bounce on a neutral surface. No bounce is remembered here:
 * the caller passes the bounce number, and compares the result with minimum_rebound_speed itself.
 */
#include "addons/keelwork/modules/motion/kw_bounce_profile.h"

#include <algorithm>
#include <cmath>

PhysicsMaterial KWBounceProfile::create_physics_material() const {
    PhysicsMaterial m;
    m.bounce = restitution;
    m.friction = friction;
    m.bounce_threshold = std::max(0.0, minimum_impact_speed);
    return m;
}

double KWBounceProfile::effective_restitution(int bounce_index, double surface_multiplier) const {
    int steps = bounce_index <= 1 ? 0 : bounce_index - 1;
    // clamp would let NaN through, so it is caught first and counts as 0, while positive infinity
    // counts as the maximum.
    double m = std::isfinite(surface_multiplier) ? std::clamp(surface_multiplier, 0.0, MAXIMUM_SURFACE_MULTIPLIER)
                                                 : (surface_multiplier > 0 ? MAXIMUM_SURFACE_MULTIPLIER : 0.0);
    // Zero retention still leaves the first bounce whole, as pow(0, 0) is 1; a negative one would
    // flip the sign from bounce to bounce.
    double retention = std::max(0.0, successive_bounce_retention);
    // With the defaults the third bounce takes two steps: 0.6 * 0.85 * 0.85 = 0.4335.
    double result = restitution * std::pow(retention, steps) * m;
    return std::max(0.0, result);
}

double KWBounceProfile::_rebound_speed(double impact_speed, double restitution_now) const {
    if (!(impact_speed > 0)) return 0.0;
    double rebound = std::min({impact_speed * restitution_now, impact_speed * maximum_rebound_ratio,
                               maximum_rebound_speed});
    return std::max(0.0, rebound);
}

double KWBounceProfile::expected_rebound_speed(double impact_speed) const {
    return _rebound_speed(impact_speed, effective_restitution(1));
}

double KWBounceProfile::expected_energy_retained_ratio() const { return restitution * restitution; }

double KWBounceProfile::expected_rebound_height(double drop_height, int bounce_index) const {
    double e = effective_restitution(bounce_index);
    // Height goes with the square of speed, so a drop of 100 at 0.6 comes back to 36; the speed
    // ceilings play no part.
    return std::max(0.0, drop_height) * e * e;
}

Vec2 KWBounceProfile::calculate_rebound_velocity(Vec2 velocity, Vec2 normal, int bounce_index,
                                                 double surface_multiplier, double friction_multiplier) const {
    Vec2 n = normal.normalized();
    // The speed into the surface. For (30, 40) on a floor with normal (0, -1) it is 40, which
    // leaves (30, 0) along the floor; a first bounce with the defaults returns (24, -24).
    double s = -velocity.dot(n);
    // Nothing to bounce: no surface, or a body already leaving or sliding along it.
    if (n == Vec2{} || !(s > 0)) return velocity;
    Vec2 along = velocity + n * s;
    double rebound = _rebound_speed(s, effective_restitution(bounce_index, surface_multiplier));
    double f = friction * (std::isfinite(friction_multiplier) ? std::max(0.0, friction_multiplier) : 1.0);
    f = std::isfinite(f) ? std::clamp(f, 0.0, 1.0) : 1.0;
    return along * (1.0 - f) + n * rebound;
}

bool KWBounceProfile::absolute_ceiling_binds_at(double impact_speed) const {
    return impact_speed * std::min(restitution, maximum_rebound_ratio) > maximum_rebound_speed;
}

bool KWBounceProfile::qualifies_as_high_bounce(double impact_speed, double rebound_speed) const {
    if (!(impact_speed > 0)) return false;
    if (impact_speed < minimum_impact_speed) return false;
    if (rebound_speed < high_bounce_speed) return false;
    // Speed alone is not enough: with the defaults, 400 back from 600 is fast but fails the ratio
    // at 0.667.
    return rebound_speed / impact_speed >= high_bounce_ratio;
}

double KWBounceProfile::calculate_rebound_spin(double spin, Vec2 incoming_velocity, Vec2 normal,
                                               double surface_multiplier) const {
    Vec2 n = normal.normalized();
    if (n == Vec2{}) return spin;
    double kept = spin * spin_retention;
    double grip = std::isfinite(surface_multiplier) ? std::max(0.0, surface_multiplier) : 0.0;
    // n × v is the speed along the surface, signed so that rolling to the right over a floor
    // (normal up the screen) is clockwise.
    double along = n.x * incoming_velocity.y - n.y * incoming_velocity.x;
    // With the default transfer, 100 to the right over a floor adds 1 to the spin kept.
    return kept + along * impact_spin_transfer * grip;
}

std::shared_ptr<KWBounceProfile> KWBounceProfile::from_record(const Value& record) {
    auto p = std::make_shared<KWBounceProfile>();
    // Each field's own default goes in as the fallback, so the defaults are written only in the
    // class.
    p->restitution = read_real(record, "restitution", p->restitution, 0.0);
    p->friction = read_real(record, "friction", p->friction, 0.0);
    p->minimum_impact_speed = read_real(record, "minimum_impact_speed", p->minimum_impact_speed, 0.0);
    p->minimum_rebound_speed = read_real(record, "minimum_rebound_speed", p->minimum_rebound_speed, 0.0);
    p->high_bounce_speed = read_real(record, "high_bounce_speed", p->high_bounce_speed, 0.0);
    p->high_bounce_ratio = read_real(record, "high_bounce_ratio", p->high_bounce_ratio, 0.0);
    p->successive_bounce_retention =
        read_real(record, "successive_bounce_retention", p->successive_bounce_retention, 0.0);
    p->spin_retention = read_real(record, "spin_retention", p->spin_retention);
    p->impact_spin_transfer = read_real(record, "impact_spin_transfer", p->impact_spin_transfer);
    p->maximum_rebound_ratio = read_real(record, "maximum_rebound_ratio", p->maximum_rebound_ratio, 0.0);
    p->maximum_rebound_speed = read_real(record, "maximum_rebound_speed", p->maximum_rebound_speed, 0.0);
    return p;
}
