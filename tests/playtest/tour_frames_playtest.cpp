// The guided tour waits for the player with its gesture repeating: each frame of that wait
// redraws only the moving hint, never the dimmed screen around it.
#include "tests/playtest/playtest_fixture.h"

#include <algorithm>

namespace {

class TourFrames : public PlaytestFixture {};

TEST_F(TourFrames, TheRepeatingGestureRedrawsOnlyItsPatch) {
    boot({}, {}, true);
    play();
    step(60);
    ASSERT_TRUE(tour()->is_open());
    long long most = 0;
    for (int i = 0; i < 120; ++i) {
        step();
        most = std::max(most, app->last_frame_stats().rasterised_pixels);
    }
    const Rect2 spot = tour()->spotlight_rect();
    EXPECT_LE(most, static_cast<long long>(spot.size.x * spot.size.y)) << "the tap step";
}

}  // namespace
