/*
 * Keeps one Box2D body in step with a node and its collision shapes. Entering the tree finds the
 * world and creates the body; each attached shape is then turned into pixel geometry by
 * geometry_of and into fixtures by _build_fixtures. Node moves are pushed to the body through
 * _global_transform_changed, and simulated moves come back through _sync_from_physics, with
 * _syncing keeping the two from echoing each other. The fixture pointers stored in each shape are
 * valid only while the body lives, so every path that destroys fixtures also clears those lists.
 */
#include "platform/physics/collision_object_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/box2d_bridge.h"
#include "platform/physics/circle_shape_2d.h"
#include "platform/physics/collision_shape_2d.h"
#include "platform/physics/convex_polygon_shape_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rectangle_shape_2d.h"

using namespace box2d_bridge;

namespace {

b2BodyType body_type(CollisionObject2D::Mode mode) {
    switch (mode) {
        case CollisionObject2D::Mode::Static: return b2_staticBody;
        case CollisionObject2D::Mode::Kinematic: return b2_kinematicBody;
        case CollisionObject2D::Mode::Dynamic: return b2_dynamicBody;
    }
    return b2_staticBody;
}

// The polygons (in the body's frame, px) or the circle that stand for one shape.
struct Geometry {
    std::vector<std::vector<Vec2>> polygons;
    bool circle = false;
    Vec2 centre;
    double radius = 0;
};

// Applies to_body before any size check, so the limits hold for the scaled result in body pixels.
// A degenerate shape leaves both polygons and circle unset, and the caller then makes no fixture.
Geometry geometry_of(const Shape2D& shape, const Transform2D& to_body) {
    Geometry g;
    switch (shape.kind()) {
        case Shape2D::Kind::Rectangle: {
            Vec2 half = static_cast<const RectangleShape2D&>(shape).size() * 0.5;
            // A negative size describes the same rectangle. A size of 40 by 20 gives corners at
            // ±20, ±10 before the transform.
            half = {std::abs(half.x), std::abs(half.y)};
            auto hull = convex_hull({to_body.xform({-half.x, -half.y}), to_body.xform({half.x, -half.y}),
                                     to_body.xform({half.x, half.y}), to_body.xform({-half.x, half.y})});
            if (!hull.empty()) g.polygons.push_back(std::move(hull));
            break;
        }
        case Shape2D::Kind::Circle: {
            double r = static_cast<const CircleShape2D&>(shape).radius();
            Vec2 s = to_body.scale();
            // A Box2D circle cannot become an ellipse, so the larger axis wins: radius 10 under
            // scale (1, 3) becomes 30.
            r *= std::max(std::abs(s.x), std::abs(s.y));
            if (std::isfinite(r) && r >= 0.5) {
                g.circle = true;
                g.centre = to_body.origin();
                g.radius = r;
            }
            break;
        }
        case Shape2D::Kind::ConvexPolygon: {
            std::vector<Vec2> pts;
            for (Vec2 p : static_cast<const ConvexPolygonShape2D&>(shape).points()) pts.push_back(to_body.xform(p));
            // Taking the hull after the transform also restores the winding when the scale mirrors
            // the points.
            g.polygons = convex_pieces(convex_hull(pts));
            break;
        }
    }
    return g;
}

}  // namespace

CollisionObject2D::CollisionObject2D(std::string name) : Node2D(std::move(name)) {}

// Shapes may outlive this object, so each is detached first; with _owner null their destructors do
// not call back into _remove_shape.
CollisionObject2D::~CollisionObject2D() {
    for (CollisionShape2D* shape : _shapes) {
        shape->_fixtures.clear();
        shape->_owner = nullptr;
    }
    _shapes.clear();
    _destroy_body();
}

void CollisionObject2D::set_collision_layer(uint32_t layer) {
    if (layer == _layer) return;
    _layer = layer;
    // The fixture definition carries no layer bits. Replacing the fixtures drops their current
    // contacts, so pairs are found again under the new layers.
    _rebuild_all_shapes();
}

