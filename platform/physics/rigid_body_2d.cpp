/*
 * Keeps a moving body's settings in its own fields and writes them through to the Box2D body
 * whenever there is one. Setters therefore work before the body exists, and _body_created replays
 * the stored values onto each new body. Forces and impulses are not stored and have no effect
 * without a body. Contacts handed over by the world are tracked in _contacts, from which the
 * entered and exited signals are worked out.
 */
#include "platform/physics/rigid_body_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/box2d_bridge.h"
#include "platform/physics/physics_world.h"

using namespace box2d_bridge;

namespace {
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// Forces and impulses are mass × px on our side and mass × m inside the world.
b2Vec2 to_b2_force(Vec2 f) { return to_b2(f); }
// Angular impulses carry length squared, so they shrink by 100 × 100: an impulse of 20000 on our
// side is 2 inside the world.
constexpr double PX2_PER_M2 = PhysicsWorld::PIXELS_PER_METRE * PhysicsWorld::PIXELS_PER_METRE;
}  // namespace

RigidBody2D::RigidBody2D(std::string name) : PhysicsBody2D(std::move(name)) {}

bool RigidBody2D::set_mass(double mass) {
    if (!std::isfinite(mass) || mass <= 0) return false;
    _mass = mass;
    _apply_mass();
    return true;
}

void RigidBody2D::set_gravity_scale(double scale) {
    if (!std::isfinite(scale)) return;
    _gravity_scale = scale;
    if (b2Body* body = _b2_body()) {
        body->SetGravityScale(static_cast<float>(scale));
        body->SetAwake(true);
    }
}

Vec2 RigidBody2D::felt_gravity() const {
    PhysicsWorld* w = world();
    return w ? w->gravity() * _gravity_scale : Vec2{};
}

Vec2 RigidBody2D::linear_velocity() const {
    b2Body* body = _b2_body();
    // While a body exists it holds the true velocity, and _velocity may be out of date; the field
    // counts only without a body.
    return body ? from_b2(body->GetLinearVelocity()) : _velocity;
}

double RigidBody2D::angular_velocity() const {
    b2Body* body = _b2_body();
    return body ? body->GetAngularVelocity() : _spin;
}

void RigidBody2D::set_linear_velocity(Vec2 velocity) {
    // A frozen body is kinematic, and Box2D moves kinematic bodies by their velocity, so accepting
    // one here would set it drifting.
    if (!finite(velocity) || _frozen) return;
    _velocity = velocity;
    if (b2Body* body = _b2_body()) {
        body->SetLinearVelocity(to_b2(velocity));
        body->SetAwake(true);
    }
}

void RigidBody2D::set_angular_velocity(double spin) {
    if (!std::isfinite(spin) || _frozen) return;
    _spin = spin;
    if (b2Body* body = _b2_body()) {
        body->SetAngularVelocity(static_cast<float>(spin));
        body->SetAwake(true);
    }
}

void RigidBody2D::set_linear_damping(double damping) {
    if (!std::isfinite(damping)) return;
    // Negative damping would speed the body up, so it is raised to zero.
    _linear_damping = std::max(0.0, damping);
    if (b2Body* body = _b2_body()) body->SetLinearDamping(static_cast<float>(_linear_damping));
}

void RigidBody2D::set_angular_damping(double damping) {
    if (!std::isfinite(damping)) return;
    _angular_damping = std::max(0.0, damping);
    if (b2Body* body = _b2_body()) body->SetAngularDamping(static_cast<float>(_angular_damping));
}

void RigidBody2D::apply_central_force(Vec2 force) {
    b2Body* body = _b2_body();
    if (!body || _frozen || !finite(force)) return;
    body->ApplyForceToCenter(to_b2_force(force), true);
}

void RigidBody2D::apply_central_impulse(Vec2 impulse) {
    b2Body* body = _b2_body();
    if (!body || _frozen || !finite(impulse)) return;
    // An impulse of 200 on a body of mass 2 adds 100 px/s. The last argument wakes a sleeping
    // body, which would otherwise ignore the push.
    body->ApplyLinearImpulseToCenter(to_b2_force(impulse), true);
}

void RigidBody2D::apply_impulse(Vec2 impulse, Vec2 offset) {
    b2Body* body = _b2_body();
    if (!body || _frozen || !finite(impulse) || !finite(offset)) return;
    // The offset starts at the centre of mass and is added in world axes, so it does not turn with
    // the body.
    body->ApplyLinearImpulse(to_b2_force(impulse), body->GetWorldCenter() + to_b2(offset), true);
}

void RigidBody2D::apply_torque_impulse(double impulse) {
    b2Body* body = _b2_body();
    if (!body || _frozen || !std::isfinite(impulse)) return;
    body->ApplyAngularImpulse(static_cast<float>(impulse / PX2_PER_M2), true);
}

