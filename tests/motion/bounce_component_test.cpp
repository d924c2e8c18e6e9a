#include <vector>

#include "addons/keelwork/modules/motion/kw_bounce_component.h"
#include "addons/keelwork/modules/motion/kw_bounce_surface_component.h"
#include "tests/motion/motion_fixture.h"

namespace {

std::shared_ptr<KWBounceProfile> profile_a() {
    auto p = std::make_shared<KWBounceProfile>();
    p->restitution = 0.8;
    p->friction = 0.15;
    p->minimum_impact_speed = 20;
    p->high_bounce_speed = 100;
    p->high_bounce_ratio = 0.7;
    p->successive_bounce_retention = 0.75;
    return p;
}

class BounceTest : public MotionFixture {
protected:
    void on_bounce(const KWBounceEvent& e) { bounces.push_back(e); }
    void on_high(const KWBounceEvent& e) { highs.push_back(e); }
    KWBounceComponent* watch(KWBounceComponent* c) {
        c->bounce_detected.connect(sigc::mem_fun(*this, &BounceTest::on_bounce));
        c->high_bounce_detected.connect(sigc::mem_fun(*this, &BounceTest::on_high));
        return c;
    }
    // A ball with no gravity heading down at 300 px/s toward a 300 x 20 box 80 px below.
    RigidBody2D* shot_at_floor(KWBounceComponent*& component, StaticBody2D*& floor) {
        world->set_gravity({0, 0});
        floor = add_box({0, 80}, {300, 20});
        RigidBody2D* ball = add_ball({0, 0}, 10);
        component = watch(ball->make_child<KWBounceComponent>());
        component->profile = profile_a();
        ball->set_linear_velocity({0, 300});
        return ball;
    }

    std::vector<KWBounceEvent> bounces, highs;
};

TEST_F(BounceTest, RecordsAcceptedBouncesAndIgnoresGentleContacts) {
    KWBounceComponent c;
    watch(&c);
    c.profile = profile_a();
    auto e = c.record_bounce({30, 200}, {20, -160}, {0, -1});
    ASSERT_TRUE(e);
    EXPECT_DOUBLE_EQ(e->impact_speed, 200);
    EXPECT_DOUBLE_EQ(e->rebound_speed, 160);
    EXPECT_DOUBLE_EQ(e->rebound_ratio, 0.8);
    EXPECT_NEAR(e->energy_retained_ratio, 0.64, 1e-12);
    EXPECT_TRUE(e->high_bounce);
    EXPECT_EQ(bounces.size(), 1u);
    EXPECT_EQ(highs.size(), 1u);
    EXPECT_EQ(c.get_bounce_count(), 1);

    EXPECT_FALSE(c.record_bounce({0, 10}, {0, -8}, {0, -1}));
    EXPECT_FALSE(c.record_bounce({0, -50}, {0, -40}, {0, -1}));  // leaving, no impact at all
    EXPECT_FALSE(c.record_bounce({0, 300}, {0, -200}, {0, 0}));
    EXPECT_EQ(bounces.size(), 1u);
    EXPECT_EQ(c.get_bounce_count(), 1);

    // An outgoing velocity that never left the surface is a rebound of 0.
    auto dead = c.record_bounce({0, 100}, {0, 20}, {0, -1});
    ASSERT_TRUE(dead);
    EXPECT_EQ(dead->rebound_speed, 0);
    EXPECT_FALSE(dead->high_bounce);
    EXPECT_EQ(c.get_bounce_count(), 2);
    c.reset_sequence();
    EXPECT_EQ(c.get_bounce_count(), 0);

    // Without a profile every impact counts and none is high.
    c.profile = nullptr;
    auto plain = c.record_bounce({0, 5}, {0, -5}, {0, -1});
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->high_bounce);
}

TEST_F(BounceTest, TakesOverTheReboundOfARealBody) {
    KWBounceComponent* c = nullptr;
    StaticBody2D* floor = nullptr;
    RigidBody2D* ball = shot_at_floor(c, floor);
    EXPECT_TRUE(ball->contact_monitor());
    EXPECT_GE(ball->max_contacts_reported(), 4);
    for (int i = 0; i < 30 && bounces.empty(); ++i) frames(1);
    ASSERT_EQ(bounces.size(), 1u);
    EXPECT_NEAR(bounces[0].impact_speed, 300, 1);
    EXPECT_NEAR(bounces[0].rebound_speed, 240, 1);
    EXPECT_LT(ball->linear_velocity().y, -150);
    EXPECT_NEAR(ball->linear_velocity().y, -240, 1);
    frames(30);
    EXPECT_EQ(c->get_bounce_count(), 1);
    EXPECT_LT(ball->global_position().y, -50);  // it really left
}

