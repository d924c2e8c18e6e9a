#pragma once
// A solid collision object (static, kinematic or rigid) with a surface material.
#include <string>

#include "platform/physics/collision_object_2d.h"

class PhysicsBody2D : public CollisionObject2D {
public:
    const char* kind() const override { return "PhysicsBody2D"; }

    const PhysicsMaterial& physics_material() const { return _material_value; }
    void set_physics_material(const PhysicsMaterial& material);

    // The body's velocity in px/s and its spin in rad/s (clockwise on screen).
    virtual Vec2 linear_velocity() const;
    virtual double angular_velocity() const;

protected:
    explicit PhysicsBody2D(std::string name) : CollisionObject2D(std::move(name)) {}
    PhysicsMaterial _material() const override { return _material_value; }

private:
    PhysicsMaterial _material_value;
};
