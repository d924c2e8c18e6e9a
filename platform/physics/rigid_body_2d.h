#pragma once
// A body moved by the physics world: gravity, forces, impulses and collisions.
//
// Mass is set directly (the rotational inertia follows from the shapes). A frozen body rests where
// it is, unmoved by anything, until it is unfrozen. With contact monitoring on, the body reports
// each contact that begins, up to `max_contacts_reported` at once.
#include <string>
#include <vector>

#include "platform/physics/physics_body_2d.h"
#include "platform/scene/node.h"

class RigidBody2D : public PhysicsBody2D {
public:
    explicit RigidBody2D(std::string name = "RigidBody2D");
    const char* kind() const override { return "RigidBody2D"; }

    double mass() const { return _mass; }
    // Refuses a mass that is not a positive finite number.
    bool set_mass(double mass);
    double gravity_scale() const { return _gravity_scale; }
    void set_gravity_scale(double scale);
    // The gravity this body feels (px/s²): the world's, times the gravity scale.
    Vec2 felt_gravity() const;

    Vec2 linear_velocity() const override;
    double angular_velocity() const override;
    void set_linear_velocity(Vec2 velocity);
    void set_angular_velocity(double spin);
    double linear_damping() const { return _linear_damping; }
    double angular_damping() const { return _angular_damping; }
    void set_linear_damping(double damping);
    void set_angular_damping(double damping);

    // A force (mass × px/s²) through the centre, for the next physics step only.
    void apply_central_force(Vec2 force);
    // An instant change of momentum (mass × px/s) through the centre.
    void apply_central_impulse(Vec2 impulse);
    // An impulse at an offset (px) from the centre, which also turns the body.
    void apply_impulse(Vec2 impulse, Vec2 offset);
    void apply_torque_impulse(double impulse);

    bool is_frozen() const { return _frozen; }
    void set_frozen(bool frozen);
    bool can_sleep() const { return _can_sleep; }
    void set_can_sleep(bool can_sleep);
    bool is_sleeping() const;
    // Sweeps against other moving bodies too, for very fast small bodies.
    void set_continuous_collision(bool on);

    bool contact_monitor() const { return _contact_monitor; }
    void set_contact_monitor(bool on);
    int max_contacts_reported() const { return _max_contacts; }
    void set_max_contacts_reported(int count);
    int contact_count() const { return static_cast<int>(_contacts.size()); }

    Signal<const PhysicsContact&> contact_began;     // a reported contact began
    Signal<CollisionObject2D*> body_entered;         // first reported contact with that object
    Signal<CollisionObject2D*> body_exited;          // its last reported contact ended

protected:
    Mode _mode() const override { return _frozen ? Mode::Kinematic : Mode::Dynamic; }
    double _density() const override { return 1.0; }
    void _body_created() override;
    void _fixtures_changed() override;
    void _contact_began(const PhysicsContact& contact) override;
    void _contact_ended(const void* collider_key, CollisionObject2D* collider, const void* local_shape_key,
                        const void* collider_shape_key) override;
    void _exit_tree() override;

private:
    void _apply_mass();
    struct TrackedContact {
        const void* collider_key;
        const void* local_shape_key;
        const void* collider_shape_key;
        Handle<CollisionObject2D> collider;
    };

    double _mass = 1.0;
    double _gravity_scale = 1.0;
    double _linear_damping = 0;
    double _angular_damping = 0;
    Vec2 _velocity;
    double _spin = 0;
    bool _frozen = false;
    bool _can_sleep = true;
    bool _bullet = false;
    bool _contact_monitor = false;
    int _max_contacts = 4;
    std::vector<TrackedContact> _contacts;
};