TEST_F(BounceTest, EachBounceOfASequenceKeepsLessUntilReset) {
    KWBounceComponent* c = nullptr;
    StaticBody2D* floor = nullptr;
    RigidBody2D* ball = shot_at_floor(c, floor);
    add_box({0, -100}, {300, 20});  // a ceiling to come back from
    frames(150);
    ASSERT_GE(bounces.size(), 3u);
    // 0.8 of the impact, then 0.6, then 0.45.
    EXPECT_NEAR(bounces[0].rebound_ratio, 0.8, 0.01);
    EXPECT_NEAR(bounces[1].rebound_ratio, 0.6, 0.01);
    EXPECT_NEAR(bounces[2].rebound_ratio, 0.45, 0.01);
    c->reset_sequence();
    EXPECT_EQ(c->get_bounce_count(), 0);
    (void)ball;
}

TEST_F(BounceTest, SurfacesScaleTheBounceOrLeaveItToTheWorld) {
    struct Case {
        const char* what;
        bool controlled;
        double restitution;
        double restitution_multiplier;
        double expected_rebound;
    } cases[] = {
        {"soft cushion", true, 0.8, 0.5, 120},
        // 0.4 x 1.5 = 0.6; unheld, 0.4 x 5 would leave at the ratio ceiling of 1, at 300.
        {"lively cushion held to 1.5", true, 0.4, 5.0, 180},
        {"refuses control: the world's response is measured", false, 0.8, 1.0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        bounces.clear();
        KWBounceComponent* c = nullptr;
        StaticBody2D* floor = nullptr;
        RigidBody2D* ball = shot_at_floor(c, floor);
        c->profile->restitution = k.restitution;
        auto* surface = floor->make_child<KWBounceSurfaceComponent>();
        surface->controlled_response_enabled = k.controlled;
        surface->restitution_multiplier = k.restitution_multiplier;
        EXPECT_EQ(c->_find_surface(floor), surface);
        for (int i = 0; i < 30 && bounces.empty(); ++i) frames(1);
        ASSERT_EQ(bounces.size(), 1u);
        // The default physics material does not bounce: left to the world, the ball stops dead.
        EXPECT_NEAR(bounces[0].rebound_speed, k.expected_rebound, 1.5);
        EXPECT_NEAR(-ball->linear_velocity().y, k.expected_rebound, 1.5);
        world->remove_child(ball).reset();
        world->remove_child(floor).reset();
    }
}

TEST_F(BounceTest, AComponentSwitchedOffLeavesTheReboundToTheWorld) {
    KWBounceComponent* c = nullptr;
    StaticBody2D* floor = nullptr;
    RigidBody2D* ball = shot_at_floor(c, floor);
    EXPECT_TRUE(c->is_controlling_response());
    c->controlled_response_enabled = false;
    EXPECT_FALSE(c->is_controlling_response());
    floor->set_physics_material({0.5, 0.5, 0});
    for (int i = 0; i < 30 && bounces.empty(); ++i) frames(1);
    ASSERT_EQ(bounces.size(), 1u);
    EXPECT_NEAR(ball->linear_velocity().y, -150, 2);  // the world's bounce of 0.5
}

TEST_F(BounceTest, FindsSurfacesOnlyUnderTheCollider) {
    KWBounceComponent c;
    StaticBody2D* plain = add_box({0, 0}, {10, 10});
    StaticBody2D* cushioned = add_box({50, 0}, {10, 10});
    auto* surface = cushioned->make_child<KWBounceSurfaceComponent>();
    EXPECT_EQ(c._find_surface(cushioned), surface);
    EXPECT_EQ(c._find_surface(plain), nullptr);
    EXPECT_EQ(c._find_surface(nullptr), nullptr);
}

TEST_F(BounceTest, AReboundBelowTheMinimumRestsOnTheSurface) {
    KWBounceComponent* c = nullptr;
    StaticBody2D* floor = nullptr;
    RigidBody2D* ball = shot_at_floor(c, floor);
    c->profile->minimum_rebound_speed = 500;
    ball->set_linear_velocity({100, 300});
    frames(30);
    EXPECT_TRUE(bounces.empty());
    EXPECT_NEAR(ball->linear_velocity().y, 0, 1);
    EXPECT_GT(ball->linear_velocity().x, 0);  // it slides on
}

}  // namespace
