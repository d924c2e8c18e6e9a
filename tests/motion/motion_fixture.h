/*
 * Gives the motion tests a ready world: the constructor hangs it under the tree's root, add_ball()
 * and add_box() fill it with bodies, and frames() moves its time on.
 */
#pragma once
// A scene tree with one physics world, stepped by hand in fixed 60 Hz frames.
#include <memory>

#include <gtest/gtest.h>

#include "platform/physics/circle_shape_2d.h"
#include "platform/physics/collision_shape_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rectangle_shape_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/physics/static_body_2d.h"
#include "platform/scene/scene_tree.h"

class MotionFixture : public ::testing::Test, public Trackable {
protected:
    MotionFixture() {
        world = tree.root()->make_child<PhysicsWorld>();
        // Keeps tree.frame() from stepping the physics; a test that wants the tree to drive the
        // world turns this on again.
        world->set_auto_step(false);
    }

    // The returned ball belongs to the world, so the caller must not delete it.
    RigidBody2D* add_ball(Vec2 at, double radius, double mass = 1.0) {
        auto* ball = world->make_child<RigidBody2D>("Ball");
        ball->set_position(at);
        ball->set_mass(mass);
        ball->make_child<CollisionShape2D>(std::make_shared<CircleShape2D>(radius));
        return ball;
    }
    StaticBody2D* add_box(Vec2 at, Vec2 size) {
        auto* box = world->make_child<StaticBody2D>("Box");
        box->set_position(at);
        box->make_child<CollisionShape2D>(std::make_shared<RectangleShape2D>(size));
        return box;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world->run_frame();
    }

    // Owns the world and everything under it.
    SceneTree tree;
    PhysicsWorld* world = nullptr;
};
