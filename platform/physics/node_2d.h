#pragma once
// A node placed in the 2D plane: a position, a rotation (radians, clockwise on screen) and a
// scale relative to the nearest 2D ancestor. Plain nodes between two 2D nodes pass the transform
// through unchanged. The global transform is cached and recomputed only after a change above.
#include <string>

#include "platform/ui/transform2d.h"
#include "platform/scene/node.h"

class Node2D : public Node {
public:
    Node2D();
    explicit Node2D(std::string name);
    const char* kind() const override { return "Node2D"; }

    Vec2 position() const { return _position; }
    double rotation() const { return _rotation; }
    Vec2 scale() const { return _scale; }
    void set_position(Vec2 position);
    void set_rotation(double radians);
    void set_scale(Vec2 scale);
    void translate(Vec2 offset) { set_position(_position + offset); }

    // Scale first, then rotation, then translation.
    Transform2D transform() const {
        return Transform2D::translation(_position) * Transform2D::rotation(_rotation) * Transform2D::scaling(_scale);
    }
    void set_transform(const Transform2D& t);

    const Transform2D& global_transform() const;
    Vec2 global_position() const { return global_transform().origin(); }
    double global_rotation() const { return global_transform().rotation_angle(); }
    void set_global_position(Vec2 position);
    void set_global_rotation(double radians);
    void set_global_transform(const Transform2D& t);

    Vec2 to_global(Vec2 local_point) const { return global_transform().xform(local_point); }
    Vec2 to_local(Vec2 global_point) const { return global_transform().inverse().xform(global_point); }

    // The nearest 2D ancestor, through plain nodes; none at the top.
    Node2D* parent_2d() const;

protected:
    // The global transform of this node changed (its own setters, or an ancestor's).
    virtual void _global_transform_changed() {}
    // Moves and turns the node to a global place in one change.
    void _set_global_pose(Vec2 position, double rotation);
    void _enter_tree() override;

private:
    void _invalidate_global();
    static void _invalidate_below(Node* node);
    Transform2D _parent_global() const;

    Vec2 _position;
    double _rotation = 0;
    Vec2 _scale{1, 1};
    mutable Transform2D _global;
    mutable bool _global_dirty = true;
};
