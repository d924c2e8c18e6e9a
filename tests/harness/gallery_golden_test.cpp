/*
 * Draws the gallery at two window sizes and compares the picture with stored ones, first from the
 * top and then scrolled to the end, so each size has two goldens.
 */
#include <gtest/gtest.h>

#include "platform/harness/app_harness.h"
#include "platform/input/input_queue.h"
#include "platform/render/image.h"
#include "platform/ui/scroll_container.h"
#include "tests/support/golden.h"

namespace {
class GalleryGolden : public ::testing::TestWithParam<const char*> {};

TEST_P(GalleryGolden, MatchesItsGolden) {
    std::string size = GetParam();
    AppHarness app({"--gallery", "--size", size});
    ASSERT_TRUE(app.booted());
    app.step(2);
    auto shot = app.screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matches_golden(*shot, "tests/harness/goldens/gallery_" + size + ".png"));
    // The rest of the screen, scrolled by the wheel to its end.
    for (int i = 0; i < 30; ++i) {
        // All thirty wheel events are queued before the next step. Together they must cover more
        // than the scroll range, so that the view stops exactly at max_scroll().
        InputEvent wheel = InputEvent::pointer(InputType::Wheel, {540, 960});
        wheel.wheel = {0, -1};
        InputQueue::instance().push(wheel);
    }
    app.step(2);
    auto* scroll = app.node_as<ScrollContainer>("Scroll");
    ASSERT_TRUE(scroll);
    EXPECT_DOUBLE_EQ(scroll->scroll(), scroll->max_scroll());
    shot = app.screenshot();
    EXPECT_TRUE(matches_golden(*shot, "tests/harness/goldens/gallery_" + size + "_end.png"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, GalleryGolden, ::testing::Values("540x960", "1080x1920"));
}  // namespace
