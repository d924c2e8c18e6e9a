// Canvas primitives on an image surface: shapes land where and how they are asked, and bad input
// never breaks the surface for later drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/core/log.h"
#include "platform/render/canvas.h"
#include "platform/render/font_system.h"
#include "platform/render/image.h"
#include "platform/render/image_diff.h"
#include "tests/support/test_paths.h"

namespace {
constexpr double PI = std::numbers::pi;

// A new image starts fully transparent; the tests rely on it when they expect alpha 0 where
// nothing was drawn.
std::shared_ptr<Image> blank(int w = 200, int h = 200) { return Image::create(w, h); }
// Alpha is the top byte of the packed pixel, so opaque green reads 0xFF00FF00.
int alpha_at(const Image& img, int x, int y) { return static_cast<int>(img.pixel(x, y) >> 24); }

// Straight 8-bit channels of a pixel.
struct Rgba {
    int r, g, b, a;
};
// Rounds each channel to the nearest step instead of truncating, so 0.2 gives 51 and 0.5 gives
// 128.
Rgba rgba(const Image& img, int x, int y) {
    Color c = img.color_at(x, y);
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255)), static_cast<int>(std::lround(c.a * 255))};
}
// Compares channel by channel with one tolerance, and `what` names the sample in a failure. The
// checks are EXPECTs, so the remaining samples still run.
void expect_near(Rgba got, Rgba want, int tol, const char* what) {
    EXPECT_NEAR(got.r, want.r, tol) << what;
    EXPECT_NEAR(got.g, want.g, tol) << what;
    EXPECT_NEAR(got.b, want.b, tol) << what;
    EXPECT_NEAR(got.a, want.a, tol) << what;
}
}  // namespace

TEST(CanvasTest, StrokesHaveTheirWidthCapsAndDashes) {
    auto img = blank(300, 200);
    {
        Canvas c(*img);
        c.draw_line({20, 50}, {120, 50}, Color(1, 1, 1), Stroke(8, LineCap::Butt));
        c.draw_line({20, 100}, {120, 100}, Color(1, 1, 1), Stroke(8, LineCap::Round));
        static constexpr double DASH[] = {10, 10};
        Stroke dashed(4);
        dashed.dashes = DASH;
        c.draw_line({20, 150}, {220, 150}, Color(1, 1, 1), dashed);
    }
    // An 8 px line centred on y = 50 covers rows 46..53 exactly.
    EXPECT_EQ(alpha_at(*img, 60, 46), 255);
    EXPECT_EQ(alpha_at(*img, 60, 53), 255);
    EXPECT_EQ(alpha_at(*img, 60, 45), 0);
    EXPECT_EQ(alpha_at(*img, 60, 54), 0);
    // Butt ends stop at the end point; round ones reach half the width beyond it.
    EXPECT_EQ(alpha_at(*img, 122, 50), 0);
    // x = 122 is 2 px past the end point at 120, and a round cap on an 8 px line reaches 4 px, to
    // 124.
    EXPECT_GT(alpha_at(*img, 122, 100), 200);
    // Dashes: on from 20 to 30, off from 30 to 40.
    EXPECT_EQ(alpha_at(*img, 25, 150), 255);
    EXPECT_EQ(alpha_at(*img, 35, 150), 0);
    // The pattern starts again after 20 px, so the line is on once more from 40 to 50.
    EXPECT_EQ(alpha_at(*img, 45, 150), 255);
}

TEST(CanvasTest, ArcsRunClockwiseFromTheirStart) {
    auto img = blank();
    {
        Canvas c(*img);
        // From 12 o'clock a quarter turn clockwise: through 1:30, not through 10:30.
        c.draw_arc({100, 100}, 60, -PI / 2, 0, Color(1, 1, 1), Stroke(6));
    }
    // Offset of the ring's 45 degree points along each axis, about 42.4. The upper right sample
    // falls on pixel (142, 57) and the upper left one on (57, 57), well inside the 6 px stroke if
    // the arc passes there.
    double d = 60 / std::sqrt(2.0);
    EXPECT_EQ(alpha_at(*img, 100, 40), 255);
    EXPECT_EQ(alpha_at(*img, static_cast<int>(100 + d), static_cast<int>(100 - d)), 255);
    EXPECT_EQ(alpha_at(*img, static_cast<int>(100 - d), static_cast<int>(100 - d)), 0);
    EXPECT_EQ(alpha_at(*img, 100, 160), 0);
}

