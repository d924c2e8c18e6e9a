#pragma once
// The base of everything that takes part in the physics world: bodies and areas. While in a tree
// below a PhysicsWorld it stands for one body of that world, built from its CollisionShape2D
// children; elsewhere it is an ordinary 2D node.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/physics/node_2d.h"
#include "platform/physics/physics_contact.h"
#include "platform/physics/physics_material.h"

class b2Body;
class CollisionShape2D;
class PhysicsWorld;

class CollisionObject2D : public Node2D {
public:
    enum class Mode { Static, Kinematic, Dynamic };

    ~CollisionObject2D() override;
    const char* kind() const override { return "CollisionObject2D"; }

    // Thirty-two layers: two objects meet when either one's mask holds a layer of the other.
    uint32_t collision_layer() const { return _layer; }
    uint32_t collision_mask() const { return _mask; }
    void set_collision_layer(uint32_t layer);
    void set_collision_mask(uint32_t mask);

    // The world this object is part of; none outside one.
    PhysicsWorld* world() const { return _world; }
    bool is_in_physics() const { return _body != nullptr; }
    // The shapes in place under this object.
    const std::vector<CollisionShape2D*>& shapes() const { return _shapes; }

protected:
    explicit CollisionObject2D(std::string name);

    virtual Mode _mode() const = 0;
    virtual bool _is_sensor() const { return false; }
    virtual PhysicsMaterial _material() const { return {}; }
    virtual double _density() const { return 0.0; }
    // The body was made (set its velocities, mass, flags here) or lost its last fixture change.
    virtual void _body_created() {}
    virtual void _fixtures_changed() {}
    // Contacts, dispatched by the world after each physics step, never during it.
    virtual void _contact_began(const PhysicsContact&) {}
    virtual void _contact_ended(const void* /*collider_key*/, CollisionObject2D* /*collider_or_null*/,
                                const void* /*local_shape_key*/, const void* /*collider_shape_key*/) {}

    void _enter_tree() override;
    void _exit_tree() override;
    void _global_transform_changed() override;

    b2Body* _b2_body() const { return _body; }
    // Rebuilds every shape's fixtures (after a change of material, layers or scale).
    void _rebuild_all_shapes();
    void _refresh_materials();
    // Changes the body's kind in the world (a frozen rigid body turns kinematic).
    void _apply_mode();

private:
    friend class CollisionShape2D;
    friend class PhysicsWorld;

    void _add_shape(CollisionShape2D* shape);
    void _remove_shape(CollisionShape2D* shape);
    void _build_fixtures(CollisionShape2D* shape);
    void _destroy_fixtures(CollisionShape2D* shape);
    void _create_body();
    void _destroy_body();
    // The world moved the body: the node follows without moving the body back.
    void _sync_from_physics();
    // Sleeping bodies take no new contacts: an area that appears or moves wakes those it covers.
    void _wake_covered_bodies();

    PhysicsWorld* _world = nullptr;
    b2Body* _body = nullptr;
    std::vector<CollisionShape2D*> _shapes;
    uint32_t _layer = 1;
    uint32_t _mask = 1;
    Vec2 _built_scale{1, 1};
    bool _syncing = false;
};
