#pragma once
// A region of the physics world that reports solid bodies entering and leaving it. It collides
// with nothing. A body counts once however many of its shapes overlap; a body made already
// inside is reported on the next physics step. Only bodies the world moves (rigid bodies, not
// frozen ones) are reported.
#include <string>
#include <vector>

#include "platform/physics/collision_object_2d.h"
#include "platform/scene/node.h"

class PhysicsBody2D;

class Area2D : public CollisionObject2D {
public:
    explicit Area2D(std::string name = "Area2D");
    const char* kind() const override { return "Area2D"; }

    // While off, nothing is reported and nothing counts as inside.
    bool is_monitoring() const { return _monitoring; }
    void set_monitoring(bool on);
    std::vector<PhysicsBody2D*> overlapping_bodies() const;
    bool overlaps_body(const PhysicsBody2D* body) const;

    Signal<PhysicsBody2D*> body_entered;
    Signal<PhysicsBody2D*> body_exited;

protected:
    Mode _mode() const override { return Mode::Static; }
    bool _is_sensor() const override { return true; }
    void _contact_began(const PhysicsContact& contact) override;
    void _contact_ended(const void* collider_key, CollisionObject2D* collider, const void* local_shape_key,
                        const void* collider_shape_key) override;
    void _exit_tree() override;

private:
    struct Overlap {
        const void* key;
        Handle<PhysicsBody2D> body;
        int count;
    };
    std::vector<Overlap> _overlaps;
    bool _monitoring = true;
};
