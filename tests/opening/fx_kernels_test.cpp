/*
 * Runs the two picture kernels, disintegrate and shine, on a small drawn picture and judges the
 * result by its pixels. A test draws two_tone, sets named parameters on a kernel, calls apply_to
 * and compares the returned picture with the source through a pixel hash, the sum of alpha or one
 * probed pixel. Parameters stay set on a kernel between calls, so the order of set_param calls
 * within a test matters.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>

#include "addons/keelwork/modules/fx/kw_disintegrate_kernel.h"
#include "addons/keelwork/modules/fx/kw_shine_kernel.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"

namespace {
// An opaque picture with a dark half and a bright half, on a transparent border.
std::shared_ptr<Image> two_tone(int side = 120) {
    // At side 120 the dark half covers x 10 to 110 and y 10 to 60, the bright half y 60 to 110,
    // which leaves a border 10 pixels wide.
    auto img = Image::create(side, side);
    Canvas c(*img);
    c.fill_rect({10, 10, side - 20.0, (side - 20) / 2.0}, Color(0, 0, 0, 1));
    c.fill_rect({10, side / 2.0, side - 20.0, (side - 20) / 2.0}, Color(0.9, 0.9, 0.9, 1));
    return img;
}

// A pixel of the dark half where the band's middle passes at progress 0.5.
constexpr Vec2i DARK_ON_BAND{62, 56};

// Alpha sits in the top byte of a pixel, so an opaque pixel adds 1 and the 120 pixel picture sums
// to about 100 * 100 = 10000.
double alpha_sum(const Image& img) {
    double sum = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) sum += (img.pixel(x, y) >> 24) / 255.0;
    return sum;
}

// Premultiplied pixels never hold a channel above their alpha.
bool premultiplied_valid(const Image& img) {
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            uint32_t p = img.pixel(x, y), a = p >> 24;
            if (((p >> 16) & 0xFF) > a || ((p >> 8) & 0xFF) > a || (p & 0xFF) > a) return false;
        }
    return true;
}

TEST(DisintegrateKernel, TakesThePictureAwayAsProgressRises) {
    auto src = two_tone();
    KWDisintegrateKernel k;
    // The loop also leaves grain, ember_width and drift at 0.5 for the rest of the test; only
    // progress is changed below.
    for (const char* p : {"progress", "grain", "ember_width", "drift"}) EXPECT_TRUE(k.set_param(p, 0.5)) << p;

    k.set_param("progress", 0.0);
    EXPECT_EQ(k.apply_to(*src)->pixel_hash(), src->pixel_hash()) << "progress 0 shows the picture untouched";
    double previous = alpha_sum(*src);
    for (double progress : {0.2, 0.4, 0.6, 0.8}) {
        k.set_param("progress", progress);
        auto out = k.apply_to(*src, 0.5);
        double now = alpha_sum(*out);
        // Each step is compared with the one before it, not with the source, so the loss has to
        // grow at every step.
        EXPECT_LT(now, previous) << "at " << progress;
        EXPECT_TRUE(premultiplied_valid(*out));
        previous = now;
    }
    k.set_param("progress", 1.0);
    EXPECT_EQ(alpha_sum(*k.apply_to(*src)), 0.0);
}

TEST(DisintegrateKernel, OutOfRangeParametersStayUsable) {
    auto src = two_tone(64);
    KWDisintegrateKernel k;
    for (double v : {-3.0, 0.0, 7.5}) {
        k.set_param("grain", v);
        k.set_param("ember_width", v);
        k.set_param("drift", v);
        // Progress stays at a plain 0.5 while the other three take the extreme values. The checks
        // ask for a valid picture with less alpha, not for a particular way of limiting the
        // values.
        k.set_param("progress", 0.5);
        auto out = k.apply_to(*src, 3.0);
        ASSERT_TRUE(out);
        EXPECT_TRUE(premultiplied_valid(*out));
        EXPECT_LT(alpha_sum(*out), alpha_sum(*src));
    }
}

TEST(ShineKernel, LightsOnlyTheMarkAndOnlyWhileTheBandIsOverIt) {
    auto src = two_tone();
    KWShineKernel k;
    k.set_param("alpha_only", 1.0);
    k.set_param("band_strength", 1.0);
    // At both ends of the lap the band lies outside the picture: nothing pops on or off.
    for (double progress : {0.0, 1.0}) {
        k.set_param("progress", progress);
        EXPECT_EQ(k.apply_to(*src)->pixel_hash(), src->pixel_hash()) << progress;
    }
    k.set_param("progress", 0.5);
    auto lit = k.apply_to(*src);
    EXPECT_TRUE(premultiplied_valid(*lit));
    // Exact equality works on these doubles because both sums add the same values in the same
    // order when no alpha has changed.
    EXPECT_EQ(alpha_sum(*lit), alpha_sum(*src)) << "light changes no alpha";
    EXPECT_EQ(lit->pixel(2, 2), 0u) << "the transparent border stays dark";
    // The middle of the band falls on the middle of the picture, dark half included.
    EXPECT_GT(lit->color_at(DARK_ON_BAND.x, DARK_ON_BAND.y).r, 0.5);

    // Progress is still 0.5, where the band was just seen to light the picture, so only the zero
    // strength can explain an untouched result.
    k.set_param("band_strength", 0.0);
    EXPECT_EQ(k.apply_to(*src)->pixel_hash(), src->pixel_hash());
}

TEST(ShineKernel, AlphaOnlyLetsDarkFacetsCatchTheLight) {
    auto src = two_tone();
    KWShineKernel k;
    k.set_param("band_strength", 1.0);
    k.set_param("progress", 0.5);
    k.set_param("alpha_only", 0.0);
    double dark_by_brightness = k.apply_to(*src)->color_at(DARK_ON_BAND.x, DARK_ON_BAND.y).r;
    k.set_param("alpha_only", 1.0);
    double dark_by_alpha = k.apply_to(*src)->color_at(DARK_ON_BAND.x, DARK_ON_BAND.y).r;
    // Only alpha_only differs between the two readings of the same dark pixel, and the margin of
    // 0.2 keeps a rounding difference from passing.
    EXPECT_GT(dark_by_alpha, dark_by_brightness + 0.2);
}

TEST(ShineKernel, DissolveTakesTheMarkAway) {
    auto src = two_tone();
    KWShineKernel k;
    k.set_param("dissolve", 0.5);
    auto half = k.apply_to(*src, 0.5);
    // The bounds are wide on purpose of the check: of a sum near 10000, between 1000 and 9000 has
    // to remain halfway through.
    EXPECT_GT(alpha_sum(*half), 0.1 * alpha_sum(*src));
    EXPECT_LT(alpha_sum(*half), 0.9 * alpha_sum(*src));
    EXPECT_TRUE(premultiplied_valid(*half));
    k.set_param("dissolve", 1.0);
    EXPECT_EQ(alpha_sum(*k.apply_to(*src)), 0.0);
}
}  // namespace