TEST(CanvasTest, RoundedBoxesKeepTheirCornersAndClampRadii) {
    auto img = blank();
    {
        Canvas c(*img);
        c.fill_rounded_rect({10, 10, 100, 60}, 20, Color(1, 0, 0));
        // Radii wider than the box make round ends, not an error.
        c.fill_rounded_rect({10, 100, 160, 40}, 500, Color(0, 1, 0));
    }
    // The corner circle has its centre at (30, 30) and radius 20; this pixel is about 26 away from
    // it, so it lies outside the rounding.
    EXPECT_EQ(alpha_at(*img, 11, 11), 0);
    EXPECT_EQ(alpha_at(*img, 60, 40), 255);
    // The radius 500 is cut to 20, half the box's height, so this corner is as empty as the one
    // above.
    EXPECT_EQ(alpha_at(*img, 11, 101), 0);
    EXPECT_EQ(alpha_at(*img, 90, 120), 255);
    EXPECT_EQ(alpha_at(*img, 12, 120), 255);  // the round end reaches the left edge at its middle
}

TEST(CanvasTest, BoxBorderLiesOverTheFillAndTheShadowFadesOutward) {
    auto img = blank();
    Color fill(0.136, 0.187, 0.306);
    {
        Canvas c(*img);
        BoxStyle card;
        card.fill = fill;
        card.corners = 10;
        card.border = 4;
        card.border_color = Color(1, 1, 1, 0.3);
        card.shadow_size = 12;
        card.shadow_color = Color(0, 0, 0, 0.55);
        c.draw_box({50, 50, 100, 100}, card);
    }
    // The rim is the fill mixed toward white by the rim's alpha.
    Color rim = fill.lerp(Color(1, 1, 1), 0.3);
    // Row 51 lies in the 4 px border, which runs inward from the box edge at 50. Red, for example,
    // goes from 0.136 to 0.136 + 0.864 * 0.3 = 0.395, or 101. Alpha stays 255 because the fill
    // continues below the translucent border.
    expect_near(rgba(*img, 100, 51), {static_cast<int>(std::lround(rim.r * 255)), static_cast<int>(std::lround(rim.g * 255)),
                                      static_cast<int>(std::lround(rim.b * 255)), 255},
                2, "rim");
    expect_near(rgba(*img, 100, 100), {static_cast<int>(std::lround(fill.r * 255)), static_cast<int>(std::lround(fill.g * 255)),
                                       static_cast<int>(std::lround(fill.b * 255)), 255},
                1, "fill");
    // The shadow reaches 12 px out from the edge at 50, to row 38. Rows 46 and 40 are inside it,
    // the nearer one darker, and row 36 is past its end.
    int near_edge = alpha_at(*img, 100, 46), far_edge = alpha_at(*img, 100, 40);
    EXPECT_GT(near_edge, far_edge);
    EXPECT_GT(far_edge, 0);
    EXPECT_EQ(alpha_at(*img, 100, 36), 0);
}

TEST(CanvasTest, PicturesAreModulatedCroppedAndSilhouetted) {
    // The lower left quarter is left transparent. Drawn at 40 x 40, each picture pixel covers 10 x
    // 10, so the quarters meet 20 px into each box.
    auto pic = Image::create(4, 4);
    {
        Canvas p(*pic);
        p.fill_rect({0, 0, 2, 2}, Color(0.2, 0.6, 1.0));       // top left
        p.fill_rect({2, 0, 2, 4}, Color(1.0, 0.8, 0.2, 0.5));  // right half, half transparent
    }
    auto img = blank(400, 100);
    {
        Canvas c(*img);
        c.draw_image(*pic, {0, 0, 40, 40});
        c.draw_image(*pic, {50, 0, 40, 40}, Color(1, 0.5, 0.5, 1));
        c.draw_image(*pic, {100, 0, 40, 40}, Color(1, 1, 1, 0.5));
        c.draw_image(*pic, {150, 0, 40, 40}, Color(0, 0, 0, 0.62));
        // The second rectangle selects the source part, here the opaque top left quarter, in the
        // picture's own pixels.
        c.draw_image(*pic, {200, 0, 40, 40}, {0, 0, 2, 2}, Color(1, 1, 1, 1));
    }
    expect_near(rgba(*img, 5, 5), {51, 153, 255, 255}, 1, "plain");
    expect_near(rgba(*img, 35, 20), {255, 204, 51, 128}, 2, "plain, half transparent");
    // Each channel is multiplied by the tint: 0.2 * 1, 0.6 * 0.5 and 1.0 * 0.5 give 51, 77 and
    // 128.
    expect_near(rgba(*img, 55, 5), {51, 77, 128, 255}, 2, "tinted");
    expect_near(rgba(*img, 105, 5), {51, 153, 255, 128}, 2, "faded");
    expect_near(rgba(*img, 155, 5), {0, 0, 0, 158}, 2, "silhouette");
    // A black tint leaves only the picture's alpha, times the tint's own: 0.5 * 0.62 * 255 is 79,
    // against 158 for the opaque part.
    expect_near(rgba(*img, 185, 20), {0, 0, 0, 79}, 2, "silhouette of the translucent half");
    // The cropped quarter fills the whole box, edges included.
    expect_near(rgba(*img, 238, 38), {51, 153, 255, 255}, 1, "crop");
    EXPECT_EQ(alpha_at(*img, 195, 50), 0);
}

