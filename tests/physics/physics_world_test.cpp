/*
 * Checks the world's stepping and how rigid bodies respond to gravity, impulses, forces, freezing
 * and changes in the node tree. Most tests use the fixture's world and call frames, then compare
 * positions in pixels and speeds in pixels per second with values worked out by hand. Gravity is
 * 980 by default, and tests that need exact straight motion set it to zero first.
 */
#include <cmath>

#include "tests/physics/physics_fixture.h"

namespace {

TEST_F(PhysicsFixture, FallsUnderGravityInFixedFrames) {
    RigidBody2D* ball = add_ball({0, 0});
    frames(60);
    // Box2D integrates semi-implicitly: after n frames y = g dt² n(n+1)/2.
    double dt = 1.0 / 60;
    // This gives 498.2 px. The continuous formula g t² / 2 would give 490, which the tolerance of
    // 0.5 rules out.
    EXPECT_NEAR(ball->global_position().y, 980 * dt * dt * 60 * 61 / 2, 0.5);
    EXPECT_NEAR(ball->linear_velocity().y, 980, 0.5);
    EXPECT_NEAR(ball->global_position().x, 0, 1e-6);
    EXPECT_EQ(world->frame_count(), 60u);
}

TEST_F(PhysicsFixture, GravityScaleAndWorldGravityApply) {
    RigidBody2D* floating = add_ball({0, 0});
    floating->set_gravity_scale(0);
    RigidBody2D* half = add_ball({100, 0});
    half->set_gravity_scale(0.5);
    EXPECT_EQ(half->felt_gravity(), Vec2(0, 490));
    frames(30);
    EXPECT_NEAR(floating->global_position().y, 0, 1e-6);
    // Half of 980 over half a second is 245 px/s.
    EXPECT_NEAR(half->linear_velocity().y, 245, 0.5);
    world->set_gravity({0, 0});
    Vec2 v = half->linear_velocity();
    frames(10);
    // Without gravity the body keeps the speed it had gained; it neither stops nor speeds up.
    EXPECT_NEAR(half->linear_velocity().y, v.y, 1e-3);
}

TEST_F(PhysicsFixture, FastBodiesAreNotCappedAtOneUnitPerPixel) {
    world->set_gravity({0, 0});
    RigidBody2D* ball = add_ball({0, 0});
    ball->set_linear_velocity({6000, 0});
    frames(6);
    // 6000 px/s is 100 px a frame, so six frames cover 600 px. A lower speed cap would show as a
    // shorter distance.
    EXPECT_NEAR(ball->global_position().x, 600, 1.0);
    EXPECT_NEAR(world->max_speed(), 12000, 1e-9);
}

TEST_F(PhysicsFixture, MassImpulsesAndForces) {
    world->set_gravity({0, 0});
    RigidBody2D* ball = add_ball({0, 0}, 16);
    // Zero, negative and NaN masses are refused through the return value.
    EXPECT_FALSE(ball->set_mass(0));
    EXPECT_FALSE(ball->set_mass(-1));
    EXPECT_FALSE(ball->set_mass(NAN));
    ASSERT_TRUE(ball->set_mass(0.42));
    ball->apply_central_impulse({42, 0});
    // An impulse changes the speed at once, with no frame needed: 42 / 0.42 = 100 px/s.
    EXPECT_NEAR(ball->linear_velocity().x, 100, 1e-3);
    // A force lasts one physics frame: F dt / m of speed, then no more.
    ball->apply_central_force({0, 42});
    frames(1);
    EXPECT_NEAR(ball->linear_velocity().y, 100.0 / 60, 1e-3);
    frames(1);
    EXPECT_NEAR(ball->linear_velocity().y, 100.0 / 60, 1e-3);
    // An off-centre impulse turns the body; clockwise on screen is positive.
    ball->apply_impulse({0, 1}, {16, 0});
    EXPECT_GT(ball->angular_velocity(), 0);
}

TEST_F(PhysicsFixture, StepOwesWholeFramesAndDropsAStall) {
    add_ball({0, 0});
    // Half a frame is owed but not run; the second half completes it, so the next call runs one.
    EXPECT_EQ(world->step(1.0 / 120), 0);
    EXPECT_EQ(world->step(1.0 / 120), 1);
    EXPECT_EQ(world->step(1.0 / 30), 2);
    // Five seconds would be 300 frames, so the cap applies and the rest is dropped.
    EXPECT_EQ(world->step(5.0), PhysicsWorld::MAX_FRAMES_PER_STEP);
    // The stall is not owed afterwards.
    EXPECT_LE(world->step(1.0 / 60), 2);
    EXPECT_EQ(world->step(-1), 0);
    EXPECT_EQ(world->step(NAN), 0);
    int total = 0;
    // This also shows that the negative and NaN steps left the stored remainder usable. One frame
    // either way allows for rounding in the sum.
    for (int i = 0; i < 600; ++i) total += world->step(1.0 / 60);
    EXPECT_NEAR(total, 600, 1);
}

TEST_F(PhysicsFixture, TheTreeWideStopHaltsTheWorld) {
    // The fixture turns automatic stepping off; here the tree's own frame has to drive the world.
    world->set_auto_step(true);
    RigidBody2D* ball = add_ball({0, 0});
    tree.frame(1.0 / 60);
    EXPECT_EQ(world->frame_count(), 1u);
    tree.set_paused(true);
    double y = ball->global_position().y;
    for (int i = 0; i < 10; ++i) tree.frame(1.0 / 60);
    EXPECT_EQ(world->frame_count(), 1u);
    EXPECT_EQ(ball->global_position().y, y);
    tree.set_paused(false);
    tree.frame(1.0 / 60);
    // Just one frame follows the pause, so the ten paused frames are not caught up.
    EXPECT_EQ(world->frame_count(), 2u);
}

TEST_F(PhysicsFixture, FrozenBodiesRestUntilThawed) {
    RigidBody2D* ball = add_ball({0, 0});
    ball->set_frozen(true);
    ball->apply_central_impulse({0, -500});
    ball->set_linear_velocity({100, 0});
    frames(30);
    EXPECT_EQ(ball->global_position(), Vec2(0, 0));
    ball->set_frozen(false);
    ball->apply_central_impulse({0, -500});  // mass 1: 500 px/s up
    // Exactly -500 shows that the impulse and the velocity given while frozen were not saved up; a
    // kept impulse would make it -1000.
    EXPECT_NEAR(ball->linear_velocity().y, -500, 1e-3);
    frames(10);
    EXPECT_LT(ball->global_position().y, -50);
}

TEST_F(PhysicsFixture, MovingTheNodeMovesTheBody) {
    world->set_gravity({0, 0});
    auto* holder = world->make_child<Node2D>("Holder");
    auto* ball = add_body<RigidBody2D>({0, 0}, std::make_shared<CircleShape2D>(10), holder);
    ball->set_linear_velocity({60, 0});
    frames(1);
    EXPECT_NEAR(ball->global_position().x, 1, 1e-4);
    holder->set_position({500, 500});
    // The new place is read before any frame runs: 500 from the holder plus the 1 px already
    // travelled.
    EXPECT_NEAR(ball->global_position().x, 501, 1e-4);
    frames(1);
    // The body moved on from its new place, and the node follows it under its parent.
    EXPECT_NEAR(ball->global_position().x, 502, 1e-3);
    EXPECT_NEAR(ball->global_position().y, 500, 1e-3);
    // The local position holds the body's own travel, two frames of 1 px, without the holder's
    // 500.
    EXPECT_NEAR(ball->position().x, 2, 1e-3);
}

TEST_F(PhysicsFixture, BodiesOutsideAWorldStayOrdinaryNodes) {
    auto* loose = tree.root()->make_child<RigidBody2D>();
    loose->make_child<CollisionShape2D>(std::make_shared<CircleShape2D>(5));
    EXPECT_FALSE(loose->is_in_physics());
    EXPECT_EQ(loose->world(), nullptr);
    loose->apply_central_impulse({1, 1});  // harmless
    EXPECT_EQ(loose->linear_velocity(), Vec2());
    RigidBody2D* ball = add_ball({0, 0});
    EXPECT_TRUE(ball->is_in_physics());
    EXPECT_EQ(ball->world(), world);
    // The search starts at a shape, two levels below the world.
    EXPECT_EQ(PhysicsWorld::find_for(ball->shapes().front()), world);
}

TEST_F(PhysicsFixture, BodiesLeaveAndRejoinTheWorldWithTheirMotion) {
    world->set_gravity({0, 0});
    RigidBody2D* ball = add_ball({0, 0});
    ball->set_linear_velocity({120, 0});
    frames(1);
    // The returned pointer keeps the ball alive while it is outside the world; dropping it would
    // free the ball.
    auto owned = world->remove_child(ball);
    EXPECT_FALSE(ball->is_in_physics());
    world->add_child(std::move(owned));
    EXPECT_TRUE(ball->is_in_physics());
    EXPECT_NEAR(ball->linear_velocity().x, 120, 1e-3);
    EXPECT_EQ(ball->shapes().size(), 1u);
    // Rejoining must build the shape's fixture once, neither losing it nor adding a second.
    EXPECT_EQ(ball->shapes().front()->fixture_count(), 1);
}

TEST(PhysicsWorld, TearsDownWithBodiesInside) {
    // The tree going away with bodies, areas and contacts alive must be clean (ASan watches).
    auto tree = std::make_unique<SceneTree>();
    // The test owns its tree instead of using the fixture, so that it can destroy it at a chosen
    // moment.
    auto* world = tree->root()->make_child<PhysicsWorld>();
    world->set_auto_step(false);
    auto* floor = world->make_child<StaticBody2D>();
    floor->make_child<CollisionShape2D>(std::make_shared<RectangleShape2D>(Vec2{400, 20}));
    floor->set_position({0, 30});
    auto* ball = world->make_child<RigidBody2D>();
    ball->make_child<CollisionShape2D>(std::make_shared<CircleShape2D>(10));
    ball->set_contact_monitor(true);
    for (int i = 0; i < 30; ++i) world->run_frame();
    // The ball falls 10 px to the floor's top at y = 20 well within 30 frames. This confirms that
    // a contact is live when the tree is destroyed.
    EXPECT_EQ(ball->contact_count(), 1);
    tree.reset();
}

}  // namespace
