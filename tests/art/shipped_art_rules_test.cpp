// The art rules on small synthetic pictures: each rule on its limits, and the pixel reader that
// feeds them reading files exactly as stored.
#include <gtest/gtest.h>
#include <png.h>

#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <fstream>
#include <functional>
#include <vector>

#include "platform/core/log.h"
#include "tests/support/shipped_art_rules.h"
#include "tests/support/test_paths.h"

namespace {
using Rules = ShippedArtRules;
using Rule = ShippedArtRules::Rule;
using Pixel = StraightPicture::Pixel;
using RuleList = std::vector<Rule>;

// Alpha 255 makes each inked pixel count as visible, so the glyph cases turn on the number of
// pixels alone.
constexpr Pixel INK{30, 60, 200, 255};

// Lays exactly glyph_pixels pixels in rows of 40, starting a quarter of the way in, so a test can
// sit right on a count limit. With side 128 and 101 pixels, that is two full rows from (32, 32)
// and 21 pixels in a third. The corners stay untouched.
StraightPicture icon(int side = 128, int glyph_pixels = 400, Pixel ink = INK) {
    StraightPicture p(side, side);
    for (int i = 0; i < glyph_pixels; ++i) p.set(side / 4 + i % 40, side / 4 + i / 40, ink);
    return p;
}

// Equal channels give a warmth of 0 and can never pass as lit road, so only the light varies with
// v.
StraightPicture grey(int w, int h, uint8_t v) { return StraightPicture(w, h, Pixel{v, v, v, 255}); }

// Pixels whose centres lie inside the triangle, opaque.
void fill_triangle(StraightPicture& p, std::array<std::pair<double, double>, 3> t) {
    // Cross product whose sign tells on which side of the line from a to b the point lies; it is
    // zero on the line itself.
    auto side = [](auto a, auto b, double x, double y) {
        return (b.first - a.first) * (y - a.second) - (b.second - a.second) * (x - a.first);
    };
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            const double d0 = side(t[0], t[1], cx, cy), d1 = side(t[1], t[2], cx, cy), d2 = side(t[2], t[0], cx, cy);
            // Accepts all three signs either way round, so the order of the corners doesn't
            // matter, and centres exactly on an edge are filled too.
            if ((d0 >= 0 && d1 >= 0 && d2 >= 0) || (d0 <= 0 && d1 <= 0 && d2 <= 0)) p.set(x, y, INK);
        }
}

// A slim arrowhead on the icon canvas whose tip points `degrees` above the rightward horizontal.
StraightPicture arrow(double degrees) {
    StraightPicture p(128, 128);
    // Picture rows grow downwards, so the sine is negated to make positive degrees point up. At 45
    // degrees the tip lands near (99, 29), in the upper right.
    const double a = degrees * std::numbers::pi / 180, ux = std::cos(a), uy = -std::sin(a);
    // Distances from the centre (64, 64): the tip is 50 ahead, the base 30 behind and 28 wide. The
    // base corners are about 33 from the centre, so the arrow fits the canvas at every angle.
    const double tip = 50, back = 30, half = 14;
    // The base corners step sideways along (-uy, ux), the direction turned by a right angle, which
    // keeps the arrow symmetric about its axis.
    fill_triangle(p, {{{64 + tip * ux, 64 + tip * uy},
                       {64 - back * ux - half * uy, 64 - back * uy + half * ux},
                       {64 - back * ux + half * uy, 64 - back * uy - half * ux}}});
    return p;
}