TEST(CanvasTest, SmallRadialGradientMatchesThePreciseOne) {
    std::vector<GradientStop> stops{{0, Color(1, 0.95, 0.7, 0.9)}, {0.6, Color(0.9, 0.5, 0.2, 0.5)}, {1, Color(0.2, 0.1, 0.4, 0)}};
    auto fast = blank(), exact = blank();
    {
        Canvas c(*fast);
        c.fill_rect({0, 0, 200, 200}, Gradient::radial({100, 90}, Vec2(80, 60), stops));
    }
    {
        Canvas c(*exact);
        // The last argument asks for the precise gradient, which serves as the reference for the
        // default one.
        c.fill_rect({0, 0, 200, 200}, Gradient::radial({100, 90}, Vec2(80, 60), stops, true));
    }
    // Within 6 of 255 everywhere (the worst is the cone's tip at the centre).
    ImageDiff d = ImageDiff::compare(*fast, *exact, 6);
    EXPECT_EQ(d.differing_pixels, 0) << "largest difference " << d.max_channel_difference;
    // Beyond the last stop both pad with its colour: transparent.
    EXPECT_EQ(alpha_at(*fast, 100, 5), 0);
    EXPECT_EQ(alpha_at(*fast, 5, 90), 0);
}

TEST(CanvasTest, AGroupFadesAsOnePicture) {
    auto img = blank();
    {
        Canvas c(*img);
        c.begin_group();
        c.fill_rect({20, 20, 100, 100}, Color(1, 1, 1));
        c.fill_rect({60, 60, 100, 100}, Color(1, 1, 1));
        c.end_group(0.5);
    }
    EXPECT_EQ(alpha_at(*img, 40, 40), alpha_at(*img, 80, 80));  // the overlap is no darker
    // The squares are opaque inside the group and the 0.5 is applied once, to the result. Fading
    // each square by itself would give 0.75 in the overlap, about 191.
    EXPECT_NEAR(alpha_at(*img, 80, 80), 128, 1);
}

TEST(CanvasTest, TextLeavesNoCurrentPointBehind) {
    // Text needs the fonts loaded from the data folder next to the binary, so the test stops here
    // if they can't be.
    ASSERT_TRUE(FontSystem::instance().init(binary_dir() / "data"));
    auto img = blank(300, 200);
    {
        Canvas c(*img);
        c.draw_text("2/6", TextStyle{}, {10, 10}, Color(1, 1, 1));
        // An arc after the text must not be joined to where the text began.
        c.begin_path();
        c.arc_to({250, 150}, 20, 0, PI);
        c.stroke_path(Color(1, 1, 1), Stroke(4));
    }
    for (int x = 60; x < 220; x += 10) {
        int y = static_cast<int>(10 + (x - 10) * (150.0 - 10) / (230 - 10));
        EXPECT_EQ(alpha_at(*img, x, y), 0) << x;
    }
}

