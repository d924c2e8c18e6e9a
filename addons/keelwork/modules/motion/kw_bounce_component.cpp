/*
 * Listens to the parent body's contacts and turns those that hit hard enough into bounce events. A
 * controlled contact gets its rebound from the profile, written straight to the body; otherwise
 * the world's own response is reported. When that response is not solved yet, the contact waits in
 * _pending for a later frame. Every counted bounce passes through record_bounce, which updates the
 * count and emits the signals.
 */
#include "addons/keelwork/modules/motion/kw_bounce_component.h"

#include <algorithm>

#include "addons/keelwork/modules/motion/kw_bounce_surface_component.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"

KWBounceComponent::KWBounceComponent() : Node("KWBounceComponent"), profile(std::make_shared<KWBounceProfile>()) {}

std::optional<KWBounceEvent> KWBounceComponent::record_bounce(Vec2 incoming_velocity, Vec2 outgoing_velocity,
                                                              Vec2 normal) {
    Vec2 n = normal.normalized();
    if (n == Vec2{}) return std::nullopt;
    // The normal points away from the surface, so an approach has a negative dot product: (100,
    // 300) against normal (0, -1) gives an impact of 300.
    double impact = -incoming_velocity.dot(n);
    if (!(impact > 0)) return std::nullopt;
    if (profile && impact < profile->minimum_impact_speed) return std::nullopt;
    KWBounceEvent e;
    e.impact_speed = impact;
    e.rebound_speed = std::max(0.0, outgoing_velocity.dot(n));
    e.rebound_ratio = e.rebound_speed / impact;
    // Energy goes with the square of speed: 300 in and 240 out give a ratio of 0.8 and 0.64 of the
    // energy, counting motion along the normal only.
    e.energy_retained_ratio = e.rebound_ratio * e.rebound_ratio;
    e.high_bounce = profile && profile->qualifies_as_high_bounce(e.impact_speed, e.rebound_speed);
    ++_bounce_count;
    Handle<KWBounceComponent> self(this);
    bounce_detected.emit(e);
    // A bounce_detected listener may destroy this component, and the second signal is a member of
    // it, so the handle is checked first.
    if (self && e.high_bounce) high_bounce_detected.emit(e);
    return e;
}

// Looks at direct children only, and the first surface found wins.
KWBounceSurfaceComponent* KWBounceComponent::_find_surface(const Node* collider) const {
    if (!collider) return nullptr;
    for (const auto& child : collider->children())
        if (auto* surface = dynamic_cast<KWBounceSurfaceComponent*>(child.get())) return surface;
    return nullptr;
}

void KWBounceComponent::_enter_tree() {
    auto* body = dynamic_cast<RigidBody2D*>(parent());
    if (!body) return;
    _body = Handle<RigidBody2D>(body);
    body->set_contact_monitor(true);
    // Only ever raised, so a body already set to report more contacts keeps its number.
    if (body->max_contacts_reported() < CONTACTS_REPORTED) body->set_max_contacts_reported(CONTACTS_REPORTED);
    _contact_connection = body->contact_began.connect(sigc::mem_fun(*this, &KWBounceComponent::_on_contact));
    if (PhysicsWorld* world = PhysicsWorld::find_for(body))
        _frame_connection =
            world->physics_frame_done.connect(sigc::mem_fun(*this, &KWBounceComponent::_on_physics_frame_done));
}

void KWBounceComponent::_exit_tree() {
    _contact_connection.disconnect();
    _frame_connection.disconnect();
    _body.reset();
    // Left in place, a waiting bounce could be completed with another body's velocity after the
    // component enters the tree again.
    _pending.reset();
}

void KWBounceComponent::_on_contact(const PhysicsContact& contact) {
    RigidBody2D* body = _body.get();
    if (!body) return;
    PhysicsWorld* world = body->world();
    // Frame 0 also stands for having no world, which is why the tests below treat it as no frame
    // to compare with.
    uint64_t frame = world ? world->frame_count() : 0;
    // A second surface hit in the same frame (a corner) meets the velocity the first one gave.
    bool overridden = frame != 0 && _override_frame == frame;
    Vec2 incoming = overridden ? body->linear_velocity() : contact.velocity;
    double spin = overridden ? body->angular_velocity() : contact.angular_velocity;
    Vec2 n = contact.normal.normalized();
    double impact = -incoming.dot(n);
    if (n == Vec2{} || !(impact > 0)) return;
    // record_bounce applies the same threshold, but by then a soft touch would already have had
    // its velocity replaced.
    if (profile && impact < profile->minimum_impact_speed) return;

    KWBounceSurfaceComponent* surface = _find_surface(contact.collider);
    bool controlled = controlled_response_enabled && profile && (!surface || surface->controlled_response_enabled);
    if (!controlled) {
        // The world's response stands. It is known now, unless the contact was found at the end
        // of the frame: then the next frame solves it.
        if (body->linear_velocity().dot(n) >= 0 || frame == 0)
            record_bounce(incoming, body->linear_velocity(), n);
        else
            _pending = Pending{incoming, n, frame};
        return;
    }
    double restitution_multiplier = surface ? surface->restitution_multiplier : 1.0;
    double friction_multiplier = surface ? surface->friction_multiplier : 1.0;
    double spin_multiplier = surface ? surface->spin_multiplier : 1.0;
    // The count rises only in record_bounce, so the bounce being worked out is number
    // _bounce_count + 1.
    Vec2 outgoing = profile->calculate_rebound_velocity(incoming, n, _bounce_count + 1, restitution_multiplier,
                                                        friction_multiplier);
    // Set ahead of both outcomes, since the slide below changes the body's velocity just as a
    // rebound does.
    _override_frame = frame;
    if (outgoing.dot(n) < profile->minimum_rebound_speed) {
        // Too weak to count: it comes to rest on the surface and slides on.
        Vec2 slide = outgoing - n * outgoing.dot(n);
        // Only the part along the surface is kept; spin stays as it is and no bounce is counted.
        body->set_linear_velocity(slide);
        return;
    }
    // Applied before recording, so listeners find the body already on its rebound.
    body->set_linear_velocity(outgoing);
    body->set_angular_velocity(profile->calculate_rebound_spin(spin, incoming, n, spin_multiplier));
    record_bounce(incoming, outgoing, n);
}

void KWBounceComponent::_on_physics_frame_done(double) {
    RigidBody2D* body = _body.get();
    if (!_pending || !body) return;
    PhysicsWorld* world = body->world();
    // The frame that found the contact can still report itself done here, before the contact is
    // solved, so only a higher count will do.
    if (world && world->frame_count() <= _pending->frame) return;
    // Copied and cleared first, because listeners run inside record_bounce may destroy this
    // component or leave a new contact waiting.
    Pending p = *_pending;
    _pending.reset();
    record_bounce(p.incoming, body->linear_velocity(), p.normal);
}
