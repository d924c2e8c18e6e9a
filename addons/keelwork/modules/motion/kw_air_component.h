#pragma once
// Under a rigid body, applies its profile's air force to that body on every physics frame:
// drag and the spin force against the wind it is given, through the body's centre.
//
// Every air force is clamped to MAXIMUM_ACCELERATION_IN_GRAVITIES times the gravity the body
// feels, or `reference_gravity` for a body that feels none (a top-down world), so that air still
// acts there. Drag is further held to what would stop the body relative to the air within one
// step, never reverse it: a badly scaled profile slows a body hard but cannot blow it up.
#include <memory>

#include "addons/keelwork/modules/motion/kw_air_profile.h"
#include "platform/physics/physics_ticker.h"
#include "platform/scene/node.h"

class RigidBody2D;

class KWAirComponent : public Node {
public:
    KWAirComponent();
    const char* kind() const override { return "KWAirComponent"; }

    std::shared_ptr<KWAirProfile> profile;
    Vec2 wind;  // px/s; (0, 0) is still air
    bool enabled = true;
    double reference_gravity = 980.0;

    // The force this component would apply to `body` now (zero when it would apply none).
    Vec2 air_force(const RigidBody2D& body, double step) const;

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    void _on_physics_frame(double step);

    PhysicsTicker _ticker;
};
