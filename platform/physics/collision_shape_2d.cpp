/*
 * Links a shape resource to the collision object directly above it. Entering the tree registers
 * with that parent, and leaving or destruction unregisters. Changes to the resource, the disabled
 * flag or the local placement all go through _rebuild, which does nothing without an owner.
 */
#include "platform/physics/collision_shape_2d.h"

#include <cmath>

#include "platform/physics/collision_object_2d.h"

CollisionShape2D::CollisionShape2D() : Node2D("CollisionShape2D") {}

CollisionShape2D::CollisionShape2D(std::shared_ptr<Shape2D> shape, std::string name) : Node2D(std::move(name)) {
    set_shape(std::move(shape));
}

CollisionShape2D::~CollisionShape2D() {
    // Cut first, so the shared resource cannot signal a node being destroyed.
    _shape_connection.disconnect();
    if (_owner) _owner->_remove_shape(this);
}

void CollisionShape2D::set_shape(std::shared_ptr<Shape2D> shape) {
    // The old resource may live on elsewhere; its changes must no longer rebuild this node.
    _shape_connection.disconnect();
    _shape = std::move(shape);
    if (_shape) _shape_connection = _shape->changed.connect(sigc::mem_fun(*this, &CollisionShape2D::_on_shape_changed));
    _rebuild();
}

void CollisionShape2D::set_disabled(bool disabled) {
    if (disabled == _disabled) return;
    _disabled = disabled;
    _rebuild();
}

void CollisionShape2D::_on_shape_changed() { _rebuild(); }

void CollisionShape2D::_rebuild() {
    if (_owner) _owner->_build_fixtures(this);
}

void CollisionShape2D::_enter_tree() {
    Node2D::_enter_tree();
    // Only the direct parent is tried, so a plain node in between leaves _owner null.
    if (auto* object = dynamic_cast<CollisionObject2D*>(parent())) object->_add_shape(this);
}

void CollisionShape2D::_exit_tree() {
    if (_owner) _owner->_remove_shape(this);
}

void CollisionShape2D::_global_transform_changed() {
    // Moving the whole body changes nothing here; only a move relative to the body does.
    if (_owner && (position() != _built_position || rotation() != _built_rotation || scale() != _built_scale))
        _rebuild();
}
