/*
 * Maintains local placement and a lazily computed global transform. Setters call
 * _invalidate_global, which marks the node stale, notifies it and walks down to the 2D nodes
 * below. The next global_transform() call multiplies up through parent_2d().
 */
#include "platform/physics/node_2d.h"

#include <cmath>

Node2D::Node2D() : Node("Node2D") {}
Node2D::Node2D(std::string name) : Node(std::move(name)) {}

void Node2D::set_position(Vec2 position) {
    if (position == _position) return;
    _position = position;
    _invalidate_global();
}

void Node2D::set_rotation(double radians) {
    if (radians == _rotation) return;
    _rotation = radians;
    _invalidate_global();
}

void Node2D::set_scale(Vec2 scale) {
    if (scale == _scale) return;
    _scale = scale;
    _invalidate_global();
}

// Keeps just the origin, angle and scale of t, and notifies even if nothing changed.
void Node2D::set_transform(const Transform2D& t) {
    _position = t.origin();
    _rotation = t.rotation_angle();
    _scale = t.scale();
    _invalidate_global();
}

Node2D* Node2D::parent_2d() const {
    for (Node* p = parent(); p; p = p->parent())
        if (auto* n = dynamic_cast<Node2D*>(p)) return n;
    return nullptr;
}

Transform2D Node2D::_parent_global() const {
    Node2D* p = parent_2d();
    return p ? p->global_transform() : Transform2D{};
}

const Transform2D& Node2D::global_transform() const {
    // Outside a tree nothing tells us when a new parent arrives, so nothing is cached there.
    if (_global_dirty || !is_inside_tree()) {
        _global = _parent_global() * transform();
        // Outside a tree the flag stays set, so each call computes afresh.
        _global_dirty = !is_inside_tree();
    }
    return _global;
}

void Node2D::set_global_position(Vec2 position) {
    set_position(_parent_global().inverse().xform(position));
}

void Node2D::set_global_rotation(double radians) {
    Node2D* p = parent_2d();
    // Angles simply subtract: a parent at 0.5 and a target of 2.0 give a local 1.5.
    set_rotation(p ? radians - p->global_rotation() : radians);
}

// Both values are stored before the single notification, so no listener sees a new position with
// an old angle. Scale is untouched.
void Node2D::_set_global_pose(Vec2 position, double rotation) {
    Node2D* p = parent_2d();
    Vec2 local = p ? p->global_transform().inverse().xform(position) : position;
    double turn = p ? rotation - p->global_rotation() : rotation;
    if (local == _position && turn == _rotation) return;
    _position = local;
    _rotation = turn;
    _invalidate_global();
}

void Node2D::set_global_transform(const Transform2D& t) { set_transform(_parent_global().inverse() * t); }

void Node2D::_enter_tree() {
    // A new parent means a new global transform.
    _invalidate_global();
}

void Node2D::_invalidate_global() {
    // Set before the hook, which may read global_transform() at once. There is no early exit for
    // an already stale node, because the hook must run on every change.
    _global_dirty = true;
    _global_transform_changed();
    for (const auto& child : children()) _invalidate_below(child.get());
}

void Node2D::_invalidate_below(Node* node) {
    if (auto* n = dynamic_cast<Node2D*>(node)) {
        // This call covers the node's own subtree, so the walk ends here; plain nodes are passed
        // through.
        n->_invalidate_global();
        return;
    }
    for (const auto& child : node->children()) _invalidate_below(child.get());
}
