/*
 * Stores the surface material and reads motion from the body, or zero without one.
 */
#include "platform/physics/physics_body_2d.h"

#include "platform/physics/box2d_bridge.h"

void PhysicsBody2D::set_physics_material(const PhysicsMaterial& material) {
    if (material == _material_value) return;
    // Stored first, because _refresh_materials reads it back through _material().
    _material_value = material;
    _refresh_materials();
}

Vec2 PhysicsBody2D::linear_velocity() const {
    b2Body* body = _b2_body();
    return body ? box2d_bridge::from_b2(body->GetLinearVelocity()) : Vec2{};
}

double PhysicsBody2D::angular_velocity() const {
    b2Body* body = _b2_body();
    return body ? body->GetAngularVelocity() : 0.0;
}
