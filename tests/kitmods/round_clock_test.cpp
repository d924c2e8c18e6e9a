/*
 * Drives the clock core by hand through advance(), with no scene tree. A round opens with start(),
 * loses time in advance() and ends either by reaching zero, which emits finished, or by stop(),
 * which does not. Heard records the signals, so the tests can check what was emitted as well as
 * the state left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "addons/keelwork/modules/logic/kw_round_clock_core.h"

namespace {

// The lambdas keep this object's address, so it must stay in place for as long as the clock may
// emit.
struct Heard {
    std::vector<double> ticks;
    std::vector<bool> pauses;
    int finished = 0;
    void listen(KWRoundClockCore& c) {
        c.tick.connect([this](double r) { ticks.push_back(r); });
        c.pause_changed.connect([this](bool p) { pauses.push_back(p); });
        c.finished.connect([this] { ++finished; });
    }
};

TEST(KWRoundClock, CountsDownPausesAndResumes) {
    KWRoundClockCore c;
    Heard h;
    h.listen(c);
    ASSERT_TRUE(c.start(10));
    EXPECT_FALSE(c.is_paused());
    EXPECT_TRUE(c.is_running());
    // start() emits a tick with the full length before any time has passed, so a display has its
    // first value at once.
    EXPECT_EQ(h.ticks, (std::vector<double>{10}));
    c.advance(1);
    EXPECT_EQ(h.ticks, (std::vector<double>{10, 9}));

    c.pause();
    EXPECT_TRUE(c.is_paused());
    EXPECT_TRUE(c.is_running());
    EXPECT_EQ(h.pauses, (std::vector<bool>{true}));
    c.advance(3);
    EXPECT_EQ(h.ticks.size(), 2u);
    EXPECT_EQ(c.get_remaining(), 9);
    // Pausing twice changes nothing the second time, so no second signal goes out.
    c.pause();
    EXPECT_EQ(h.pauses.size(), 1u);

    c.resume();
    EXPECT_FALSE(c.is_paused());
    EXPECT_EQ(h.pauses, (std::vector<bool>{true, false}));
    c.resume();
    EXPECT_EQ(h.pauses.size(), 2u);
    c.advance(1);
    EXPECT_EQ(c.get_remaining(), 8);
}

TEST(KWRoundClock, FinishesExactlyOnceWhateverTheLastStep) {
    KWRoundClockCore c;
    Heard h;
    h.listen(c);
    c.set_duration(2);
    ASSERT_TRUE(c.start());
    c.advance(0.5);
    EXPECT_DOUBLE_EQ(c.get_remaining(), 1.5);
    c.pause();
    c.advance(1);
    EXPECT_DOUBLE_EQ(c.get_remaining(), 1.5);
    c.resume();
    // The step of 2 is larger than the 1.5 left; the rest is cut to 0 and the last tick says 0,
    // not -0.5.
    c.advance(2);
    EXPECT_EQ(h.finished, 1);
    EXPECT_FALSE(c.is_running());
    EXPECT_EQ(c.get_remaining(), 0);
    EXPECT_EQ(h.ticks.back(), 0);
    size_t ticks = h.ticks.size();
    c.advance(1);
    EXPECT_EQ(h.finished, 1);
    EXPECT_EQ(h.ticks.size(), ticks);
    c.pause();
    EXPECT_FALSE(c.is_paused());

    // Any step size lands on the same end.
    for (double step : {0.001, 1.0 / 60, 0.3, 7.0}) {
        KWRoundClockCore d;
        int done = 0;
        d.finished.connect([&] { ++done; });
        d.start(3);
        // The count limit keeps a clock that fails to end from hanging the test; the smallest step
        // needs about 3000 rounds.
        for (int i = 0; i < 100000 && d.is_running(); ++i) d.advance(step);
        EXPECT_EQ(done, 1) << step;
    }
}

TEST(KWRoundClock, StoppingEndsTheRoundWithoutFinishing) {
    KWRoundClockCore c;
    Heard h;
    h.listen(c);
    c.start(5);
    c.pause();
    c.stop();
    EXPECT_FALSE(c.is_running());
    EXPECT_FALSE(c.is_paused());
    // Stopping a paused clock also announces the end of the pause, so listeners are not left in a
    // paused state.
    EXPECT_EQ(h.pauses, (std::vector<bool>{true, false}));
    c.pause();
    EXPECT_FALSE(c.is_paused());
    c.advance(10);
    EXPECT_EQ(h.finished, 0);
    EXPECT_EQ(h.ticks.size(), 1u);
    EXPECT_TRUE(c.start(1));  // a stopped clock starts again
}

TEST(KWRoundClock, RefusesLengthsAndStepsThatAreNoTime) {
    KWRoundClockCore c;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {0.0, -1.0, nan, inf}) {
        EXPECT_FALSE(c.start(bad)) << bad;
        EXPECT_FALSE(c.is_running());
    }
    c.set_duration(0);
    EXPECT_FALSE(c.start());
    ASSERT_TRUE(c.start(4));
    // Neither a negative step nor NaN may touch the remaining time, while the infinite step below
    // counts as a very long one and ends the round.
    for (double bad : {-2.0, nan}) c.advance(bad);
    EXPECT_EQ(c.get_remaining(), 4);
    c.advance(inf);
    EXPECT_EQ(c.get_remaining(), 0);
    EXPECT_FALSE(c.is_running());
}

TEST(KWRoundClock, AStartOverARunningOrPausedRoundBeginsAgain) {
    KWRoundClockCore c;
    Heard h;
    h.listen(c);
    c.start(5);
    c.advance(2);
    c.pause();
    ASSERT_TRUE(c.start(8));
    EXPECT_FALSE(c.is_paused());
    EXPECT_EQ(h.pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(c.get_remaining(), 8);
    EXPECT_EQ(h.ticks.back(), 8);
}

TEST(KWRoundClock, AListenerThatRestartsOnTheLastTickGetsNoStaleFinish) {
    KWRoundClockCore c;
    int finished = 0;
    bool restarted = false;
    c.finished.connect([&] { ++finished; });
    c.tick.connect([&](double left) {
        // The tick with 0 comes before finished, so advance() must notice that the listener has
        // begun a new round and drop the finish of the old one. Without the flag the second round
        // would restart at its own zero too, and finished would stay at 0.
        if (left == 0 && !restarted) {
            restarted = true;
            c.start(3);
        }
    });
    c.start(1);
    c.advance(1);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(c.is_running());
    EXPECT_EQ(c.get_remaining(), 3);
    c.advance(3);
    EXPECT_EQ(finished, 1);
}

}  // namespace
