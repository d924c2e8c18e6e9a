/*
 * Flies KWHeightComponent first as a bare object stepped with advance(), then as a node under a
 * Node2D in a scene tree. HeightTest routes the three signals into a counter and two lists, and
 * most of its tests launch a throw, run it down with fly() and compare those records with the
 * component's own state. The records keep growing for the length of a test, so a loop that throws
 * h again clears the ones it checks. HeightSceneTest covers what needs a tree: the artwork named
 * by visual_path, and flight driven by physics frames, pausing and process modes.
 */
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "addons/keelwork/modules/motion/kw_height_component.h"
#include "tests/motion/motion_fixture.h"

namespace {

// Each call makes a new profile, so a test can change the fields of its own without touching
// another test's.
std::shared_ptr<KWBounceProfile> ground_profile() {
    auto p = std::make_shared<KWBounceProfile>();
    p->restitution = 0.7;
    p->successive_bounce_retention = 0.85;
    p->minimum_impact_speed = 20;
    p->minimum_rebound_speed = 0;
    return p;
}

class HeightTest : public ::testing::Test, public Trackable {
protected:
    HeightTest() {
        h.gravity = 980;
        h.bounce_profile = ground_profile();
        h.took_off.connect(sigc::mem_fun(*this, &HeightTest::on_took_off));
        h.bounced.connect(sigc::mem_fun(*this, &HeightTest::on_bounced));
        h.landed.connect(sigc::mem_fun(*this, &HeightTest::on_landed));
    }
    void on_took_off() { ++took_off; }
    // The index is kept as the signal gives it; the tests expect the first bounce to carry 1, not
    // 0.
    void on_bounced(int index, double impact, double rebound) { bounces.push_back({index, impact, rebound}); }
    void on_landed(double speed) { landings.push_back(speed); }

    // Runs until landed (or the bound), noting every peak.
    std::vector<double> fly(int max_steps = 2000) {
        std::vector<double> peaks;
        // Starting from the present height keeps the first step of a climb from being taken for a
        // fall.
        double last = h.height, highest = 0;
        bool rising = true;
        // The bound ends a flight that never lands: 2000 steps are about 33 seconds at 60 Hz. The
        // caller then sees no landing recorded instead of a hang.
        for (int i = 0; i < max_steps && h.is_airborne(); ++i) {
            h.advance(1.0 / 60);
            highest = std::max(highest, h.height);
            // A peak is noted one step late, on the first step that ends lower than the one
            // before. By then highest still holds the top sample, since the lower height cannot
            // replace it.
            if (rising && h.height < last) {
                peaks.push_back(highest);
                rising = false;
            }
            if (!rising && h.height > last) {
                rising = true;
                // Starts the next arc from its own height; otherwise the higher peak of the
                // previous arc would be noted again.
                highest = h.height;
            }
            last = h.height;
        }
        return peaks;
    }

