#pragma once
// A body moved by its velocity alone: it pushes rigid bodies and nothing pushes it.
#include <string>

#include "platform/physics/physics_body_2d.h"

class KinematicBody2D : public PhysicsBody2D {
public:
    explicit KinematicBody2D(std::string name = "KinematicBody2D") : PhysicsBody2D(std::move(name)) {}
    const char* kind() const override { return "KinematicBody2D"; }

    Vec2 linear_velocity() const override;
    double angular_velocity() const override;
    void set_linear_velocity(Vec2 velocity);
    void set_angular_velocity(double spin);

protected:
    Mode _mode() const override { return Mode::Kinematic; }
    void _body_created() override;

private:
    Vec2 _velocity;
    double _spin = 0;
};
