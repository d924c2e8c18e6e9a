#pragma once
// How one kind of thing meets the air: drag, the push of wind, terminal speed, the sideways
// force of spin, and the clamp that keeps every air force sane. Shared by any number of air
// components; all pure. Loadable as a "kw_air_profile" record.
//
// Forces are mass × px/s². A zero or negative mass, density or drag area gives no force, and a
// terminal speed of 0 (no mass or gravity) or infinity (no drag).
#include <memory>

#include "platform/core/geometry.h"
#include "platform/core/value.h"

class KWAirProfile {
public:
    static constexpr const char* RECORD_TYPE = "kw_air_profile";
    // The most the air may accelerate a body, in multiples of the gravity on it.
    static constexpr double MAXIMUM_ACCELERATION_IN_GRAVITIES = 4.0;

    // Drag coefficient times frontal area.
    double drag_area = 0.5;
    // Pixel-scaled: 1.2, the figure in kg/m³, is hundreds of times too dense here.
    double air_density = 0.001;
    // Strength of the sideways force of spin; 0 switches it off.
    double magnus_coefficient = 0.0;

    Vec2 drag_force(Vec2 velocity, Vec2 wind = {}) const;
    Vec2 wind_acceleration(double mass, Vec2 wind) const;
    double terminal_speed(double mass, double gravity) const;
    // Across the velocity through the air; positive (clockwise) spin pushes to the right of the
    // motion, as topspin dips a ball.
    Vec2 magnus_force(Vec2 velocity, Vec2 wind, double spin) const;
    Vec2 clamped_force(Vec2 force, double mass, double gravity) const;

    static std::shared_ptr<KWAirProfile> from_record(const Value& record);

private:
    double _drag_factor() const;
};
