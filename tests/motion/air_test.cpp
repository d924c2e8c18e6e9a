#include <cmath>

#include "addons/keelwork/modules/motion/kw_air_component.h"
#include "addons/keelwork/modules/motion/kw_air_profile.h"
#include "tests/motion/motion_fixture.h"

namespace {

KWAirProfile with_area(double drag_area) {
    KWAirProfile p;
    p.drag_area = drag_area;
    return p;
}

TEST(KWAirProfile, TerminalSpeedGrowsWithTheRootOfMass) {
    KWAirProfile p = with_area(0.5);
    EXPECT_EQ(p.terminal_speed(40, 980) / p.terminal_speed(10, 980), 2.0);
    EXPECT_GT(p.terminal_speed(0.42, 980), 0);
    EXPECT_GT(p.terminal_speed(2000, 980), p.terminal_speed(0.42, 980));
    EXPECT_LT(with_area(2.0).terminal_speed(0.42, 980), p.terminal_speed(0.42, 980));
    EXPECT_EQ(p.terminal_speed(0, 980), 0);
    EXPECT_EQ(p.terminal_speed(1, -980), 0);
    EXPECT_TRUE(std::isinf(with_area(0).terminal_speed(1, 980)));
}

TEST(KWAirProfile, DragAndWindPush) {
    KWAirProfile p = with_area(0.5);
    EXPECT_GT(p.wind_acceleration(0.42, {400, 0}).x, 0);
    EXPECT_LT(p.wind_acceleration(2000, {400, 0}).x, p.wind_acceleration(0.42, {400, 0}).x / 1000);
    EXPECT_EQ(p.wind_acceleration(0.42, {0, 0}), Vec2());
    EXPECT_EQ(p.wind_acceleration(0, {400, 0}), Vec2());
    EXPECT_LT(p.drag_force({600, 0}).x, 0);
    EXPECT_EQ(p.drag_force({1200, 0}).length() / p.drag_force({600, 0}).length(), 4.0);
    EXPECT_EQ(p.drag_force({300, -50}, {300, -50}), Vec2());
    EXPECT_EQ(KWAirProfile().drag_force({300, -50}, {300, -50}), Vec2());
    KWAirProfile broken = with_area(-1);
    EXPECT_EQ(broken.drag_force({600, 0}), Vec2());
}

TEST(KWAirProfile, SpinPushesAcrossTheMotion) {
    KWAirProfile p = with_area(0.5);
    p.magnus_coefficient = 0.02;
    Vec2 v{0, -900};
    Vec2 f = p.magnus_force(v, {}, 8);
    EXPECT_GT(f.length(), 0);
    EXPECT_NEAR(f.dot(v), 0, 1e-9);
    Vec2 back = p.magnus_force(v, {}, -8);
    EXPECT_NEAR(back.x, -f.x, 1e-9);
    EXPECT_NEAR(back.y, -f.y, 1e-9);
    EXPECT_EQ(p.magnus_force(v, {}, 0), Vec2());
    EXPECT_EQ(p.magnus_force(v, v, 8), Vec2());
    EXPECT_EQ(KWAirProfile().magnus_force(v, {}, 8), Vec2());
}

TEST(KWAirProfile, ClampKeepsForcesWithinTheirLimit) {
    KWAirProfile p;
    double limit = 0.42 * 980 * KWAirProfile::MAXIMUM_ACCELERATION_IN_GRAVITIES;
    EXPECT_EQ(p.clamped_force({1e9, 0}, 0.42, 980).length(), limit);
    EXPECT_EQ(p.clamped_force({120, -40}, 0.42, 980), Vec2(120, -40));
    EXPECT_NEAR(p.clamped_force({INFINITY, 0}, 0.42, 980).x, limit, 1e-9);
    EXPECT_EQ(p.clamped_force({NAN, 0}, 0.42, 980), Vec2());
    EXPECT_EQ(p.clamped_force({5, 5}, 0, 980), Vec2());
}

class AirBodyTest : public MotionFixture {
protected:
    RigidBody2D* ball_in_wind(double density, bool with_air = true) {
        RigidBody2D* ball = add_ball({0, 0}, 16, 0.42);
        if (with_air) {
            auto* air = ball->make_child<KWAirComponent>();
            air->profile = std::make_shared<KWAirProfile>(with_area(0.6));
            air->profile->air_density = density;
            air->wind = {500, 0};
        }
        return ball;
    }
};

TEST_F(AirBodyTest, ACrosswindCarriesALightBall) {
    RigidBody2D* carried = ball_in_wind(KWAirProfile().air_density);
    RigidBody2D* still = ball_in_wind(0.001, false);
    still->set_position({1000, 0});
    frames(40);
    EXPECT_GT(carried->global_position().x, 20);
    EXPECT_LT(std::abs(still->global_position().x - 1000), 1);
}

TEST_F(AirBodyTest, ABadlyScaledProfileCannotBlowTheBodyUp) {
    RigidBody2D* ball = ball_in_wind(1.2);
    ball->set_linear_velocity({0, -3000});
    frames(600);
    Vec2 p = ball->global_position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // Held by the clamp: never faster than the wind plus what gravity and four gravities give.
    EXPECT_LT(ball->linear_velocity().length(), 1000);
}

TEST_F(AirBodyTest, WindStillActsWithoutGravity) {
    world->set_gravity({0, 0});
    RigidBody2D* ball = ball_in_wind(0.001);
    frames(40);
    EXPECT_GT(ball->global_position().x, 20);
}

TEST_F(AirBodyTest, NothingActsWhenOffUnprofiledOrNotUnderABody) {
    RigidBody2D* off = ball_in_wind(0.001);
    off->get_node_as<KWAirComponent>("KWAirComponent")->enabled = false;
    RigidBody2D* bare = ball_in_wind(0.001);
    bare->set_position({500, 0});
    bare->get_node_as<KWAirComponent>("KWAirComponent")->profile = nullptr;
    // Under a plain node that a body carries, not under the body itself: it pushes nothing.
    RigidBody2D* carrier = ball_in_wind(0.001, false);
    carrier->set_position({1000, 0});
    auto* loose = carrier->make_child<Node2D>("Holder")->make_child<KWAirComponent>();
    loose->profile = std::make_shared<KWAirProfile>(with_area(0.6));
    loose->profile->air_density = 0.001;
    loose->wind = {500, 0};
    frames(40);
    EXPECT_NEAR(off->global_position().x, 0, 1e-3);
    EXPECT_NEAR(bare->global_position().x, 500, 1e-3);
    EXPECT_NEAR(carrier->global_position().x, 1000, 1e-3);
}

}  // namespace
