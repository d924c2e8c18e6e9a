/*
 * Checks how Node2D composes its local transform, carries it through its ancestors and turns
 * global values back into local ones. Quarter turns and whole numbers keep the expected points
 * easy to work out by hand.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "platform/physics/node_2d.h"
#include "platform/scene/scene_tree.h"

namespace {

constexpr double PI = std::numbers::pi;

// The tolerance absorbs the rounding of a quarter turn, whose cosine is not exactly zero in
// doubles.
void expect_near(Vec2 a, Vec2 b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

TEST(Node2D, LocalTransformScalesThenTurnsThenMoves) {
    Node2D n;
    n.set_position({10, 20});
    n.set_rotation(PI / 2);
    n.set_scale({2, 3});
    Transform2D t = n.transform();
    // A quarter turn is clockwise on screen: +x goes to +y.
    expect_near(t.xform({1, 0}), {10, 22});
    expect_near(t.xform({0, 1}), {7, 20});
    Node2D back;
    back.set_transform(t);
    expect_near(back.position(), {10, 20});
    EXPECT_NEAR(back.rotation(), PI / 2, 1e-12);
    expect_near(back.scale(), {2, 3});
}

TEST(Node2D, GlobalTransformFollowsAncestorsThroughPlainNodes) {
    SceneTree tree;
    auto* top = tree.root()->make_child<Node2D>("Top");
    auto* plain = top->make_child<Node>("Plain");
    auto* leaf = plain->make_child<Node2D>("Leaf");
    top->set_position({100, 50});
    top->set_rotation(PI / 2);
    leaf->set_position({10, 0});
    // Reading the global place here, before top changes, gives a stale cached value the chance to
    // show up in the next checks.
    expect_near(leaf->global_position(), {100, 60});

    // The cache follows a later change above.
    top->set_position({0, 0});
    expect_near(leaf->global_position(), {0, 10});
    top->set_scale({2, 2});
    expect_near(leaf->global_position(), {0, 20});
    EXPECT_NEAR(leaf->global_rotation(), PI / 2, 1e-12);

    // Setting a global place works through the parent's turn and scale.
    leaf->set_global_position({40, 40});
    expect_near(leaf->global_position(), {40, 40});
    // Top turns (x, y) into (-y, x) and doubles it, so (20, -20) lands on (40, 40).
    expect_near(leaf->position(), {20, -20});
    leaf->set_global_rotation(0);
    EXPECT_NEAR(leaf->global_rotation(), 0, 1e-12);
    expect_near(leaf->to_local(leaf->to_global({3, 4})), {3, 4});
}

TEST(Node2D, ReparentedNodeTakesItsNewParentsTransform) {
    SceneTree tree;
    auto* a = tree.root()->make_child<Node2D>("A");
    auto* b = tree.root()->make_child<Node2D>("B");
    a->set_position({10, 0});
    b->set_position({0, 500});
    auto* leaf = a->make_child<Node2D>("Leaf");
    expect_near(leaf->global_position(), {10, 0});
    // Ownership passes through the unique_ptr, so the raw leaf pointer stays valid during the
    // move.
    auto owned = a->remove_child(leaf);
    b->add_child(std::move(owned));
    expect_near(leaf->global_position(), {0, 500});
}

}  // namespace
