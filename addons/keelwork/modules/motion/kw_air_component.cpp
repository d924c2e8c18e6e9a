/*
 * Ticks with the physics while in the tree and pushes the parent body with the force air_force
 * works out. That force is drag, capped for the step, plus the spin force, and their sum then goes
 * through the profile's clamp.
 */
#include "addons/keelwork/modules/motion/kw_air_component.h"

#include <cmath>

#include "platform/physics/rigid_body_2d.h"

KWAirComponent::KWAirComponent()
    : Node("KWAirComponent"), _ticker([this](double step) { _on_physics_frame(step); }) {}

Vec2 KWAirComponent::air_force(const RigidBody2D& body, double step) const {
    if (!enabled || !profile || body.is_frozen() || !body.is_in_physics()) return {};
    Vec2 v = body.linear_velocity();
    double spin = body.angular_velocity();
    double mass = body.mass();
    Vec2 drag = profile->drag_force(v, wind);
    // Drag may stop the motion through the air within a step, never turn it round.
    Vec2 relative = v - wind;
    // The force that would cancel the relative velocity in one step: mass 2 at 300 px/s with a
    // step of 0.02 allows 30000.
    double most = mass * relative.length() / step;
    double drag_size = drag.length();
    if (drag_size > most) drag = drag / drag_size * most;
    Vec2 force = drag + profile->magnus_force(v, wind, spin);
    double g = body.felt_gravity().length();
    // Written as a negation so that a NaN gravity takes the reference too.
    if (!(g > 0)) g = reference_gravity;
    Vec2 clamped = profile->clamped_force(force, mass, g);
    return std::isfinite(clamped.x) && std::isfinite(clamped.y) ? clamped : Vec2{};
}

void KWAirComponent::_on_physics_frame(double step) {
    auto* body = dynamic_cast<RigidBody2D*>(parent());
    // A step of 0 must stop here, because air_force divides by it.
    if (!body || !(step > 0)) return;
    Vec2 force = air_force(*body, step);
    if (force != Vec2{}) body->apply_central_force(force);
}

void KWAirComponent::_enter_tree() { _ticker.enter(*this); }

void KWAirComponent::_exit_tree() { _ticker.exit(); }
