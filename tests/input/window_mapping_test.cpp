/*
 * Checks that WindowMapping fits the 1080x1920 layout into windows of various shapes, with bars
 * where the shape differs, and converts points both ways.
 */
#include <gtest/gtest.h>

#include "platform/input/window_mapping.h"

namespace {
// Points are the units of window positions and pixels those of the drawing surface; the two differ
// on HiDPI screens.
struct MappingCase {
    Vec2i points, pixels;
    double scale;
    Vec2 offset;
};

TEST(WindowMapping, LetterboxesTheLayoutIntoEveryWindow) {
    const MappingCase cases[] = {
        {{540, 960}, {540, 960}, 0.5, {0, 0}},        // the default window
        {{800, 960}, {800, 960}, 0.5, {130, 0}},      // wider: bars left and right
        {{1080, 1000}, {1080, 1000}, 1000.0 / 1920, {(1080 - 1080 * 1000.0 / 1920) / 2, 0}},
        {{540, 1200}, {540, 1200}, 0.5, {0, 120}},    // taller: bars above and below
        {{540, 960}, {1080, 1920}, 1.0, {0, 0}},      // HiDPI: twice the pixels per point
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points.x << "x" << c.points.y << " @ " << c.pixels.x << "x" << c.pixels.y);
        WindowMapping m(c.points, c.pixels);
        EXPECT_DOUBLE_EQ(m.scale(), c.scale);
        // The horizontal offset is a whole number. In the third case the layout is 562.5 wide,
        // leaving (1080 - 562.5) / 2 = 258.75, which is rounded to 259.
        EXPECT_DOUBLE_EQ(m.offset().x, std::round(c.offset.x));
        EXPECT_DOUBLE_EQ(m.offset().y, c.offset.y);
        // The layout's corners and centre land where they are drawn, and come back.
        for (Vec2 p : {Vec2{0, 0}, Vec2{540, 960}, Vec2{1079, 1919}, Vec2{300, 1700}}) {
            Vec2 w = m.layout_to_window(p);
            Vec2 back = m.window_to_layout(w);
            EXPECT_NEAR(back.x, p.x, 1e-9);
            EXPECT_NEAR(back.y, p.y, 1e-9);
        }
        Vec2 centre = m.window_to_layout({c.points.x / 2.0, c.points.y / 2.0});
        // Rounding the offset shifts the centre a little, and a shift of one pixel is 1 / scale
        // layout units, so the tolerance grows as the scale shrinks.
        EXPECT_NEAR(centre.x, 540, 2 / c.scale);
        EXPECT_NEAR(centre.y, 960, 2 / c.scale);
    }
}

TEST(WindowMapping, PointsInTheBarsLieOutsideTheLayout) {
    WindowMapping m({800, 960}, {800, 960});
    // This lies left of the layout: (60 - 130) / 0.5 = -140. The point at x = 799 gives 1338, past
    // the right edge at 1080.
    Vec2 bar = m.window_to_layout({60, 460});
    EXPECT_LT(bar.x, 0);
    EXPECT_FALSE(WindowMapping::inside_layout(bar));
    EXPECT_FALSE(WindowMapping::inside_layout(m.window_to_layout({799, 10})));
    Vec2 in = m.window_to_layout({160, 420});
    EXPECT_TRUE(WindowMapping::inside_layout(in));
    EXPECT_DOUBLE_EQ(in.x, 60);
    EXPECT_DOUBLE_EQ(in.y, 840);
}

TEST(WindowMapping, ADegenerateWindowStaysFinite) {
    WindowMapping m({0, 0}, {0, 0});
    // Converting back to the layout divides by the scale, so a window of no size must still give
    // one above zero.
    EXPECT_GT(m.scale(), 0);
    Vec2 p = m.window_to_layout({0, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}
}  // namespace