    struct Bounce {
        int index;
        double impact, rebound;
    };
    KWHeightComponent h;
    int took_off = 0;
    std::vector<Bounce> bounces;
    std::vector<double> landings;
};

TEST_F(HeightTest, ALaunchPeaksNearTheBallisticHeightAndComesDown) {
    // A launch speed of zero or less is refused: the call returns false and took_off stays silent.
    EXPECT_FALSE(h.launch(0));
    EXPECT_FALSE(h.launch(-5));
    EXPECT_EQ(took_off, 0);
    ASSERT_TRUE(h.launch(900));
    EXPECT_EQ(took_off, 1);
    EXPECT_TRUE(h.is_airborne());
    std::vector<double> peaks = fly();
    ASSERT_FALSE(peaks.empty());
    // v² / 2g gives 810000 / 1960, about 413. The tenth allowed, about 41, covers the stepping and
    // the sampling of the peak.
    double ideal = 900.0 * 900.0 / (2 * 980);
    EXPECT_NEAR(peaks[0], ideal, ideal / 10);
    // fly() has been through the bounces by now, so a bounce must not count as another take-off.
    EXPECT_EQ(took_off, 1);
}

TEST_F(HeightTest, BouncesLowerEachTimeThenLandsExactlyOnce) {
    h.launch(1200);
    std::vector<double> peaks = fly();
    EXPECT_GE(bounces.size(), 2u);
    for (std::size_t i = 1; i < peaks.size(); ++i) EXPECT_LT(peaks[i], peaks[i - 1]);
    for (std::size_t i = 0; i < bounces.size(); ++i) EXPECT_EQ(bounces[i].index, static_cast<int>(i) + 1);
    ASSERT_EQ(landings.size(), 1u);
    EXPECT_FALSE(h.is_airborne());
    EXPECT_EQ(h.height, 0);
    EXPECT_EQ(h.get_bounce_count(), static_cast<int>(bounces.size()));
    // Two more seconds on the ground must not report the landing again.
    for (int i = 0; i < 120; ++i) h.advance(1.0 / 60);
    EXPECT_EQ(landings.size(), 1u);

    h.reset();
    EXPECT_EQ(h.get_bounce_count(), 0);
    EXPECT_EQ(h.height, 0);
    EXPECT_EQ(h.vertical_velocity, 0);
    EXPECT_FALSE(h.is_airborne());
}

TEST_F(HeightTest, AGroundWithoutAnImpactBarStillLandsTheThrow) {
    // Otherwise one step of gravity keeps the impact above any tiny bar: it would bounce for ever.
    for (double bar : {0.0, 1.0, 5.0}) {
        SCOPED_TRACE(bar);
        h.reset();
        // The list outlives the pass, so without this the second bar would count the first one's
        // landing too.
        landings.clear();
        h.bounce_profile->minimum_impact_speed = bar;
        h.launch(1200);
        // 20000 steps are about 333 seconds, room for a long tail of small bounces. A throw that
        // still bounces at the bound has no landing, and the next check fails.
        fly(20000);
        EXPECT_EQ(landings.size(), 1u);
        EXPECT_FALSE(h.is_airborne());
    }
}

TEST_F(HeightTest, ASoftGroundGivesBackHalf) {
    h.bounce_profile->successive_bounce_retention = 1.0;
    h.launch(700);
    fly();
    ASSERT_FALSE(bounces.empty());
    double hard = bounces[0].rebound;

    KWHeightComponent soft;
    // Both components use one profile object, so the surface multiplier is the setting that tells
    // their bounces apart.
    soft.bounce_profile = h.bounce_profile;
    soft.surface_restitution_multiplier = 0.5;
    double soft_rebound = 0;
    soft.launch(700);
    for (int i = 0; i < 2000 && soft.get_bounce_count() == 0 && soft.is_airborne(); ++i) {
        soft.advance(1.0 / 60);
        // No signal is connected to soft, so the rebound is read from its velocity after the step
        // that bounced. The loop ends there; with no bounce the value stays 0 and the ratio fails.
        if (soft.get_bounce_count() == 1) soft_rebound = soft.vertical_velocity;
    }
    EXPECT_NEAR(soft_rebound / hard, 0.5, 0.03);
}

TEST_F(HeightTest, TheSameThrowReachesTheSamePeakAtAnyStepSize) {
    KWHeightComponent a, b;
    a.bounce_profile = b.bounce_profile = h.bounce_profile;
    a.launch(1000);
    b.launch(1000);
    double peak_a = 0, peak_b = 0;
    // Both loops cover two seconds: 120 steps of 1/60 here and 30 steps of 4/60 below.
    for (int i = 0; i < 120; ++i) {
        a.advance(1.0 / 60);
        peak_a = std::max(peak_a, a.height);
    }
    for (int i = 0; i < 30; ++i) {
        b.advance(4.0 / 60);
        peak_b = std::max(peak_b, b.height);  // coarser sampling, same flight
    }
    EXPECT_NEAR(peak_a, peak_b, 15);
    // Exact on purpose: one step of 4/60 has to end just where four steps of 1/60 do.
    EXPECT_EQ(a.height, b.height);
}

TEST_F(HeightTest, WithoutAProfileItLandsDead) {
    h.bounce_profile = nullptr;
    h.launch(800);
    fly();
    EXPECT_TRUE(bounces.empty());
    ASSERT_EQ(landings.size(), 1u);
    // The landing speed is a positive size, although the thing was falling.
    EXPECT_GT(landings[0], 0);
}

TEST_F(HeightTest, AGravityThatIsNoPullIsRefusedAndTheFlightHolds) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double g : {std::nan(""), inf, -inf, 0.0, -980.0}) {
        SCOPED_TRACE(g);
        h.reset();
        bounces.clear();
        landings.clear();
        h.gravity = g;
        // The launch itself is accepted under a bad gravity. Then ten seconds of steps must leave
        // height and speed exactly as launched, with no bounce or landing.
        ASSERT_TRUE(h.launch(900));
        for (int i = 0; i < 600; ++i) h.advance(1.0 / 60);
        EXPECT_TRUE(bounces.empty());
        EXPECT_TRUE(landings.empty());
        EXPECT_EQ(h.height, 0);
        EXPECT_EQ(h.vertical_velocity, 900);
        // A real pull again, and the throw goes on from where it held.
        h.gravity = 980;
        // fly() steps only while the component is airborne, so the held throw must still count as
        // aloft although its height is 0.
        fly();
        EXPECT_EQ(landings.size(), 1u);
        EXPECT_FALSE(h.is_airborne());
    }
}

