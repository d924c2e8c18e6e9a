#pragma once
// Watches the bounces of one body and describes each accepted one in a KWBounceEvent, counting
// the bounces of a sequence so each following one gives back less.
//
// Under a rigid body it watches that body's contacts (switching its contact reporting on, for
// at least four contacts) and, while the controlled response is on, sets the rebound itself: the
// body leaves every surface as the profile and the surface's KWBounceSurfaceComponent say.
// Contacts too slow to be bounces are left to the physics world; so are contacts with a surface
// that refuses the controlled response, and those are still measured. A rebound that would be
// slower than the profile's minimum rebound speed brings the body to rest on the surface instead,
// and is no bounce. A game that moves its bodies itself reports bounces through record_bounce.
#include <memory>
#include <cstdint>
#include <optional>

#include "addons/keelwork/modules/motion/kw_bounce_event.h"
#include "addons/keelwork/modules/motion/kw_bounce_profile.h"
#include "platform/physics/physics_contact.h"
#include "platform/scene/node.h"

class KWBounceSurfaceComponent;
class RigidBody2D;

class KWBounceComponent : public Node {
public:
    static constexpr int CONTACTS_REPORTED = 4;

    KWBounceComponent();
    const char* kind() const override { return "KWBounceComponent"; }

    // The profile that judges and shapes bounces; a default one until another is given. With
    // none, every impact counts, none is high, and the response is left to the physics world.
    std::shared_ptr<KWBounceProfile> profile;
    bool controlled_response_enabled = true;

    // The event of an accepted bounce; none for a contact too slow to be one.
    std::optional<KWBounceEvent> record_bounce(Vec2 incoming_velocity, Vec2 outgoing_velocity, Vec2 normal);
    int get_bounce_count() const { return _bounce_count; }
    void reset_sequence() { _bounce_count = 0; }
    bool is_controlling_response() const { return controlled_response_enabled; }
    // The surface component among the collider's children; none without one or without a collider.
    KWBounceSurfaceComponent* _find_surface(const Node* collider) const;

    Signal<const KWBounceEvent&> bounce_detected;
    Signal<const KWBounceEvent&> high_bounce_detected;

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    void _on_contact(const PhysicsContact& contact);
    void _on_physics_frame_done(double step);

    Handle<RigidBody2D> _body;
    Connection _contact_connection;
    Connection _frame_connection;
    int _bounce_count = 0;
    // A contact left to the physics world, measured once its response is known.
    struct Pending {
        Vec2 incoming;
        Vec2 normal;
        uint64_t frame;
    };
    std::optional<Pending> _pending;
    // The physics frame in which this component last set the body's velocity.
    uint64_t _override_frame = 0;
};