void RigidBody2D::set_frozen(bool frozen) {
    if (frozen == _frozen) return;
    // Set before _apply_mode, because _mode() answers from this flag.
    _frozen = frozen;
    if (frozen) {
        _velocity = {};
        _spin = 0;
    }
    if (b2Body* body = _b2_body()) {
        if (frozen) {
            body->SetLinearVelocity({0, 0});
            body->SetAngularVelocity(0);
        }
        _apply_mode();
        // Box2D recomputes mass from the shapes when a body's type changes, so our mass goes back
        // on after the mode. While the body is kinematic the call returns early.
        _apply_mass();
        body->SetAwake(true);
    }
}

void RigidBody2D::set_can_sleep(bool can_sleep) {
    _can_sleep = can_sleep;
    if (b2Body* body = _b2_body()) body->SetSleepingAllowed(can_sleep);
}

bool RigidBody2D::is_sleeping() const {
    b2Body* body = _b2_body();
    return body && !body->IsAwake();
}

void RigidBody2D::set_continuous_collision(bool on) {
    _bullet = on;
    if (b2Body* body = _b2_body()) body->SetBullet(on);
}

void RigidBody2D::set_contact_monitor(bool on) {
    if (on == _contact_monitor) return;
    _contact_monitor = on;
    // Forgotten contacts send no body_exited, now or when they really end. Switching monitoring on
    // again does not report contacts that already began.
    if (!on) _contacts.clear();
}

void RigidBody2D::set_max_contacts_reported(int count) { _max_contacts = std::max(0, count); }

// Needs an existing body. The stored motion goes back on too, so a body that left the tree resumes
// with the velocity saved in _exit_tree.
void RigidBody2D::_body_created() {
    b2Body* body = _b2_body();
    body->SetGravityScale(static_cast<float>(_gravity_scale));
    body->SetLinearDamping(static_cast<float>(_linear_damping));
    body->SetAngularDamping(static_cast<float>(_angular_damping));
    body->SetSleepingAllowed(_can_sleep);
    body->SetBullet(_bullet);
    body->SetLinearVelocity(to_b2(_velocity));
    body->SetAngularVelocity(static_cast<float>(_spin));
    _apply_mass();
}

// Box2D recomputes the mass from density when fixtures come or go, which would overwrite the mass
// set here.
void RigidBody2D::_fixtures_changed() { _apply_mass(); }

void RigidBody2D::_apply_mass() {
    b2Body* body = _b2_body();
    if (!body || body->GetType() != b2_dynamicBody) return;
    // The shapes give the mass's spread (at unit density); the mass itself is ours.
    body->ResetMassData();
    b2MassData data;
    body->GetMassData(&data);
    if (data.mass > 0) {
        // Inertia grows in step with mass. A 20 × 20 px rectangle is 0.04 m², so it weighs 0.04 at
        // unit density; for a mass of 1 its inertia is multiplied by 25.
        data.I *= static_cast<float>(_mass / data.mass);
    } else {
        // Without any shape area the mass sits at the body's origin, and zero inertia means that
        // impulses do not turn it.
        data.center.SetZero();
        data.I = 0;
    }
    data.mass = static_cast<float>(_mass);
    body->SetMassData(&data);
}

void RigidBody2D::_contact_began(const PhysicsContact& contact) {
    // The limit counts contacts, not objects. One over the limit is dropped for good, and its end
    // later finds nothing to match.
    if (!_contact_monitor || contact_count() >= _max_contacts) return;
    // Checked before the new entry is added. An object touching with two shapes gives
    // contact_began twice but body_entered once.
    bool first = std::none_of(_contacts.begin(), _contacts.end(),
                              [&](const TrackedContact& t) { return t.collider_key == contact.collider; });
    _contacts.push_back({contact.collider, contact.local_shape, contact.collider_shape, Handle(contact.collider)});
    Handle<RigidBody2D> self(this);
    contact_began.emit(contact);
    if (first && self && contact.collider) body_entered.emit(contact.collider);
}

void RigidBody2D::_contact_ended(const void* collider_key, CollisionObject2D* collider, const void* local_shape_key,
                                 const void* collider_shape_key) {
    // Matched by keys, since the collider may no longer exist. Both shapes must match too, as one
    // object can hold several contacts.
    auto it = std::find_if(_contacts.begin(), _contacts.end(), [&](const TrackedContact& t) {
        return t.collider_key == collider_key && t.local_shape_key == local_shape_key &&
               t.collider_shape_key == collider_shape_key;
    });
    if (it == _contacts.end()) return;
    _contacts.erase(it);
    bool last = std::none_of(_contacts.begin(), _contacts.end(),
                             [&](const TrackedContact& t) { return t.collider_key == collider_key; });
    // With the collider gone there is nothing to pass on, so the entry is removed without a
    // signal.
    if (last && collider) body_exited.emit(collider);
}

void RigidBody2D::_exit_tree() {
    _contacts.clear();
    // Keep the motion for a body that comes back.
    if (b2Body* body = _b2_body()) {
        // Read before the base class handles the exit, while the body can still be asked.
        _velocity = from_b2(body->GetLinearVelocity());
        _spin = body->GetAngularVelocity();
    }
    PhysicsBody2D::_exit_tree();
}