void CollisionObject2D::set_collision_mask(uint32_t mask) {
    if (mask == _mask) return;
    _mask = mask;
    _rebuild_all_shapes();
}

// The base call comes first because it marks the cached global transform stale, and _create_body
// reads that transform. Its change notice does nothing here, as there is no body yet.
void CollisionObject2D::_enter_tree() {
    Node2D::_enter_tree();
    _world = PhysicsWorld::find_for(parent());
    if (_world) _create_body();
}

void CollisionObject2D::_exit_tree() { _destroy_body(); }

// Does nothing if a body exists or there is no world. Shapes attached before this point get their
// fixtures in the final loop; later ones get them from _add_shape.
void CollisionObject2D::_create_body() {
    if (_body || !_world || !_world->_b2()) return;
    const Transform2D& t = global_transform();
    b2BodyDef def;
    def.type = body_type(_mode());
    def.position = to_b2(t.origin());
    def.angle = static_cast<float>(t.rotation_angle());
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    _body = _world->_b2()->CreateBody(&def);
    // Must be set before any fixture is built, as _build_fixtures bakes this scale in.
    _built_scale = t.scale();
    _world->_register(this);
    // Runs while the body still has no fixtures; each shape built below then reports through
    // _fixtures_changed.
    _body_created();
    for (CollisionShape2D* shape : _shapes) _build_fixtures(shape);
}

void CollisionObject2D::_destroy_body() {
    if (!_body) return;
    for (CollisionShape2D* shape : _shapes) shape->_fixtures.clear();
    b2Body* body = _body;
    // Cleared before the calls below, so anything they reach finds no body. DestroyBody frees the
    // fixtures itself, which is why the lists are only emptied.
    _body = nullptr;
    if (_world) {
        _world->_unregister(this);
        if (_world->_b2()) _world->_b2()->DestroyBody(body);
    }
    _world = nullptr;
}

void CollisionObject2D::_add_shape(CollisionShape2D* shape) {
    if (shape->_owner == this) return;
    shape->_owner = this;
    _shapes.push_back(shape);
    _build_fixtures(shape);
}

// A shape not in the list is ignored, so a second removal does no harm. Fixtures go while the
// shape is still listed, and _fixtures_changed runs once it is fully detached.
void CollisionObject2D::_remove_shape(CollisionShape2D* shape) {
    auto it = std::find(_shapes.begin(), _shapes.end(), shape);
    if (it == _shapes.end()) return;
    _destroy_fixtures(shape);
    _shapes.erase(it);
    shape->_owner = nullptr;
    _fixtures_changed();
}

void CollisionObject2D::_destroy_fixtures(CollisionShape2D* shape) {
    if (_body)
        for (b2Fixture* f : shape->_fixtures) _body->DestroyFixture(f);
    shape->_fixtures.clear();
}

// Serves first builds and rebuilds alike, since old fixtures are destroyed first. The placement is
// recorded even without a body, giving the shape's move check something to compare with.
void CollisionObject2D::_build_fixtures(CollisionShape2D* shape) {
    _destroy_fixtures(shape);
    shape->_built_position = shape->position();
    shape->_built_rotation = shape->rotation();
    shape->_built_scale = shape->scale();
    if (!_body) return;
    if (!shape->is_disabled() && shape->shape()) {
        // The body's own scale is baked into its fixtures: Box2D bodies have none.
        Transform2D to_body = Transform2D::scaling(_built_scale) * shape->transform();
        Geometry g = geometry_of(*shape->shape(), to_body);
        PhysicsMaterial m = _material();
        b2FixtureDef def;
        def.density = static_cast<float>(_density());
        def.friction = static_cast<float>(std::max(0.0, m.friction));
        def.restitution = static_cast<float>(std::clamp(m.bounce, 0.0, 1.0));
        // The threshold is a speed, but px/s to m/s uses the same factor as px to metres.
        def.restitutionThreshold = to_b2_length(std::max(0.0, m.bounce_threshold));
        def.isSensor = _is_sensor();
        // Leads from a Box2D fixture back to its shape node.
        def.userData.pointer = reinterpret_cast<uintptr_t>(shape);
        if (g.circle) {
            b2CircleShape circle;
            circle.m_p = to_b2(g.centre);
            circle.m_radius = to_b2_length(g.radius);
            def.shape = &circle;
            // CreateFixture clones the shape, so a local one is enough.
            shape->_fixtures.push_back(_body->CreateFixture(&def));
        }
        for (const auto& polygon : g.polygons) {
            // The array cannot overflow: a rectangle has at most four corners, and convex_pieces
            // keeps to this limit.
            b2Vec2 corners[b2_maxPolygonVertices];
            int n = 0;
            for (Vec2 p : polygon) corners[n++] = to_b2(p);
            b2PolygonShape poly;
            poly.Set(corners, n);
            def.shape = &poly;
            shape->_fixtures.push_back(_body->CreateFixture(&def));
        }
    }
    // Runs after the fixtures exist because the query uses their bounding boxes.
    if (_is_sensor() && !shape->_fixtures.empty()) _wake_covered_bodies();
    _fixtures_changed();
}

