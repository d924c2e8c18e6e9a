#pragma once
// Placed under a collider (a floor, a wall, a cushion), it tells a bounce component hitting that
// collider how this surface changes the bounce. With every default it changes nothing.
#include "platform/scene/node.h"

class KWBounceSurfaceComponent : public Node {
public:
    KWBounceSurfaceComponent() : Node("KWBounceSurfaceComponent") {}
    const char* kind() const override { return "KWBounceSurfaceComponent"; }

    // While off, bounces off this surface are left to the physics world.
    bool controlled_response_enabled = true;
    double restitution_multiplier = 1.0;  // held to 0 ... 1.5 where it is used
    double friction_multiplier = 1.0;
    double spin_multiplier = 1.0;         // the surface's grip; below 0 counts as none
};
