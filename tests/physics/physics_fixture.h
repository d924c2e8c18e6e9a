/*
 * Shared base for the physics tests: it builds the world in the constructor and offers helpers
 * that add bodies and advance time. Automatic stepping is off, so the simulation moves when a test
 * calls frames.
 */
#pragma once
// A scene tree with one physics world at its root, stepped by hand in fixed frames.
#include <memory>

#include <gtest/gtest.h>

#include "platform/physics/circle_shape_2d.h"
#include "platform/physics/collision_shape_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rectangle_shape_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/physics/static_body_2d.h"
#include "platform/scene/scene_tree.h"

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() {
        world = tree.root()->make_child<PhysicsWorld>();
        world->set_auto_step(false);
    }

    // Without a parent the body goes straight under the world. The returned pointer is not an
    // owner; the tree keeps the node.
    template <class Body>
    Body* add_body(Vec2 at, std::shared_ptr<Shape2D> shape, Node* parent = nullptr) {
        auto* body = (parent ? parent : world)->template make_child<Body>();
        body->set_position(at);
        body->template make_child<CollisionShape2D>(std::move(shape));
        return body;
    }
    RigidBody2D* add_ball(Vec2 at, double radius = 10) {
        return add_body<RigidBody2D>(at, std::make_shared<CircleShape2D>(radius));
    }
    StaticBody2D* add_box(Vec2 at, Vec2 size) {
        return add_body<StaticBody2D>(at, std::make_shared<RectangleShape2D>(size));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->run_frame();
    }

    // The tree owns the world, so the pointer below is valid just as long as the tree lives.
    SceneTree tree;
    PhysicsWorld* world = nullptr;
};
