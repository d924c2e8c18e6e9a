/*
 * Checks how collision shapes become physics fixtures and what bodies then do in a simulated
 * world. The fixture class supplies that world: a test adds bodies, changes a shape or body, runs
 * some frames and reads positions, velocities or fixture counts. Lengths are pixels and y grows
 * downward, so a ball at rest sits at the floor's top minus its radius.
 */
#include <cmath>
#include <numbers>

#include "platform/physics/convex_polygon_shape_2d.h"
#include "tests/physics/physics_fixture.h"

namespace {

// Spaces the corners at equal steps of the parameter, starting at (a, 0). The start is not
// repeated at the end, so 8 corners give t = 0, 45, ... 315 degrees.
std::vector<Vec2> ellipse(double a, double b, int corners) {
    std::vector<Vec2> pts;
    for (int i = 0; i < corners; ++i) {
        double t = 2 * std::numbers::pi * i / corners;
        pts.push_back({a * std::cos(t), b * std::sin(t)});
    }
    return pts;
}

TEST_F(PhysicsFixture, DegenerateShapesTakeNoPartInsteadOfFailing) {
    struct Case {
        const char* what;
        std::shared_ptr<Shape2D> shape;
        int fixtures;
    };
    // A shape without area gets 0 fixtures. The 32 corners fan out into 30 triangles; a piece of
    // eight corners covers six of them, hence 5 fixtures.
    const Case cases[] = {
        {"square", std::make_shared<RectangleShape2D>(Vec2{20, 20}), 1},
        {"negative sizes count as their size", std::make_shared<RectangleShape2D>(Vec2{-20, -10}), 1},
        {"zero-width rectangle", std::make_shared<RectangleShape2D>(Vec2{0, 20}), 0},
        {"zero circle", std::make_shared<CircleShape2D>(0), 0},
        {"collinear points", std::make_shared<ConvexPolygonShape2D>(std::vector<Vec2>{{0, 0}, {10, 0}, {20, 0}}), 0},
        {"repeated points", std::make_shared<ConvexPolygonShape2D>(std::vector<Vec2>{{0, 0}, {0, 0}, {0.1, 0.1}}), 0},
        {"non-finite points", std::make_shared<ConvexPolygonShape2D>(std::vector<Vec2>{{NAN, 0}, {10, 0}, {0, 10}}), 0},
        {"triangle", std::make_shared<ConvexPolygonShape2D>(std::vector<Vec2>{{0, 0}, {10, 0}, {0, 10}}), 1},
        {"eight corners", std::make_shared<ConvexPolygonShape2D>(ellipse(50, 30, 8)), 1},
        {"many corners split into fans", std::make_shared<ConvexPolygonShape2D>(ellipse(50, 30, 32)), 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StaticBody2D* body = add_body<StaticBody2D>({0, 0}, c.shape);
        EXPECT_EQ(body->shapes().front()->fixture_count(), c.fixtures);
    }
    // The bodies added above are still in the world, so these frames also step the ones without
    // fixtures.
    frames(2);
}

TEST_F(PhysicsFixture, ShapeChangesRebuildTheBody) {
    auto rect = std::make_shared<RectangleShape2D>(Vec2{400, 20});
    StaticBody2D* floor = add_body<StaticBody2D>({0, 100}, rect);
    CollisionShape2D* shape = floor->shapes().front();
    RigidBody2D* ball = add_ball({0, 0});
    shape->set_disabled(true);
    // Read before any frame runs: the fixtures must be gone as soon as the setter returns.
    EXPECT_EQ(shape->fixture_count(), 0);
    frames(30);
    EXPECT_GT(ball->global_position().y, 100);  // nothing to stop it
    shape->set_disabled(false);
    EXPECT_EQ(shape->fixture_count(), 1);
    // A wider floor further down catches it; the shared shape resource announces its change.
    rect->set_size({400, 400});
    shape->set_position({0, 300});
    frames(60);
    // Body at 100, shape offset 300, half the height 200: the top is at 200, and a ball of radius
    // 10 rests at 190.
    EXPECT_NEAR(ball->global_position().y, 100 + 300 - 200 - 10, 1.5);
    // Taking the shape away leaves the body with none.
    shape->set_shape(nullptr);
    EXPECT_EQ(shape->fixture_count(), 0);
}

TEST_F(PhysicsFixture, TheBodysScaleIsBakedIntoItsShapes) {
    StaticBody2D* floor = add_box({0, 100}, {400, 20});
    floor->set_scale({1, 5});  // 100 px thick: its top is at 50
    RigidBody2D* ball = add_ball({0, 0});
    frames(60);
    // The top at 50 less the radius 10. With the scale ignored the top would be at 90 and the ball
    // at 80.
    EXPECT_NEAR(ball->global_position().y, 40, 1.5);
}

TEST_F(PhysicsFixture, RotationInertiaComesFromTheShapes) {
    // Without gravity the impulses alone move the balls. Their radii add up to 50 and they start
    // 100 apart, so they don't touch.
    world->set_gravity({0, 0});
    RigidBody2D* small = add_ball({0, 0}, 10);
    RigidBody2D* large = add_ball({100, 0}, 40);
    small->apply_torque_impulse(100);
    large->apply_torque_impulse(100);
    // Same mass, sixteen times the inertia.
    EXPECT_NEAR(small->angular_velocity() / large->angular_velocity(), 16, 0.01);
}

}  // namespace
