#pragma once
// How a bouncing thing comes off a surface, shared by any number of bodies: the physics
// material's bounce and friction, and the rules by which each bounce of a sequence gives back
// less. Every rule is a pure function of the settings, which may change at any time.
// Loadable as a "kw_bounce_profile" record.
#include <memory>

#include "platform/core/geometry.h"
#include "platform/core/value.h"
#include "platform/physics/physics_material.h"

class KWBounceProfile {
public:
    static constexpr const char* RECORD_TYPE = "kw_bounce_profile";
    // Surface multipliers of the restitution are held to 0 ... this.
    static constexpr double MAXIMUM_SURFACE_MULTIPLIER = 1.5;

    double restitution = 0.6;
    double friction = 0.2;
    double minimum_impact_speed = 20.0;
    double minimum_rebound_speed = 0.0;
    double high_bounce_speed = 300.0;
    double high_bounce_ratio = 0.7;
    double successive_bounce_retention = 0.85;
    double spin_retention = 0.8;
    double impact_spin_transfer = 0.01;
    // 1 keeps every rebound at or below the speed of its impact.
    double maximum_rebound_ratio = 1.0;
    double maximum_rebound_speed = 10000.0;

    // Bounce is the restitution, friction the friction; impacts below the minimum do not bounce.
    PhysicsMaterial create_physics_material() const;

    // Bounce numbers 0 and 1 are the first bounce of a sequence, 2 the next, and so on.
    double effective_restitution(int bounce_index, double surface_multiplier = 1.0) const;
    // The rebound of a first bounce on a neutral surface, ceilings applied; 0 for no impact.
    double expected_rebound_speed(double impact_speed) const;
    double expected_energy_retained_ratio() const;
    double expected_rebound_height(double drop_height, int bounce_index) const;
    // The velocity after a bounce off a surface whose normal points toward the body. A velocity
    // not going into the surface, or a zero normal, comes back unchanged; a normal of any length
    // counts by its direction. The friction multiplier scales `friction`, held to 0 ... 1.
    Vec2 calculate_rebound_velocity(Vec2 velocity, Vec2 normal, int bounce_index, double surface_multiplier = 1.0,
                                    double friction_multiplier = 1.0) const;
    bool absolute_ceiling_binds_at(double impact_speed) const;
    bool qualifies_as_high_bounce(double impact_speed, double rebound_speed) const;
    // The spin kept plus the spin a glancing impact adds: moving to the right over a floor spins
    // the body clockwise (positive), as rolling would.
    double calculate_rebound_spin(double spin, Vec2 incoming_velocity, Vec2 normal,
                                  double surface_multiplier = 1.0) const;

    // Missing or ill-typed members keep their defaults.
    static std::shared_ptr<KWBounceProfile> from_record(const Value& record);

private:
    double _rebound_speed(double impact_speed, double restitution_now) const;
};
