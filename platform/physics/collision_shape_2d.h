#pragma once
// Gives its parent collision object (a body or an area) a shape, placed by this node's own
// transform. It must be a direct child of that object; elsewhere it collides with nothing.
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/node_2d.h"
#include "platform/physics/shape_2d.h"

class b2Fixture;
class CollisionObject2D;

class CollisionShape2D : public Node2D {
public:
    CollisionShape2D();
    explicit CollisionShape2D(std::shared_ptr<Shape2D> shape, std::string name = "CollisionShape2D");
    ~CollisionShape2D() override;
    const char* kind() const override { return "CollisionShape2D"; }

    const std::shared_ptr<Shape2D>& shape() const { return _shape; }
    void set_shape(std::shared_ptr<Shape2D> shape);
    // A disabled shape takes no part in collisions, overlaps or the body's mass.
    bool is_disabled() const { return _disabled; }
    void set_disabled(bool disabled);

    // The collision object this shape serves, when it is in place under one.
    CollisionObject2D* owner() const { return _owner; }
    // How many physics fixtures stand for this shape now (0 when disabled or degenerate).
    int fixture_count() const { return static_cast<int>(_fixtures.size()); }

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _global_transform_changed() override;

private:
    friend class CollisionObject2D;
    void _on_shape_changed();
    void _rebuild();

    std::shared_ptr<Shape2D> _shape;
    Connection _shape_connection;
    bool _disabled = false;
    CollisionObject2D* _owner = nullptr;
    std::vector<b2Fixture*> _fixtures;
    // The local placement the fixtures were built with.
    Vec2 _built_position;
    double _built_rotation = 0;
    Vec2 _built_scale{1, 1};
};