TEST(CanvasTest, BadInputDrawsNothingAndLeavesTheCanvasUsable) {
    LogCapture log;
    auto img = blank(100, 100);
    {
        Canvas c(*img);
        static constexpr double ZEROS[] = {0, 0};
        static constexpr double NEGATIVE[] = {5, -1};
        Stroke z(3);
        z.dashes = ZEROS;
        c.draw_line({0, 10}, {100, 10}, Color(1, 1, 1), z);  // drawn solid
        Stroke n(3);
        n.dashes = NEGATIVE;
        // A negative dash length is treated like the all-zero pattern: the line comes out solid,
        // as the check at (50, 20) expects.
        c.draw_line({0, 20}, {100, 20}, Color(1, 1, 1), n);
        // A zero, NaN or infinite transform must be dropped on the spot. If one took hold, the
        // drawing after it would have no usable coordinates.
        c.scale(0);
        c.scale(Vec2(NAN, 1));
        c.rotate(INFINITY);
        c.fill_rect({NAN, 0, 10, 10}, Color(1, 0, 0));
        c.fill_circle({50, 50}, -4, Color(1, 0, 0));
        c.draw_line({0, 30}, {100, 30}, Color(1, 1, 1), Stroke(0));
        c.restore();  // unmatched: refused with an error
        c.fill_rect({40, 60, 20, 20}, Color(0, 1, 0));
    }
    EXPECT_EQ(alpha_at(*img, 50, 10), 255);
    EXPECT_EQ(alpha_at(*img, 50, 20), 255);
    EXPECT_EQ(alpha_at(*img, 50, 30), 0);
    // Exact green at its plain coordinates shows two things at once: the refused transforms left
    // no trace, and the surface still accepts drawing.
    EXPECT_EQ(img->pixel(50, 70), 0xFF00FF00u);
    EXPECT_EQ(log.count(LogLevel::Error, "restore"), 1);
}

TEST(CanvasTest, DirtyRectanglesTellWhatNeedsDrawing) {
    auto img = blank(400, 400);
    // At scale 0.5 a drawing unit is half a pixel. Dirty rectangles are given in surface pixels,
    // while needs_redraw takes drawing units under the current transform.
    Canvas c(*img, 0.5);
    PixelRect dirty[] = {{10, 10, 20, 20}, {150, 150, 10, 10}};
    c.set_dirty_pixels(dirty);
    EXPECT_TRUE(c.needs_redraw({20, 20, 40, 40}));     // pixels 10..30
    EXPECT_TRUE(c.needs_redraw({300, 300, 20, 20}));   // pixels 150..160
    // Units 100..200 are pixels 50..100, past the first rectangle's end at 30 and short of the
    // second's start at 150.
    EXPECT_FALSE(c.needs_redraw({100, 100, 100, 100}));  // between the two
    c.translate({200, 200});
    // With the shift this is units 300..310, pixels 150..155, inside the second rectangle. Without
    // it, pixels 50..55 would touch neither.
    EXPECT_TRUE(c.needs_redraw({100, 100, 10, 10}));
}

TEST(CanvasTest, CoordinatesFarOffTheSurfaceAreSafe) {
    auto img = blank(100, 100);
    Canvas c(*img);
    PixelRect dirty[] = {{10, 10, 20, 20}};
    c.set_dirty_pixels(dirty);
    // Values past the range of a 32-bit int, and NaN, can't be converted to pixel numbers
    // directly; in C++ such a conversion is undefined. Bounds have to be limited or refused before
    // that.
    const Rect2 far[] = {{1e10, 1e10, 5, 5}, {-1e308, -1e308, 5, 5}, {-1e308, -1e308, 1e308, 1e308},
                         {NAN, 0, 5, 5}, {0, 0, 1e12, 1e12}};
    int calls = 0;
    for (const Rect2& r : far) {
        // The answer doesn't matter here, only that the call copes with the rectangle; the two
        // checks after the loop look at results.
        c.needs_redraw(r);
        c.draw_cached(7, r, [&calls](Canvas& inner) {
            ++calls;
            inner.fill_rect({0, 0, 1, 1}, Color(1, 0, 0));
        });
    }
    EXPECT_FALSE(c.needs_redraw({1e10, 1e10, 5, 5}));
    EXPECT_TRUE(c.needs_redraw({-1e10, -1e10, 2e10, 2e10})) << "it covers the dirty pixels";
    // The square at 40..50 lies outside the dirty rectangle at 10..30 and still appears: the dirty
    // list answers needs_redraw but doesn't clip drawing.
    c.fill_rect({40, 40, 10, 10}, Color(0, 1, 0));
    EXPECT_EQ(img->pixel(45, 45), 0xFF00FF00u);
}