// Tests bounding boxes, not exact outlines, so a body close by may wake as well. Only sleeping
// dynamic bodies are touched.
void CollisionObject2D::_wake_covered_bodies() {
    if (!_body || !_world || !_world->_b2()) return;
    struct Waker : b2QueryCallback {
        bool ReportFixture(b2Fixture* fixture) override {
            b2Body* b = fixture->GetBody();
            if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
            // Returning true keeps the query going; false would stop at the first fixture.
            return true;
        }
    } waker;
    for (CollisionShape2D* shape : _shapes)
        for (b2Fixture* f : shape->_fixtures)
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) _world->_b2()->QueryAABB(&waker, f->GetAABB(i));
}

void CollisionObject2D::_rebuild_all_shapes() {
    for (CollisionShape2D* shape : _shapes) _build_fixtures(shape);
}

// Writes the surface values into the existing fixtures, so contacts survive, unlike in a rebuild.
// The limits must match those in _build_fixtures.
void CollisionObject2D::_refresh_materials() {
    PhysicsMaterial m = _material();
    for (CollisionShape2D* shape : _shapes)
        for (b2Fixture* f : shape->_fixtures) {
            f->SetFriction(static_cast<float>(std::max(0.0, m.friction)));
            f->SetRestitution(static_cast<float>(std::clamp(m.bounce, 0.0, 1.0)));
            f->SetRestitutionThreshold(to_b2_length(std::max(0.0, m.bounce_threshold)));
        }
}

// With no body there is nothing to change, because _create_body asks _mode() afresh.
void CollisionObject2D::_apply_mode() {
    if (!_body) return;
    b2BodyType type = body_type(_mode());
    if (_body->GetType() != type) _body->SetType(type);
}

void CollisionObject2D::_global_transform_changed() {
    if (!_body || _syncing) return;
    const Transform2D& t = global_transform();
    _body->SetTransform(to_b2(t.origin()), static_cast<float>(t.rotation_angle()));
    // SetTransform alone does not wake a sleeping body.
    _body->SetAwake(true);
    if (_is_sensor()) _wake_covered_bodies();
    Vec2 s = t.scale();
    // A scale read back from a matrix carries rounding noise, so an exact comparison could rebuild
    // on a plain turn. Going from (1, 1) to (2, 1) does rebuild, as the scale is baked into the
    // fixtures.
    if (std::abs(s.x - _built_scale.x) > 1e-9 || std::abs(s.y - _built_scale.y) > 1e-9) {
        _built_scale = s;
        _rebuild_all_shapes();
    }
}

void CollisionObject2D::_sync_from_physics() {
    if (!_body) return;
    // The pose change calls _global_transform_changed before it returns; the flag makes that call
    // leave the body alone.
    _syncing = true;
    _set_global_pose(from_b2(_body->GetPosition()), _body->GetAngle());
    _syncing = false;
}