TEST_F(HeightTest, ClearsOnlyStrictlyAboveTheBar) {
    EXPECT_FALSE(h.clears(320));
    h.height = 400;
    EXPECT_TRUE(h.clears(320));
    h.height = 320;
    EXPECT_FALSE(h.clears(320));
}

TEST_F(HeightTest, ShadowShrinksAndFadesToItsFloors) {
    h.shadow_fade_height = 500;
    h.shadow_minimum_scale = 0.4;
    h.shadow_minimum_alpha = 0.2;
    EXPECT_EQ(h.shadow_scale(), 1);
    EXPECT_EQ(h.shadow_alpha(), 1);
    h.height = 250;
    double alpha_mid = h.shadow_alpha();
    EXPECT_LT(h.shadow_scale(), 1);
    EXPECT_LT(alpha_mid, 1);
    h.height = 5000;
    // Ten times the fade height. The exact comparison needs the floor itself, not a value that
    // only comes near it.
    EXPECT_EQ(h.shadow_scale(), 0.4);
    EXPECT_LT(h.shadow_alpha(), alpha_mid);
    EXPECT_EQ(h.shadow_alpha(), 0.2);
}

class HeightSceneTest : public MotionFixture {};

TEST_F(HeightSceneTest, LiftsTheArtworkWhileTheThingStaysPut) {
    auto* body = world->make_child<Node2D>("Thing");
    body->set_position({500, 900});
    auto* art = body->make_child<Node2D>("Art");
    art->set_position({0, 12});
    auto* h = body->make_child<KWHeightComponent>();
    h->visual_path = "../Art";
    h->enabled = false;
    // Up is negative y: the artwork's own 12 less 250 gives -238, and at half scale 12 - 125 gives
    // -113.
    h->height = 250;
    tree.frame(1.0 / 60);
    EXPECT_EQ(body->position(), Vec2(500, 900));
    EXPECT_DOUBLE_EQ(art->position().y, -238);
    EXPECT_LT(h->visual_offset().y, 0);
    h->height_scale = 0.5;
    tree.frame(1.0 / 60);
    EXPECT_DOUBLE_EQ(art->position().y, -113);
    // Moved by someone else, the artwork rises from its new place.
    art->set_position({30, art->position().y + 100});
    // The outside move puts the artwork at -113 + 100 = -13. The component must take that as a new
    // resting place of 112, which less the lift of 125 is -13 again, and not pull it back to -113.
    tree.frame(1.0 / 60);
    EXPECT_EQ(art->position(), Vec2(30, -13));
    EXPECT_EQ(h->height, 250);  // disabled: nothing fell
}

TEST_F(HeightSceneTest, NeverMovesTheThingItself) {
    auto* holder = world->make_child<Node2D>("Holder");
    auto* body = holder->make_child<Node2D>("Thing");
    body->set_position({500, 900});
    auto* h = body->make_child<KWHeightComponent>();
    h->enabled = false;
    h->height = 250;
    // The three paths name the thing itself, its parent, and that same parent from the root.
    // Lifting any of them would carry the thing along, so each must leave both positions alone.
    for (const char* path : {"..", "../..", "/PhysicsWorld/Holder"}) {
        SCOPED_TRACE(path);
        h->visual_path = path;
        tree.frame(1.0 / 60);
        EXPECT_EQ(body->position(), Vec2(500, 900));
        EXPECT_EQ(holder->position(), Vec2());
    }
}

TEST_F(HeightSceneTest, FliesOnThePhysicsFramesAndFallsWhenSetAloft) {
    auto* thing = world->make_child<Node2D>("Thing");
    auto* h = thing->make_child<KWHeightComponent>();
    // Set aloft without a launch, it must still fall and report one landing.
    h->height = 100;
    int landings = 0;
    h->landed.connect(sigc::track_object([&landings](double) { ++landings; }, *this));
    // The fixture turns this off; here tree.frame() has to drive the physics.
    world->set_auto_step(true);
    for (int i = 0; i < 60; ++i) tree.frame(1.0 / 60);
    EXPECT_EQ(landings, 1);
    EXPECT_FALSE(h->is_airborne());
    // The tree-wide stop stops it with the world.
    h->launch(500);
    tree.set_paused(true);
    double height = h->height;
    for (int i = 0; i < 10; ++i) tree.frame(1.0 / 60);
    EXPECT_EQ(h->height, height);
    // So does a disabled thing (an idle one in a pool), though the world runs on.
    thing->set_process_mode(ProcessMode::Disabled);
    tree.set_paused(false);
    for (int i = 0; i < 10; ++i) tree.frame(1.0 / 60);
    EXPECT_EQ(h->height, height);
    thing->set_process_mode(ProcessMode::Inherit);
    tree.frame(1.0 / 60);
    EXPECT_NE(h->height, height);
}

}  // namespace
