#include <gtest/gtest.h>

#include "addons/keelwork/modules/motion/kw_bounce_profile.h"
#include "addons/keelwork/modules/motion/kw_bounce_surface_component.h"
#include "platform/core/json.h"

namespace {

KWBounceProfile profile_a() {
    KWBounceProfile p;
    p.restitution = 0.8;
    p.friction = 0.15;
    p.minimum_impact_speed = 20;
    p.high_bounce_speed = 100;
    p.high_bounce_ratio = 0.7;
    p.successive_bounce_retention = 0.75;
    return p;
}

KWBounceProfile profile_b() {
    KWBounceProfile p;
    p.restitution = 0.8;
    p.friction = 0.2;
    p.minimum_impact_speed = 24;
    p.high_bounce_speed = 180;
    p.high_bounce_ratio = 0.7;
    p.successive_bounce_retention = 0.5;
    p.spin_retention = 0.75;
    p.impact_spin_transfer = 0.01;
    return p;
}

void expect_vec(Vec2 actual, Vec2 expected, double tol = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
}

TEST(KWBounceProfile, MaterialAndExpectedFigures) {
    KWBounceProfile p = profile_a();
    PhysicsMaterial m = p.create_physics_material();
    EXPECT_DOUBLE_EQ(m.bounce, 0.8);
    EXPECT_DOUBLE_EQ(m.friction, 0.15);
    EXPECT_DOUBLE_EQ(m.bounce_threshold, 20);
    EXPECT_DOUBLE_EQ(p.expected_rebound_speed(200), 160);
    EXPECT_DOUBLE_EQ(p.expected_rebound_speed(-5), 0);
    EXPECT_NEAR(p.expected_energy_retained_ratio(), 0.64, 1e-12);
    EXPECT_NEAR(p.expected_rebound_height(100, 1), 64, 1e-9);
    EXPECT_LT(p.expected_rebound_height(100, 2), 64);
    KWBounceProfile defaults;
    EXPECT_LE(defaults.expected_rebound_speed(800), 800);
    EXPECT_GT(defaults.create_physics_material().bounce, 0);
}

TEST(KWBounceProfile, ReboundVelocity) {
    KWBounceProfile a = profile_a();
    struct Case {
        const char* what;
        Vec2 velocity, normal;
        int bounce;
        double surface, friction_multiplier;
        Vec2 expected;
    } cases[] = {
        {"first bounce", {100, 200}, {0, -1}, 1, 1.0, 1.0, {85, -160}},
        {"second bounce gives back less", {100, 200}, {0, -1}, 2, 1.0, 1.0, {85, -120}},
        {"soft surface", {0, 200}, {0, -1}, 1, 0.5, 1.0, {0, -80}},
        {"a normal of any length counts by its direction", {100, 200}, {0, -7}, 1, 1.0, 1.0, {85, -160}},
        {"a wall on the left", {-200, 50}, {1, 0}, 1, 1.0, 1.0, {160, 42.5}},
        {"slippery surface", {100, 200}, {0, -1}, 1, 1.0, 0.0, {100, -160}},
        {"friction held to 1 at most", {100, 200}, {0, -1}, 1, 1.0, 100.0, {0, -160}},
        {"leaving the surface: unchanged", {30, -50}, {0, -1}, 1, 1.0, 1.0, {30, -50}},
        {"sliding along it: unchanged", {30, 0}, {0, -1}, 1, 1.0, 1.0, {30, 0}},
        {"zero normal: unchanged", {30, 50}, {0, 0}, 1, 1.0, 1.0, {30, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expect_vec(a.calculate_rebound_velocity(c.velocity, c.normal, c.bounce, c.surface, c.friction_multiplier),
                   c.expected);
    }
}

TEST(KWBounceProfile, CeilingsShapeTheRebound) {
    KWBounceProfile p;
    p.restitution = 0.82;
    p.maximum_rebound_ratio = 0.6;
    p.maximum_rebound_speed = 100000;
    EXPECT_NEAR(p.calculate_rebound_velocity({0, 400}, {0, -1}, 1).y, -240, 1e-9);
    EXPECT_NEAR(p.calculate_rebound_velocity({0, 10000}, {0, -1}, 1).y, -6000, 1e-9);

    KWBounceProfile lively;
    lively.restitution = 1.15;
    lively.maximum_rebound_speed = 100000;
    EXPECT_LE(-lively.calculate_rebound_velocity({0, 800}, {0, -1}, 1).y, 800);

    KWBounceProfile capped;
    capped.restitution = 0.82;
    capped.maximum_rebound_speed = 1450;
    EXPECT_FALSE(capped.absolute_ceiling_binds_at(400));
    EXPECT_TRUE(capped.absolute_ceiling_binds_at(10000));
    EXPECT_NEAR(-capped.calculate_rebound_velocity({0, 10000}, {0, -1}, 1).y, 1450, 1e-9);
    capped.maximum_rebound_speed = 100000;
    EXPECT_FALSE(capped.absolute_ceiling_binds_at(10000));
}

TEST(KWBounceProfile, HighBounceBars) {
    KWBounceProfile p = profile_b();
    struct Case {
        double impact, rebound;
        bool high;
    } cases[] = {
        {400, 320, true}, {400, 280, true},  // exactly on the ratio counts
        {10, 300, false},                    // impact too gentle
        {400, 100, false},                   // leaves too slowly
        {1000, 200, false},                  // keeps too small a share
        {0, 0, false},
        {-400, 320, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.qualifies_as_high_bounce(c.impact, c.rebound), c.high) << c.impact << " -> " << c.rebound;
}

TEST(KWBounceProfile, EffectiveRestitutionFallsWithEveryBounceAndHoldsSurfaces) {
    KWBounceProfile p = profile_b();
    EXPECT_DOUBLE_EQ(p.effective_restitution(0), 0.8);
    EXPECT_DOUBLE_EQ(p.effective_restitution(1), 0.8);
    EXPECT_DOUBLE_EQ(p.effective_restitution(2), 0.4);
    EXPECT_DOUBLE_EQ(p.effective_restitution(-3), 0.8);
    EXPECT_LT(p.effective_restitution(6), p.effective_restitution(3));
    EXPECT_GT(p.effective_restitution(40), 0);
    EXPECT_NEAR(p.expected_rebound_height(100, 0), 64, 1e-9);
    EXPECT_LT(p.expected_rebound_height(100, 4), p.expected_rebound_height(100, 2));
    EXPECT_LT(p.effective_restitution(0, 0.5), p.effective_restitution(0, 1.0));
    EXPECT_LT(p.effective_restitution(0, 1.0), p.effective_restitution(0, 1.5));
    EXPECT_LE(p.effective_restitution(0, 100), 1.5);
    EXPECT_DOUBLE_EQ(p.effective_restitution(0, 100), p.effective_restitution(0, 1.5));
    EXPECT_GE(p.effective_restitution(0, -3), 0);
    EXPECT_GE(p.effective_restitution(0, NAN), 0);
}

TEST(KWBounceProfile, ReboundSpin) {
    KWBounceProfile p = profile_b();
    Vec2 floor{0, -1};
    EXPECT_DOUBLE_EQ(p.calculate_rebound_spin(10, {0, 0}, floor), 7.5);
    double right = p.calculate_rebound_spin(0, {300, 400}, floor);
    double left = p.calculate_rebound_spin(0, {-300, 400}, floor);
    EXPECT_GT(right, 0);  // rolling to the right over a floor is clockwise
    EXPECT_LT(left, 0);
    EXPECT_EQ(p.calculate_rebound_spin(0, {300, 400}, floor, 0), 0);
    EXPECT_GT(std::abs(p.calculate_rebound_spin(0, {300, 400}, floor, 2)), std::abs(right));
    EXPECT_EQ(p.calculate_rebound_spin(0, {300, 400}, floor, -2), 0);
    EXPECT_EQ(p.calculate_rebound_spin(4, {300, 400}, {0, 0}), 4);
    EXPECT_EQ(p.calculate_rebound_spin(0, {0, 400}, floor), 0);  // straight in adds none
    p.impact_spin_transfer = 0;
    EXPECT_EQ(p.calculate_rebound_spin(0, {300, 400}, floor), 0);
}

TEST(KWBounceProfile, ReadsARecordKeepingDefaultsForBadMembers) {
    auto p = KWBounceProfile::from_record(
        parse_json(R"({"type": "kw_bounce_profile", "restitution": 0.9, "friction": "rough", "minimum_impact_speed": -4})")
            .value.value_or(Value()));
    ASSERT_TRUE(p);
    KWBounceProfile defaults;
    EXPECT_DOUBLE_EQ(p->restitution, 0.9);
    EXPECT_DOUBLE_EQ(p->friction, defaults.friction);
    EXPECT_DOUBLE_EQ(p->minimum_impact_speed, defaults.minimum_impact_speed);
}

TEST(KWBounceSurfaceComponent, ChangesNothingByDefault) {
    KWBounceSurfaceComponent s;
    EXPECT_TRUE(s.controlled_response_enabled);
    EXPECT_EQ(s.restitution_multiplier, 1.0);
    EXPECT_EQ(s.friction_multiplier, 1.0);
    EXPECT_EQ(s.spin_multiplier, 1.0);
}

}  // namespace
