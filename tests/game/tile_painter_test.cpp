/*
 * Checks how a merge tile is laid out and painted, and the colour arithmetic behind it. The
 * fixture selects the shipped data once, as the tile's frame is loaded from there. Geometry tests
 * compare measured rectangles with worked numbers; painting tests draw on small in-memory images
 * and read pixels back, deriving expected colours from the one shared TINT. The colour tests are
 * plain tests outside the fixture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/scripts/ui/merge_tile.h"
#include "game/scripts/ui/tile_colors.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/ui/theme.h"
#include "tests/game/shipped_data.h"

namespace {
constexpr Color TINT{0.6, 0.46, 0.34, 1.0};

Picture solid_art(const Color& c) {
    auto img = Image::create(256, 256);
    img->fill(c);
    return Picture::from_data(img, "solid");
}

// The bounds of the pixels with any alpha.
Rect2 inked_bounds(const Image& img) {
    // The bounds start inverted, so the first inked pixel sets all four. On an image with no ink
    // they stay so and the returned size is negative: a blank 220 by 180 image gives -220 by -180.
    int x0 = img.width(), y0 = img.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.color_at(x, y).a > 0.02) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
    // Both ends are inclusive, hence the + 1: ink in columns 3 to 5 is three wide.
    return {double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
}

void expect_color_near(const Color& a, const Color& b, double tol, const char* what) {
    EXPECT_NEAR(a.r, b.r, tol) << what;
    EXPECT_NEAR(a.g, b.g, tol) << what;
    EXPECT_NEAR(a.b, b.b, tol) << what;
}

class TilePainter : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ShippedData::use(); }
};

TEST_F(TilePainter, MeasuresFollowTheTileSide) {
    const struct {
        double side, corner, border, shadow, inset, art;
    } cases[] = {
        {128, 13, 1, 3, 1.5, 112},
        {158, 15, 1, 3, 1.85, 138.25},
        {39.31, 4, 1, 1, 0.46, 34.4},
    };
    for (const auto& c : cases) {
        // Corner, border and shadow are expected as whole numbers and compared exactly; inset and
        // art scale with the side and get a tolerance. Art is 0.875 of the side: 158 gives 138.25,
        // and 39.31 gives 34.396, within 0.01 of 34.4.
        const auto m = MergeTile::measures({0, 0, c.side, c.side});
        EXPECT_EQ(m.corner, c.corner) << c.side;
        EXPECT_EQ(m.border, c.border) << c.side;
        EXPECT_EQ(m.shadow, c.shadow) << c.side;
        EXPECT_NEAR(m.card.left(), c.inset, 0.005) << c.side;
        EXPECT_NEAR(m.card.size.x, c.side - 2 * c.inset, 0.01) << c.side;
        EXPECT_NEAR(m.art.size.x, c.art, 0.01) << c.side;
    }
}

TEST_F(TilePainter, ASlotDrawsASquareTileSharingItsCentre) {
    const Rect2 slot{17, 29, 180, 128};
    const auto m = MergeTile::measures(slot);
    // The tile's side is the slot's shorter one, 128, and the spare 180 - 128 = 52 is split
    // evenly, so the left edge is 17 + 26 = 43.
    EXPECT_EQ(m.square, Rect2(43, 29, 128, 128));
    EXPECT_EQ(m.art.center(), slot.center());
    EXPECT_EQ(m.card.center(), slot.center());
    for (bool silhouette : {false, true}) {
        auto img = Image::create(220, 180);
        {
            Canvas c(*img);
            MergeTile::paint(c, slot, solid_art(Color(1, 0, 0, 1)), TINT, 1.0, silhouette);
        }
        // Card, shadow and frame spread evenly about the slot's centre.
        const Rect2 ink = inked_bounds(*img);
        EXPECT_NEAR(ink.center().x, slot.center().x, 0.51) << silhouette;
        EXPECT_NEAR(ink.center().y, slot.center().y, 0.51) << silhouette;
        // 128 less the 1.5 inset on both sides is a card of 125; a shadow of 3 on both sides makes
        // 131.
        EXPECT_NEAR(ink.size.x, 128 - 2 * 1.5 + 2 * 3, 2.0) << "the shadow reaches past the card";
    }
}

TEST_F(TilePainter, PictureSilhouetteAndBareCard) {
    const Color fill = TileColors::card_fill(TINT);
    auto paint = [](const Picture& art, bool silhouette) {
        auto img = Image::create(96, 96);
        Canvas c(*img);
        MergeTile::paint(c, {0, 0, 96, 96}, art, TINT, 1.0, silhouette);
        return img;
    };
    // Without a picture: card and frame, the card's darkened accent in the middle.
    auto bare = paint({}, false);
    expect_color_near(bare->color_at(48, 48), fill, 0.02, "bare card");
    auto shown = paint(solid_art(Color(1, 0, 0, 1)), false);
    expect_color_near(shown->color_at(48, 48), Color(1, 0, 0), 0.02, "picture");
    // A silhouette is the picture's shape in black at 0.62 over the accent card.
    auto silhouette = paint(solid_art(Color(1, 0, 0, 1)), true);
    // Black at 0.62 leaves 0.38 of the fill beneath, which is what darkening by 0.62 gives. None
    // of the picture's red may come through.
    expect_color_near(silhouette->color_at(48, 48), TileColors::darkened(fill, 0.62), 0.02, "silhouette");
    // Outside the picture's square the card shows in both.
    expect_color_near(silhouette->color_at(4, 48), shown->color_at(4, 48), 0.01, "card keeps its accent");
    // The frame over a silhouette shows at 0.45 of its strength: compare what it adds at the top
    // bevel over a card without a picture.
    ASSERT_TRUE(MergeTile::frame()) << "the shipped frame loads";
    auto bare_silhouette = paint({}, true);
    const double card_top = TileColors::luminance(fill);
    const double full = TileColors::luminance(bare->color_at(48, 2)) - card_top;
    const double faint = TileColors::luminance(bare_silhouette->color_at(48, 2)) - card_top;
    // A frame that added next to nothing would make the comparison below meaningless, so the test
    // stops here.
    ASSERT_GT(full, 0.02) << "the frame lightens the card's top edge";
    EXPECT_GT(faint, 0.0);
    EXPECT_LT(faint, full);
}

TEST_F(TilePainter, CountBadgeHugsTheDigits) {
    const ThemeFont font;
    const struct {
        double side, share, font_size;
    } cases[] = {{128, 0.2, 25}, {126.79, 0.3, 38}, {40, 0.2, 14}, {39.31, 0.3, 14}};
    for (const auto& c : cases) {
        const Rect2 box{10, 20, c.side, c.side};
        const auto b = MergeTile::count_badge(box, 7, font, c.share);
        // The font size is the side times the share, cut down to a whole number and at least 14:
        // 128 x 0.2 = 25.6 gives 25, while 40 x 0.2 = 8 gives 14.
        EXPECT_EQ(b.font_size, c.font_size) << c.side;
        EXPECT_DOUBLE_EQ(b.digit_height, c.font_size * 0.72);
        // For the 128 tile: digits 25 x 0.72 = 18 high, padding 18 x 0.34 = 6.12, pill 18 + 2 x
        // 6.12 = 30.24 high.
        EXPECT_DOUBLE_EQ(b.padding, b.digit_height * 0.34);
        EXPECT_NEAR(b.pill.size.y, b.digit_height + 2 * b.padding, 1e-9);
        EXPECT_NEAR(b.pill.size.x, b.text_width + 2 * b.padding, 1e-9);
        EXPECT_GT(b.text_width, 0.0);
        EXPECT_NEAR(b.pill.right(), box.right() - 0.07 * c.side, 1e-9);
        EXPECT_NEAR(b.pill.bottom(), box.bottom() - 0.07 * c.side, 1e-9);
        // Text is placed by its baseline, so the point lies one digit height below the top padding
        // and the digits fill the space between the paddings.
        EXPECT_EQ(b.baseline, b.pill.position + Vec2(b.padding, b.padding + b.digit_height));
    }
    EXPECT_GT(MergeTile::count_badge({0, 0, 128, 128}, 25, font).text_width,
              MergeTile::count_badge({0, 0, 128, 128}, 2, font).text_width);
    auto img = Image::create(128, 128);
    Canvas c(*img);
    EXPECT_TRUE(MergeTile::paint_count(c, {0, 0, 128, 128}, 3, nullptr).empty()) << "no font, no badge";
    EXPECT_EQ(img->pixel_hash(), Image::create(128, 128)->pixel_hash()) << "and nothing drawn";
}

TEST_F(TilePainter, CachedPaintingGivesThePaintedPixels) {
    const Picture art = solid_art(Color(0.2, 0.7, 0.3, 1));
    // The first rectangle lies between pixels, where a cached copy put back at a rounded position
    // would differ from direct painting.
    for (const Rect2& r : {Rect2(3.25, 7.5, 126.79, 126.79), Rect2(10, 10, 64, 64)}) {
        auto direct = Image::create(150, 150), cached = Image::create(150, 150);
        {
            Canvas c(*direct);
            MergeTile::paint(c, r, art, TINT, 0.4);
        }
        // The first pass can fill the cache and the second draw from it. Only the second image is
        // compared, and each pass gets a fresh one so that nothing is painted twice over.
        for (int twice = 0; twice < 2; ++twice) {
            auto img = Image::create(150, 150);
            {
                Canvas c(*img);
                MergeTile::paint_cached(c, r, art, TINT, 0.4);
            }
            if (twice) cached = img;
        }
        EXPECT_EQ(direct->pixel_hash(), cached->pixel_hash()) << r.position.x;
    }
}

TEST(TileColors, LuminanceDarkeningAndMixingUseTheStoredComponents) {
    EXPECT_DOUBLE_EQ(TileColors::luminance(Color(1, 0, 0)), 0.2126);
    EXPECT_DOUBLE_EQ(TileColors::luminance(Color(0, 1, 0)), 0.7152);
    EXPECT_DOUBLE_EQ(TileColors::luminance(Color(0, 0, 1, 0.2)), 0.0722);
    // The weights apply to the components as stored, with no conversion to linear light: 0.0283 +
    // 0.1150 + 0.0193 = 0.1626.
    EXPECT_NEAR(TileColors::luminance(Color(0.1333, 0.1608, 0.2667)), 0.1626, 5e-5) << "the default plate";
    const Color d = TileColors::darkened(Color(0.5, 1.0, 0.25, 0.6), 0.66);
    EXPECT_NEAR(d.r, 0.17, 1e-12);
    EXPECT_NEAR(d.g, 0.34, 1e-12);
    EXPECT_NEAR(d.b, 0.085, 1e-12);
    EXPECT_EQ(d.a, 0.6) << "darkening keeps alpha";
    const Color m = TileColors::mixed(Color(0, 0.5, 1, 0), Color(1, 1, 1, 1), 0.25);
    EXPECT_DOUBLE_EQ(m.r, 0.25);
    EXPECT_DOUBLE_EQ(m.g, 0.625);
    EXPECT_DOUBLE_EQ(m.b, 1.0);
    EXPECT_DOUBLE_EQ(m.a, 0.25) << "mixing moves alpha too";
    // The card's edge is its fill seen through the rim's white at 0.3.
    EXPECT_NEAR(TileColors::luminance(TileColors::card_edge(Color(0, 0, 0))), 0.3, 1e-12);
    // A white tint is first darkened to 0.34, of which 0.7 shows under the rim: 0.238 + 0.3 =
    // 0.538.
    EXPECT_NEAR(TileColors::luminance(TileColors::card_edge(Color(1, 1, 1))), 0.3 + 0.7 * 0.34, 1e-12);
}

TEST(TileColors, ChargeColoursAreLiftedUntilTheyStandOutFromThePlate) {
    const Color plate(0.1333, 0.1608, 0.2667);
    const double g = TileColors::luminance(plate);
    const struct {
        Color accent;
        int lifts;  // expected steps toward white
    } cases[] = {
        {Color(0, 0, 0), 6},              // black needs six: 1 - 0.85^6 = 0.623
        {Color(0.35, 0.55, 0.95), 2},     // the default accent: one lift leaves 0.443
        {Color(0.1333, 0.1608, 0.2667), 5},  // the plate itself
        {Color(1.0, 0.88, 0.56), 0},      // light already
        {Color(0.9, 0.9, 0.0), 0},        // stands out from the start
    };
    for (const auto& c : cases) {
        // The last three arguments are the luminance gap to reach, the share of white mixed in by
        // each step and the most steps allowed. The plate's luminance is 0.1626, so a lighter
        // colour must reach 0.6126: black has 0.556 after five lifts and 0.623 after six.
        const Color lifted = TileColors::lifted_against(c.accent, plate, 0.45, 0.15, 12);
        Color expected = c.accent;
        for (int i = 0; i < c.lifts; ++i) expected = TileColors::mixed(expected, Color(1, 1, 1, 1), 0.15);
        EXPECT_NEAR(lifted.r, expected.r, 1e-12) << c.lifts;
        EXPECT_NEAR(lifted.g, expected.g, 1e-12) << c.lifts;
        EXPECT_GE(std::abs(TileColors::luminance(lifted) - g), 0.45);
        EXPECT_GE(TileColors::luminance(lifted), TileColors::luminance(c.accent)) << "never darker";
    }
    // A ground no lift can escape stops after twelve steps.
    const Color lifted = TileColors::lifted_against(Color(0.5, 0.5, 0.5), Color(0.8, 0.8, 0.8), 0.45, 0.15, 12);
    // White itself is only 0.2 above this ground, so the 0.45 gap is out of reach and the step
    // limit ends the lifting.
    Color expected(0.5, 0.5, 0.5);
    for (int i = 0; i < 12; ++i) expected = TileColors::mixed(expected, Color(1, 1, 1, 1), 0.15);
    EXPECT_NEAR(lifted.r, expected.r, 1e-12);
}
}  // namespace
