#pragma once
// An area that announces each body entering it while it is enabled. The host gives it its
// shapes (CollisionShape2D children) and places it where a goal is scored.
#include "platform/physics/area_2d.h"

class PhysicsBody2D;

class KWGoalZoneComponent : public Area2D {
public:
    KWGoalZoneComponent();
    const char* kind() const override { return "KWGoalZoneComponent"; }

    bool enabled = true;

    void _on_body_entered(PhysicsBody2D* body);

    Signal<PhysicsBody2D*> goal_scored;
};
