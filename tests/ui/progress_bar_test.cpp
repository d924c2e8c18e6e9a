/*
 * Checks a progress bar's range, clamping and fill on one bar in a windowless scene tree, each
 * step starting from the state the step before it left.
 */
#include <gtest/gtest.h>

#include "platform/ui/progress_bar.h"
#include "tests/ui/ui_fixture.h"

TEST(ProgressBar, ShowsTheValueAsAShareOfItsRange) {
    UiFixture f;
    auto* bar = f.scene->make_child<ProgressBar>();
    bar->set_rect({0, 0, 400, 20});
    f.frame();
    EXPECT_DOUBLE_EQ(bar->max_value(), 100);
    bar->set_value(25);
    EXPECT_DOUBLE_EQ(bar->ratio(), 0.25);
    EXPECT_EQ(bar->fill_rect(), Rect2(0, 0, 100, 20));
    bar->set_value(140);
    EXPECT_DOUBLE_EQ(bar->value(), 100);
    bar->set_value(std::nan(""));
    EXPECT_DOUBLE_EQ(bar->value(), 100);
    // The held 100 comes down to 10, which is the full share: (10 - 0) / 10.
    bar->set_range(10, 0);  // turned round, the value kept inside
    EXPECT_DOUBLE_EQ(bar->min_value(), 0);
    EXPECT_DOUBLE_EQ(bar->value(), 10);
    EXPECT_DOUBLE_EQ(bar->ratio(), 1.0);
    EXPECT_EQ(bar->mouse_filter(), MouseFilter::Ignore);
}