TEST(CanvasTest, CachedDrawingsAreDrawnOncePerKeyAndSize) {
    int calls = 0;
    auto draw = [&calls](Canvas& c) {
        ++calls;
        // The circle spans 10..50 on both axes and so fits in the cached bounds 5..55 with room
        // for its soft edge; nothing is cut off.
        c.fill_circle({30, 30}, 20, Color(1, 0, 0));
    };
    auto img = blank(300, 100);
    auto direct = blank(300, 100);
    {
        Canvas c(*img);
        Canvas d(*direct);
        const uint64_t key = 0xC0FFEE;
        for (int i = 0; i < 3; ++i) {
            c.save();
            // The copies differ only by a whole-pixel shift, so the first call draws and the other
            // two reuse its result, leaving `calls` at 1.
            c.translate({i * 80.0, 10});
            c.draw_cached(key, {5, 5, 50, 50}, draw);
            c.restore();
            d.save();
            d.translate({i * 80.0, 10});
            d.fill_circle({30, 30}, 20, Color(1, 0, 0));
            d.restore();
        }
        EXPECT_EQ(calls, 1);
        c.save();
        // The 50 x 50 bounds now cover 100 x 100 pixels. Stretching the smaller copy would blur
        // it, so the same key needs a second drawing.
        c.scale(2);
        c.draw_cached(key, {5, 5, 50, 50}, draw);  // another pixel size: drawn again
        c.restore();
        EXPECT_EQ(calls, 2);
        c.save();
        c.rotate(0.3);
        c.draw_cached(key, {5, 5, 50, 50}, draw);  // turned: drawn directly each time
        c.draw_cached(key, {5, 5, 50, 50}, draw);
        c.restore();
        // Two from the upright sizes plus one for each turned call; a rotated drawing is neither
        // taken from the cache nor answered by it later.
        EXPECT_EQ(calls, 4);
    }
    // On whole-pixel positions the cached copies are the drawing itself.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(img->pixel(30 + i * 80, 40), direct->pixel(30 + i * 80, 40));
    EXPECT_EQ(img->pixel(12 + 80, 40), direct->pixel(12 + 80, 40));
}

TEST(CanvasTest, CachedShadowMatchesTheShellsItStandsFor) {
    for (double scale : {1.0, 0.5}) {
        // Fill and border are left at their defaults, so draw_box leaves just the shadow to
        // compare with the hand-made shells.
        BoxStyle box;
        box.corners = CornerRadii(12, 12, 4, 4);
        box.shadow_size = 10;
        box.shadow_offset = {3, 6};
        box.shadow_color = Color(0, 0, 0, 0.5);
        Rect2 rect(40, 40, 120, 80);
        auto cached = blank(), direct = blank();
        {
            Canvas c(*cached, scale);
            c.draw_box(rect, box);
        }
        {
            Canvas c(*direct, scale);
            // One shell for each device pixel of shadow: 10 at full scale, 5 at half scale, where
            // each shell grows by 2 units.
            int steps = static_cast<int>(std::lround(10 * scale));
            // Chosen so that all shells stacked reach the shadow's alpha: each lets through
            // 0.5^(1/steps), and together they let through 0.5. With 10 steps a shell has alpha
            // 0.067, with 5 steps 0.129.
            double each = 1.0 - std::pow(0.5, 1.0 / steps);
            for (int k = steps; k >= 1; --k) {
                double grow = 10.0 * k / steps;
                Rect2 r = rect.grow(grow);
                r.position += box.shadow_offset;
                // The corner radii grow with the rectangle, which keeps the shells evenly spaced
                // round the corners too.
                c.fill_rounded_rect(r, CornerRadii(12 + grow, 12 + grow, 4 + grow, 4 + grow), Color(0, 0, 0, each));
            }
        }
        ImageDiff d = ImageDiff::compare(*cached, *direct, 2);
        EXPECT_EQ(d.differing_pixels, 0) << "at scale " << scale << ", largest difference " << d.max_channel_difference;
    }
}

TEST(CanvasTest, EveryPictureShowsItsOwnPixelsThroughTheCache) {
    // Pictures made one after another have serials next to each other; a weak key mix once gave
    // two of them (143 and 147) one cached copy, so the second showed the first's pixels.
    for (int i = 0; i < 300; ++i) {
        auto picture = Image::create(8, 8);
        // The cycles of 7, 11 and 13 repeat together only after 1001 pictures, so all 300 colours
        // differ. Two of them differ by at least 1/12 in some channel, far more than the 0.01
        // allowed below, so a mixed-up copy can't pass.
        const Color colour((i % 7) / 6.0, (i % 11) / 10.0, (i % 13) / 12.0, 1.0);
        picture->fill(colour);
        auto target = Image::create(8, 8);
        {
            Canvas c(*target);
            // Size and position are the same for every picture, so only the picture's identity can
            // keep the cached copies apart.
            c.draw_image(*picture, {0, 0, 8, 8});
        }
        const Color shown = target->color_at(4, 4);
        ASSERT_NEAR(shown.r, colour.r, 0.01) << "picture " << i << " (serial " << picture->serial() << ")";
        ASSERT_NEAR(shown.g, colour.g, 0.01) << "picture " << i;
        ASSERT_NEAR(shown.b, colour.b, 0.01) << "picture " << i;
    }
}
