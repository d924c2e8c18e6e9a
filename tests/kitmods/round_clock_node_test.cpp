/*
 * Puts the clock and the highscore flow under a scene tree's root, so that the clock gets its time
 * from tree.frame() alone and the flow is looked up by name.
 */
#include <gtest/gtest.h>

#include "addons/keelwork/modules/logic/kw_highscore_flow.h"
#include "addons/keelwork/modules/logic/kw_round_clock.h"
#include "platform/scene/scene_tree.h"

namespace {

TEST(KWRoundClockNode, StepsByTheFrameAndStandsStillWhileTheTreeIsStopped) {
    SceneTree tree;
    auto* clock = tree.root()->make_child<KWRoundClock>();
    int finished = 0;
    clock->finished.connect([&] { ++finished; });
    clock->set_duration(1.0);
    ASSERT_TRUE(clock->start());
    // Thirty steps of 1/60 take 0.5 off the 1.0; the step is not exact in binary, hence the
    // tolerance.
    for (int i = 0; i < 30; ++i) tree.frame(1.0 / 60);
    EXPECT_NEAR(clock->get_remaining(), 0.5, 1e-9);
    tree.set_paused(true);
    for (int i = 0; i < 60; ++i) tree.frame(1.0 / 60);
    EXPECT_NEAR(clock->get_remaining(), 0.5, 1e-9);
    tree.set_paused(false);
    // Half a second is left and forty frames cover 0.67, so the extra frames would expose a second
    // finish.
    for (int i = 0; i < 40; ++i) tree.frame(1.0 / 60);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(clock->is_running());
}

TEST(KWHighscoreFlowNode, IsATreeMemberWithTheWholeFlow) {
    SceneTree tree;
    auto* flow = tree.root()->make_child<KWHighscoreFlow>();
    flow->set_places(2);
    int wanted = 0;
    flow->name_wanted.connect([&](int, int64_t) { ++wanted; });
    flow->offer(10);
    EXPECT_EQ(wanted, 1);
    EXPECT_EQ(tree.root()->get_node("KWHighscoreFlow"), flow);
}

}  // namespace
