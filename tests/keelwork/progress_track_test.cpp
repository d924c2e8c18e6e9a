/*
 * Checks a step track whose states all follow from one completed count: steps below the count are
 * completed, the step at the count is current and later ones are upcoming. A recorder listens to
 * both signals, so the tests can compare what a change announces with the count it leaves behind.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "addons/keelwork/progress/kw_progress_track.h"

namespace {
using State = KWProgressTrack::StepState;

struct Recorder : Trackable {
    std::vector<int> steps;
    std::vector<std::pair<int, int>> progress;
    std::vector<int> count_seen_in_step;
    const KWProgressTrack* track = nullptr;

    void attach(KWProgressTrack& t) {
        track = &t;
        t.step_completed.connect(sigc::mem_fun(*this, &Recorder::on_step));
        t.progress_changed.connect(sigc::mem_fun(*this, &Recorder::on_progress));
    }
    void on_step(int i) {
        steps.push_back(i);
        // Reads the track during the signal, which tells whether the count was already final when
        // the step was announced.
        count_seen_in_step.push_back(track->completed_steps());
    }
    void on_progress(int c, int t) { progress.emplace_back(c, t); }
};
}  // namespace

TEST(ProgressTrack, StatesFollowTheCount) {
    KWProgressTrack track(4, 1);
    EXPECT_EQ(track.total_steps(), 4);
    EXPECT_EQ(track.completed_steps(), 1);
    const std::vector<std::pair<int, State>> cases = {
        {-1, State::INVALID}, {0, State::COMPLETED}, {1, State::CURRENT},
        {2, State::UPCOMING}, {3, State::UPCOMING}, {4, State::INVALID}};
    for (auto [index, state] : cases) EXPECT_EQ(track.state_of(index), state) << index;
    EXPECT_EQ(track.next_step_index(), 1);
    EXPECT_DOUBLE_EQ(track.ratio(), 0.25);
    EXPECT_FALSE(track.is_complete());

    // The 8 is cut to the 2 steps there are. With every step completed there is no next one, hence
    // -1 below.
    track.configure(2, 8);
    EXPECT_EQ(track.completed_steps(), 2);
    EXPECT_TRUE(track.is_complete());
    EXPECT_EQ(track.next_step_index(), -1);
    EXPECT_EQ(track.state_of(1), State::COMPLETED);
}

TEST(ProgressTrack, AdvanceRewindAndAdvanceAgainReportEveryCrossing) {
    KWProgressTrack track(4);
    Recorder rec;
    rec.attach(track);

    // Going from 0 to 2 announces steps 0 and 1 one by one, but the progress only once, as (2, 4).
    EXPECT_EQ(track.advance(2), 2);
    EXPECT_EQ(rec.steps, (std::vector<int>{0, 1}));
    ASSERT_EQ(rec.progress.size(), 1u);
    EXPECT_EQ(rec.progress.back(), std::make_pair(2, 4));
    // Listeners already see the final count.
    EXPECT_EQ(rec.count_seen_in_step, (std::vector<int>{2, 2}));

    // Going back reports the new progress but no step.
    track.set_completed_steps(1);
    EXPECT_EQ(rec.steps.size(), 2u);
    EXPECT_EQ(rec.progress.back(), std::make_pair(1, 4));

    // Only 3 steps remain after the count of 1, so 20 is cut to 3 and that number is returned.
    // Step 1 is crossed a second time and announced again.
    EXPECT_EQ(track.advance(20), 3);
    EXPECT_EQ(rec.steps, (std::vector<int>{0, 1, 1, 2, 3}));
    EXPECT_EQ(rec.progress.back(), std::make_pair(4, 4));
    EXPECT_TRUE(track.is_complete());

    // Nothing left: nothing changes and nothing is announced.
    const auto announced = rec.progress.size();
    EXPECT_EQ(track.advance(), 0);
    track.set_completed_steps(99);  // clamps to the same count
    EXPECT_EQ(rec.progress.size(), announced);
}

TEST(ProgressTrack, EmptyAndNegativeTracks) {
    // A negative total becomes 0 and the count is cut to match. An empty track is not complete
    // although 0 of 0 are done, and its ratio is 0.0 rather than a division by zero.
    KWProgressTrack track(-4, 9);
    Recorder rec;
    rec.attach(track);
    EXPECT_EQ(track.total_steps(), 0);
    EXPECT_EQ(track.completed_steps(), 0);
    EXPECT_FALSE(track.is_complete());
    EXPECT_EQ(track.next_step_index(), -1);
    EXPECT_DOUBLE_EQ(track.ratio(), 0.0);
    EXPECT_EQ(track.state_of(0), State::INVALID);
    EXPECT_EQ(track.advance(), 0);
    EXPECT_EQ(track.advance(0), 0);

    // Starting at 1 announces no step: the recorder later holds only 1 and 2, from the advance.
    track.configure(3, 1);
    EXPECT_EQ(track.advance(-2), 0);
    EXPECT_EQ(track.advance(INT32_MAX), 2);  // no overflow on a huge request
    EXPECT_TRUE(rec.steps == (std::vector<int>{1, 2}));

    track.configure(3, 3);
    // Only the count goes back to 0; the 3 steps stay, so step 0 is current again.
    track.reset();
    EXPECT_EQ(track.completed_steps(), 0);
    EXPECT_EQ(track.state_of(0), State::CURRENT);
}