TEST(IconRules, EachRuleOnItsLimits) {
    // `broken` is the complete list in the order reported, so a case also fails when an extra rule
    // fires. An empty list means the picture passes.
    struct Case {
        const char* what;
        std::function<StraightPicture()> make;
        RuleList broken;
    };
    // The cases close in on each limit from both sides. A mark needs more than 100 pixels of alpha
    // 128 or higher: 100 fails and 101 passes, while even 1000 pixels at alpha 127 count for
    // nothing. Blank pictures therefore break MARK besides any canvas fault.
    const Case cases[] = {
        {"a clean glyph on the canvas", [] { return icon(); }, {}},
        {"256 x 256 however clean", [] { return icon(256); }, {Rule::CANVAS}},
        {"one pixel short of the canvas", [] { return StraightPicture(128, 127); }, {Rule::CANVAS, Rule::MARK}},
        {"on an opaque plate with rounded corners",
         [] {
             StraightPicture p(128, 128, Pixel{240, 200, 80, 255});
             // Softened corners are not clear ones: alpha 90 is far above 12, the highest value
             // the next cases accept.
             for (auto [x, y] : {std::pair{0, 0}, {127, 0}, {0, 127}, {127, 127}}) p.set(x, y, {240, 200, 80, 90});
             return p;
         },
         {Rule::CLEAR_CORNERS}},
        {"a corner at alpha 12",
         [] {
             auto p = icon();
             p.set(127, 127, {255, 255, 255, 12});
             return p;
         },
         {}},
        {"a corner at alpha 13",
         [] {
             auto p = icon();
             // Another corner and another colour than in the case before, so the verdict rests on
             // alpha alone and not on one position.
             p.set(0, 127, {0, 0, 0, 13});
             return p;
         },
         {Rule::CLEAR_CORNERS}},
        {"100 visible pixels", [] { return icon(128, 100); }, {Rule::MARK}},
        {"101 visible pixels", [] { return icon(128, 101); }, {}},
        {"a large glyph at alpha 127", [] { return icon(128, 1000, {30, 60, 200, 127}); }, {Rule::MARK}},
        {"101 pixels at alpha 128", [] { return icon(128, 101, {30, 60, 200, 128}); }, {}},
        {"a blank 256 canvas", [] { return StraightPicture(256, 256); }, {Rule::CANVAS, Rule::MARK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const StraightPicture p = c.make();
        const auto faults = Rules::icon_faults(&p, "icon");
        EXPECT_EQ(Rules::rules_of(faults), c.broken) << Rules::describe(faults);
    }
    // A null picture reports PRESENT by itself; the other rules have nothing to measure.
    EXPECT_EQ(Rules::rules_of(Rules::icon_faults(nullptr, "icon")), RuleList{Rule::PRESENT});
}

TEST(IconRules, FaultsNameThePictureAndWhatItHolds) {
    // Opaque all over and too large, so both the canvas and the corner messages appear, and each
    // must quote the measured values.
    StraightPicture p(256, 256, INK);
    const std::string text = Rules::describe(Rules::icon_faults(&p, "assets/x.png"));
    EXPECT_NE(text.find("assets/x.png: 256 x 256 px"), std::string::npos) << text;
    EXPECT_NE(text.find("(255, 255) alpha 255"), std::string::npos) << text;
}

TEST(WordmarkRules, PaleTranslucentPixelsAndTheCanvas) {
    // The base must pass on its own, so that every fault found later comes from the one thing a
    // case changes.
    StraightPicture base(1200, 520);
    base.fill_rect(400, 150, 200, 101, {20, 40, 90, 255});  // 20200 visible pixels
    ASSERT_TRUE(Rules::wordmark_faults(&base, "wordmark").empty());
    struct Case {
        const char* what;
        Pixel pixel;
        RuleList broken;
    };
    // A pixel is a pale fringe when its alpha is from 1 to 249 and its smallest channel is above
    // 0.65 of full. 165 of 255 is 0.647 and passes, 166 is 0.651 and fails. Fully transparent
    // pixels and those from alpha 250 up are exempt.
    const Case cases[] = {
        {"alpha 0.5, channels 0.7", {179, 179, 179, 128}, {Rule::NO_PALE_FRINGE}},
        {"the same colour opaque", {179, 179, 179, 255}, {}},
        {"the same colour transparent", {179, 179, 179, 0}, {}},
        {"half transparent, smallest channel 0.65", {240, 179, 165, 128}, {}},
        {"smallest channel 166 of 255", {166, 200, 240, 128}, {Rule::NO_PALE_FRINGE}},
        {"alpha 1 of 255", {255, 255, 255, 1}, {Rule::NO_PALE_FRINGE}},
        {"alpha 249 of 255", {255, 255, 255, 249}, {Rule::NO_PALE_FRINGE}},
        {"alpha 250 of 255", {255, 255, 255, 250}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StraightPicture p = base;
        // Lies outside the filled rectangle and away from the corners. This single pixel is enough
        // to break the rule.
        p.set(900, 400, c.pixel);
        const auto faults = Rules::wordmark_faults(&p, "wordmark");
        EXPECT_EQ(Rules::rules_of(faults), c.broken) << Rules::describe(faults);
    }

    StraightPicture small = base;
    // Clears the lowest of the 101 filled rows, leaving 100 rows of 200. Exactly 20000 pixels is
    // still too few.
    small.fill_rect(400, 250, 200, 1, {});  // 20000 visible
    EXPECT_EQ(Rules::rules_of(Rules::wordmark_faults(&small, "wordmark")), RuleList{Rule::MARK});
    StraightPicture tall(1200, 521);
    // One row too tall and opaque to the corners, but with ample visible pixels and no translucent
    // ones, so just two rules break.
    tall.fill_rect(0, 0, 1200, 521, {20, 40, 90, 255});
    EXPECT_EQ(Rules::rules_of(Rules::wordmark_faults(&tall, "wordmark")),
              (RuleList{Rule::CANVAS, Rule::CLEAR_CORNERS}));
    EXPECT_EQ(Rules::rules_of(Rules::wordmark_faults(nullptr, "wordmark")), RuleList{Rule::PRESENT});
}

TEST(Exposure, MeansOfEveryPixelAlphaIgnored) {
    // With no lit road the mean has nothing to divide by, and it must come out as 0.
    const auto flat = Rules::exposure(grey(3, 5, 100));
    EXPECT_DOUBLE_EQ(flat.light, 100);
    EXPECT_DOUBLE_EQ(flat.warmth, 0);
    EXPECT_DOUBLE_EQ(flat.edges, 0);
    EXPECT_DOUBLE_EQ(flat.road_light, 0) << "no lit road pixel";
    EXPECT_DOUBLE_EQ(flat.road_share, 0);

    // One lit road pixel of four; the transparent cool pixel still counts with its colour.
    StraightPicture p(2, 2, Pixel{90, 90, 90, 255});
    // Channel sums are 400 here, 270 for each of the two greys and 120 for the transparent pixel,
    // so light is 1060 / 3 / 4, about 88.3. Warmth is the mean of red minus blue: (150 - 120) / 4
    // = 7.5.
    p.set(0, 0, {200, 150, 50, 255});
    p.set(1, 1, {0, 0, 120, 0});
    const auto e = Rules::exposure(p);
    EXPECT_DOUBLE_EQ(e.light, (400.0 + 270 + 270 + 120) / 3 / 4);
    EXPECT_DOUBLE_EQ(e.warmth, (150.0 - 120) / 4);
    EXPECT_DOUBLE_EQ(e.road_light, 400.0 / 3);
    EXPECT_DOUBLE_EQ(e.road_share, 25);
}

TEST(Exposure, LitRoadPixelsOnTheirLimits) {
    struct Case {
        Pixel p;
        bool lit;
    };
    // Three strict conditions must hold together: a channel mean above 110, red more than 30 above
    // blue, and green more than 20 above blue. The first six cases pair up around one limit each,
    // with the other two conditions met.
    const Case cases[] = {
        {{150, 130, 51, 255}, true},   // sum 331, red 99 and green 79 over blue
        {{150, 130, 50, 255}, false},  // sum 330 is not above 110
        {{140, 160, 110, 255}, false}, // red only 30 over blue
        {{141, 160, 110, 255}, true},
        {{200, 130, 110, 255}, false}, // green only 20 over blue
        {{200, 131, 110, 255}, true},
        {{250, 250, 250, 255}, false}, // bright but not warm
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rules::is_lit_road(c.p), c.lit) << int(c.p.r) << "," << int(c.p.g) << "," << int(c.p.b);
}

TEST(Exposure, EdgesReadEveryFourthRowOnly) {
    // A single column has no neighbouring pair to compare, so the mean must again fall back to 0.
    EXPECT_DOUBLE_EQ(Rules::exposure(StraightPicture(1, 9, Pixel{255, 0, 0, 255})).edges, 0) << "one pixel wide";
    StraightPicture p(2, 5);
    for (int y = 1; y <= 3; ++y) {  // the sharpest contrast, never read
        p.set(0, y, {0, 0, 0, 255});
        p.set(1, y, {255, 255, 255, 255});
    }
    p.set(0, 0, {0, 0, 0, 255});
    p.set(1, 0, {90, 90, 90, 255});
    p.set(0, 4, {0, 0, 0, 255});
    p.set(1, 4, {30, 30, 30, 255});
    // Only rows 0 and 4 are read: steps of 90 and 30 give a mean of 60. Including the three black
    // and white rows would give 177.
    EXPECT_DOUBLE_EQ(Rules::exposure(p).edges, 60);
}

TEST(Exposure, DoesNotDependOnThePaintingsSize) {
    // Alternates a lit road colour with a cool dark one. An even side gives exactly half of each,
    // and every neighbouring pair has the same contrast, so all the means agree at 4 and at 64
    // pixels.
    auto checker = [](int side) {
        StraightPicture p(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) p.set(x, y, (x + y) % 2 ? Pixel{220, 180, 60, 255} : Pixel{20, 40, 90, 255});
        return p;
    };
    const auto small = Rules::exposure(checker(4)), large = Rules::exposure(checker(64));
    EXPECT_DOUBLE_EQ(small.light, large.light);
    EXPECT_DOUBLE_EQ(small.warmth, large.warmth);
    EXPECT_DOUBLE_EQ(small.edges, large.edges);
    EXPECT_DOUBLE_EQ(small.road_light, large.road_light);
    EXPECT_DOUBLE_EQ(small.road_share, 50);
    EXPECT_DOUBLE_EQ(large.road_share, 50);
}

TEST(PaintingRules, EachMarginHoldsUpToItsLimitBothWays) {
    const Rules::Exposure ref{120, 10, 5, 180, 3};
    struct Case {
        Rule rule;
        // A pointer to member lets one loop shift a single field while the others stay equal to
        // the reference.
        double Rules::Exposure::*field;
        double margin;
    };
    const Case cases[] = {{Rule::LIGHT, &Rules::Exposure::light, Rules::LIGHT_MARGIN},
                          {Rule::WARMTH, &Rules::Exposure::warmth, Rules::WARMTH_MARGIN},
                          {Rule::EDGES, &Rules::Exposure::edges, Rules::EDGE_MARGIN},
                          {Rule::ROAD_LIGHT, &Rules::Exposure::road_light, Rules::ROAD_LIGHT_MARGIN},
                          {Rule::ROAD_SHARE, &Rules::Exposure::road_share, Rules::ROAD_SHARE_MARGIN}};
    for (const Case& c : cases)
        for (double sign : {1.0, -1.0}) {
            // Starting both copies from the reference means just the shifted field can cause a
            // fault. The 0.1 on either side of the margin keeps rounding from deciding the result.
            Rules::Exposure near = ref, past = ref;
            near.*c.field += sign * (c.margin - 0.1);
            past.*c.field += sign * (c.margin + 0.1);
            EXPECT_TRUE(Rules::exposure_faults(ref, near, "world 2").empty()) << c.margin << " " << sign;
            EXPECT_EQ(Rules::rules_of(Rules::exposure_faults(ref, past, "world 2")), RuleList{c.rule})
                << c.margin << " " << sign;
        }
}

// A grey painting of ten rows, nine at `v` and one (never read for edges) a step off, so its
// light is v -/+ 0.1 while its other values stay those of a flat grey.
StraightPicture grey_with_tenth(uint8_t v, int step) {
    StraightPicture p = grey(6, 10, v);
    // Adding an int widens the sum to int, so it is cast back; the braces below would reject a
    // narrowing conversion.
    const auto w = static_cast<uint8_t>(v + step);
    p.fill_rect(0, 1, 6, 1, {w, w, w, 255});
    return p;
}

TEST(PaintingRules, EveryWorldAgainstTheFirst) {
    using Journey = std::vector<Rules::Painting>;
    // The number goes into the name, which later checks look for at the start of a message.
    auto world = [](int n, std::optional<StraightPicture> p) {
        return Rules::Painting{"world " + std::to_string(n), std::move(p)};
    };
    // Light 7.9 and 8.1 above the first's, all else equal; the second is also larger.
    const Journey within{world(1, grey(4, 4, 100)), world(2, grey_with_tenth(108, -1))};
    // One row in ten at 109 and the rest at 108 average 108.1, just over the limit; with 107 in
    // that row the average is 107.9, just under it.
    const Journey beyond{world(1, grey(4, 4, 100)), world(2, grey_with_tenth(108, 1))};
    EXPECT_TRUE(Rules::painting_faults(within).empty()) << Rules::describe(Rules::painting_faults(within));
    EXPECT_EQ(Rules::rules_of(Rules::painting_faults(beyond)), RuleList{Rule::LIGHT});

    // Steps of 7 add up to 14 by the third world: measured against the first, it fails alone.
    const Journey drift{world(1, grey(2, 2, 100)), world(2, grey(2, 2, 107)), world(3, grey(2, 2, 114))};
    // World 3 is only 7 from world 2, so comparing neighbours would let this slow drift through.
    const auto faults = Rules::painting_faults(drift);
    // Stops the test here on a mismatch, because the next line reads the first fault.
    ASSERT_EQ(Rules::rules_of(faults), RuleList{Rule::LIGHT});
    EXPECT_EQ(faults[0].message.rfind("world 3:", 0), 0u) << faults[0].message;

    // The reference is free.
    EXPECT_TRUE(Rules::painting_faults(Journey{world(1, grey(2, 2, 250))}).empty());
}

TEST(PaintingRules, APaintingWithoutRoadsMatchesOnlyARoadlessReference) {
    // A road on a tenth of the painting, and a cool row beside it to keep the warmth level.
    StraightPicture roads = grey(10, 10, 100);
    // A lit road row with a channel mean of 150, and red 120 above blue.
    roads.fill_rect(0, 5, 10, 1, {200, 170, 80, 255});
    // Blue is 120 above red here, which cancels the road's warmth. The two rows raise the light
    // only to about 106.3, within its margin, and neither is read for edges, so only the road
    // values differ from plain grey.
    roads.fill_rect(0, 6, 10, 1, {60, 100, 180, 255});
    const std::vector<Rules::Painting> none_none{{"world 1", grey(3, 3, 100)}, {"world 2", grey(5, 5, 100)}};
    EXPECT_TRUE(Rules::painting_faults(none_none).empty());
    const std::vector<Rules::Painting> roads_none{{"world 1", roads}, {"world 2", grey(10, 10, 100)}};
    const auto faults = Rules::painting_faults(roads_none);
    // Against the reference's road light of 150 and share of 10, the roadless world has 0 for
    // both, so both road rules break.
    EXPECT_EQ(Rules::rules_of(faults), (RuleList{Rule::ROAD_LIGHT, Rule::ROAD_SHARE}))
        << Rules::describe(faults);
}

TEST(PaintingRules, AWorldWithoutAPaintingThatLoads) {
    const std::vector<Rules::Painting> second_missing{
        {"world 1", grey(2, 2, 100)}, {"world 2", std::nullopt}, {"world 3", grey(2, 2, 130)}};
    // The gap at world 2 is reported without ending the comparison: world 3 is still held against
    // world 1 and is 30 too light.
    const auto faults = Rules::painting_faults(second_missing);
    ASSERT_EQ(Rules::rules_of(faults), (RuleList{Rule::PRESENT, Rule::LIGHT}));
    EXPECT_EQ(faults[0].message.rfind("world 2:", 0), 0u);
    // Without the reference the others are only counted as present.
    const std::vector<Rules::Painting> first_missing{{"world 1", std::nullopt}, {"world 2", grey(2, 2, 100)}};
    // Just one fault, for world 1 itself. World 2 loads and has nothing to be compared with.
    EXPECT_EQ(Rules::rules_of(Rules::painting_faults(first_missing)), RuleList{Rule::PRESENT});
    // An empty journey has no reference either, and counts as one missing painting.
    EXPECT_EQ(Rules::rules_of(Rules::painting_faults({})), RuleList{Rule::PRESENT});

    TempDir dir;
    EXPECT_FALSE(Rules::load_painting(dir.path(), "", "world 1").pixels) << "a map without a painting";
    LogCapture log;
    EXPECT_FALSE(Rules::load_painting(dir.path(), "missing.png", "world 1").pixels);
}

TEST(TravelIcon, TheNoseIsTheNarrowEndOfTheMirrorAxis) {
    struct Case {
        double degrees;
        bool ok;
    };
    // The nose should point to the upper right: 3 degrees off 45 passes and 7 degrees fails. 225
    // lies on the same axis as 45 but points the opposite way, so it shows that the narrow end is
    // told from the wide one.
    for (const Case c : {Case{45, true}, Case{48, true}, Case{42, true}, Case{52, false}, Case{135, false},
                         Case{-45, false}, Case{225, false}, Case{0, false}}) {
        SCOPED_TRACE(c.degrees);
        const StraightPicture p = arrow(c.degrees);
        const auto angle = Rules::nose_angle(p);
        // The angle is dereferenced next, so an empty result has to end the test here.
        ASSERT_TRUE(angle);
        // Angles a full turn apart are equal. remainder brings the difference into -180 to 180, so
        // a reading of -135 matches 225.
        EXPECT_NEAR(std::remainder(*angle - c.degrees, 360.0), 0, 1.0);
        const auto faults = Rules::travel_icon_faults(&p, "travel");
        EXPECT_EQ(Rules::rules_of(faults), c.ok ? RuleList{} : RuleList{Rule::NOSE}) << Rules::describe(faults);
    }
    // Nothing to read: no glyph, a square with no narrower end, an F with no mirror axis.
    StraightPicture square(128, 128), letter_f(128, 128);
    // Centred on the canvas and equal at both ends of each axis, so no end can be called the nose.
    square.fill_rect(34, 34, 60, 60, INK);
    letter_f.fill_rect(30, 20, 16, 88, INK);
    letter_f.fill_rect(46, 20, 54, 16, INK);
    letter_f.fill_rect(46, 60, 34, 12, INK);
    for (const StraightPicture* p : {&square, &letter_f}) {
        EXPECT_FALSE(Rules::nose_angle(*p));
        // A picture that is there but gives no angle breaks NOSE, not PRESENT.
        EXPECT_EQ(Rules::rules_of(Rules::travel_icon_faults(p, "travel")), RuleList{Rule::NOSE});
    }
    EXPECT_FALSE(Rules::nose_angle(StraightPicture(128, 128)));
    EXPECT_EQ(Rules::rules_of(Rules::travel_icon_faults(nullptr, "travel")), RuleList{Rule::PRESENT});
}

// Writes straight RGBA through libpng, optionally as a palette or grey picture.
bool write_png(const std::filesystem::path& file, const StraightPicture& p, png_uint_32 format) {
    // Packed row by row from the top, four bytes to a pixel with no padding, which is the layout
    // the row stride of 0 below tells libpng to expect.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) {
            const Pixel c = p.at(x, y);
            rgba.insert(rgba.end(), {c.r, c.g, c.b, c.a});
        }
    // Zeroed first, as libpng's simplified API expects its internal pointer to be null and the
    // version to be set by the caller.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(p.width());
    image.height = static_cast<png_uint_32>(p.height());
    image.format = PNG_FORMAT_RGBA;
    // The size macro reads the width, height and format, so these must be set before it. Sized for
    // RGBA, the buffer has four times the room the grey bytes need.
    std::vector<uint8_t> converted(PNG_IMAGE_SIZE(image));
    if (format == PNG_FORMAT_GRAY) {
        // Grey from the red channel; the test pictures are grey already.
        for (std::size_t i = 0; i < rgba.size() / 4; ++i) converted[i] = rgba[i * 4];
        // Switched only after the buffer is sized. Alpha is left out of a grey file, so a
        // picture's transparency is not kept on this path.
        image.format = PNG_FORMAT_GRAY;
        return png_image_write_to_file(&image, file.c_str(), 0, converted.data(), 0, nullptr) != 0;
    }
    return png_image_write_to_file(&image, file.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

TEST(StraightPictureFiles, ReadExactlyAsStored) {
    TempDir dir;
    // Pixel (2, 1) is never set, so the default pixel makes the round trip too.
    StraightPicture p(3, 2);
    p.set(0, 0, {179, 179, 179, 128});
    p.set(1, 0, {166, 200, 240, 3});  // premultiplied, this colour would be lost
    p.set(2, 0, {255, 255, 255, 249});
    // Colour under zero alpha must survive as well, since the exposure means count it.
    p.set(0, 1, {12, 34, 56, 0});
    p.set(1, 1, {200, 150, 50, 255});
    ASSERT_TRUE(write_png(dir / "rgba.png", p, PNG_FORMAT_RGBA));
    const auto back = StraightPicture::load_png(dir / "rgba.png");
    ASSERT_TRUE(back);
    // The size is asserted first so that the loop below never reads outside the loaded picture.
    ASSERT_EQ(back->width(), 3);
    ASSERT_EQ(back->height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(back->at(x, y), p.at(x, y)) << x << "," << y;

    StraightPicture g = grey(2, 2, 77);
    // The file has no alpha channel, so the reader has to supply 255 itself.
    ASSERT_TRUE(write_png(dir / "grey.png", g, PNG_FORMAT_GRAY));
    const auto grey_back = StraightPicture::load_png(dir / "grey.png");
    ASSERT_TRUE(grey_back);
    EXPECT_EQ(grey_back->at(1, 1), (Pixel{77, 77, 77, 255})) << "grey without alpha reads opaque";
}

TEST(StraightPictureFiles, MissingBrokenAndOutsideFilesLoadNothing) {
    TempDir dir;
    std::ofstream(dir / "text.png") << "not a picture";
    // This icon meets every icon rule, so the faults reported for the other names come from
    // loading, not from the drawing.
    ASSERT_TRUE(write_png(dir / "whole.png", icon(), PNG_FORMAT_RGBA));
    {
        // A PNG cut short ends inside its pixel data.
        std::ifstream in(dir / "whole.png", std::ios::binary);
        // Both streams are binary, so no byte is translated and the copy differs from the whole
        // file only in its length.
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::ofstream(dir / "cut.png", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    // Must exist before the loads below, whose warnings are counted at the end.
    LogCapture log;
    // The last two names lead out of the folder, one upwards and one as an absolute path. They
    // must be answered just like a file that is absent.
    for (const char* name : {"absent.png", "text.png", "cut.png", "../whole.png", "/etc/hostname"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Rules::rules_of(Rules::icon_file_faults(dir.path(), name)), RuleList{Rule::PRESENT});
    }
    // The counterpart from the same folder: an intact file gives no faults at all.
    EXPECT_TRUE(Rules::icon_file_faults(dir.path(), "whole.png").empty());
    // An unreadable file is also named in a warning, so the log tells which one failed.
    EXPECT_GE(log.count(LogLevel::Warning, "text.png"), 1);
}
}  // namespace
