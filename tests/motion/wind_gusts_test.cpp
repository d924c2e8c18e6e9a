/*
 * Checks when wind gusts start, how strong they get and what wind they hand to an air component.
 * The fixture seeds the random source and adds the gust component to the world next to that air
 * component. Tests then move time on with `advance`, or through physics frames, and read back the
 * gust level and the wind. A signal handler counts gust starts in `started`, which tells a test
 * when a gust begins.
 */
#include <cmath>

#include "addons/keelwork/modules/motion/kw_wind_gusts.h"
#include "tests/motion/motion_fixture.h"

namespace {

class GustsTest : public MotionFixture {
protected:
    GustsTest() {
        air = world->make_child<KWAirComponent>();
        // Seeded before it is in place, where it draws its first wait.
        auto made = std::make_unique<KWWindGusts>();
        made->base = {20, 0};
        made->gust_strength = 1;
        made->gust_every = 1;
        made->gust_duration = 1;
        made->air = Handle<KWAirComponent>(air);
        made->random.seed(7);
        made->gust_started.connect(sigc::mem_fun(*this, &GustsTest::on_gust));
        gusts = world->add(std::move(made));
    }
    void on_gust() { ++started; }

    KWAirComponent* air = nullptr;
    KWWindGusts* gusts = nullptr;
    int started = 0;
};

TEST_F(GustsTest, AGustSwellsAndFadesBackToTheBaseWind) {
    EXPECT_EQ(gusts->get_wind(), Vec2(20, 0));
    EXPECT_EQ(gusts->get_gust(), 0);
    double t = 0;
    while (started == 0 && t < 1.5) {
        gusts->advance(0.05);
        t += 0.05;
    }
    ASSERT_EQ(started, 1);
    // Time is summed in steps of 0.05, so the limit allows for rounding.
    EXPECT_LE(t, 1.5 + 1e-9);
    // Ten steps are 0.5 s, the middle of a 1 s gust. A level of 0.9 at strength 1 adds 18 to the
    // base of 20, hence the 38.
    for (int i = 0; i < 10; ++i) gusts->advance(0.05);
    EXPECT_GT(gusts->get_gust(), 0.9);
    EXPECT_GT(gusts->get_wind().x, 38);
    EXPECT_EQ(air->wind, gusts->get_wind());
    // Another 0.6 s passes the end of the gust, while the shortest wait of 0.5 s keeps the next
    // one from starting yet.
    for (int i = 0; i < 12; ++i) gusts->advance(0.05);
    EXPECT_EQ(gusts->get_gust(), 0);
    EXPECT_EQ(gusts->get_wind(), Vec2(20, 0));
    EXPECT_EQ(air->wind, Vec2(20, 0));
}

TEST_F(GustsTest, WaitsStayWithinHalfAndOneAndAHalfTimesTheAverage) {
    double since_end = 0, longest = 0, shortest = 1e9, total = 0;
    int waits = 0;
    bool was_gusting = false;
    // 200 s at about 2 s for a wait plus a gust gives around 100 waits, well over the 50 required
    // below.
    for (int i = 0; i < 20000; ++i) {
        gusts->advance(0.01);
        if (gusts->is_gusting() && !was_gusting) {
            longest = std::max(longest, since_end);
            shortest = std::min(shortest, since_end);
            total += since_end;
            ++waits;
        }
        if (!gusts->is_gusting()) since_end += 0.01;
        else since_end = 0;
        was_gusting = gusts->is_gusting();
    }
    ASSERT_GT(waits, 50);
    EXPECT_LE(longest, 1.5 + 0.02);
    EXPECT_GE(shortest, 0.5 - 0.02);
    EXPECT_NEAR(total / waits, 1.0, 0.1);
}

TEST_F(GustsTest, TheSameSeedGivesTheSameWindAtAnyStepSize) {
    KWWindGusts other;
    other.base = gusts->base;
    other.gust_strength = 1;
    other.gust_every = 1;
    other.gust_duration = 1;
    other.random.seed(7);
    // Both runs cover 3 s. A 0.25 s step can straddle the start or end of a gust, so the time left
    // over must carry into the next phase for the two to agree.
    for (int i = 0; i < 300; ++i) gusts->advance(0.01);
    for (int i = 0; i < 12; ++i) other.advance(0.25);
    EXPECT_NEAR(gusts->get_wind().x, other.get_wind().x, 1e-9);
}

TEST_F(GustsTest, MovesWithThePhysicsFramesAndGuardsBadTimings) {
    world->set_auto_step(true);
    // Three seconds of frames, twice the longest possible first wait.
    for (int i = 0; i < 180; ++i) tree.frame(1.0 / 60);
    EXPECT_GE(started, 1);
    gusts->gust_duration = 0;
    gusts->gust_every = -1;
    gusts->advance(100);
    EXPECT_TRUE(std::isfinite(gusts->get_wind().x));
    KWWindGusts alone;  // no air component: it still keeps its wind
    alone.base = {5, 5};
    alone.advance(0.1);
    EXPECT_EQ(alone.get_wind(), Vec2(5, 5));
}

}  // namespace
