/*
 * Keeps the velocity and spin in the node and copies them to the body when there is one, so they
 * can be set before entering a world and outlast the body.
 */
#include "platform/physics/kinematic_body_2d.h"

#include <cmath>

#include "platform/physics/box2d_bridge.h"

Vec2 KinematicBody2D::linear_velocity() const { return _velocity; }
double KinematicBody2D::angular_velocity() const { return _spin; }

void KinematicBody2D::set_linear_velocity(Vec2 velocity) {
    // NaN or infinity is ignored and the previous velocity stays.
    if (!std::isfinite(velocity.x) || !std::isfinite(velocity.y)) return;
    _velocity = velocity;
    if (b2Body* body = _b2_body()) body->SetLinearVelocity(box2d_bridge::to_b2(velocity));
}

void KinematicBody2D::set_angular_velocity(double spin) {
    if (!std::isfinite(spin)) return;
    _spin = spin;
    if (b2Body* body = _b2_body()) body->SetAngularVelocity(static_cast<float>(spin));
}

// A new body starts at rest, so the stored values are handed over here.
void KinematicBody2D::_body_created() {
    b2Body* body = _b2_body();
    body->SetLinearVelocity(box2d_bridge::to_b2(_velocity));
    body->SetAngularVelocity(static_cast<float>(_spin));
}
