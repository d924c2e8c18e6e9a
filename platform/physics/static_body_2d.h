#pragma once
// A body that never moves by itself: floors, walls, cushions. Moving the node moves it.
#include <string>

#include "platform/physics/physics_body_2d.h"

class StaticBody2D : public PhysicsBody2D {
public:
    explicit StaticBody2D(std::string name = "StaticBody2D") : PhysicsBody2D(std::move(name)) {}
    const char* kind() const override { return "StaticBody2D"; }

protected:
    Mode _mode() const override { return Mode::Static; }
};
