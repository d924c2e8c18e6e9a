// The seven-segment readout: where its figures stand, how a figure is shaped, what lights, and
// the order of its strokes; one picture kept as a golden.
#include <gtest/gtest.h>

#include "app/scripts/ui/seven_segment_display.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "tests/support/golden.h"

namespace {

using Align = SevenSegmentDisplay::Alignment;

TEST(SevenSegment, FiguresShareTheWidthAndKeepTheirAspect) {
    SevenSegmentDisplay d;
    // "00" in 400 x 100: h 90, w = min(350 / 2, 90 x 0.56) = 50.4, content 114.8, centred.
    auto boxes = d.figure_boxes({400, 100});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_DOUBLE_EQ(boxes[0].size.y, 90);
    EXPECT_DOUBLE_EQ(boxes[0].size.x, 50.4);
    EXPECT_NEAR(boxes[0].position.x, 142.6, 1e-9);
    EXPECT_NEAR(boxes[1].right() - boxes[0].left(), 114.8, 1e-9);
    EXPECT_DOUBLE_EQ(boxes[0].position.y, 5);

    d.set_alignment(Align::LEFT);
    EXPECT_DOUBLE_EQ(d.figure_boxes({400, 100})[0].left(), 18);
    d.set_alignment(Align::RIGHT);
    EXPECT_DOUBLE_EQ(d.figure_boxes({400, 100})[1].right(), 400 - 18);

    // A narrow control shrinks the figures to share the free width.
    d.set_text("12345");
    auto narrow = d.figure_boxes({200, 100});
    EXPECT_NEAR(narrow[0].size.x, (200 - 36 - 14 * 4) / 5.0, 1e-9);
    // A control smaller than its insets still draws, a pixel at least.
    auto tiny = d.figure_boxes({10, 4});
    EXPECT_GE(tiny[0].size.y, 1);
    EXPECT_GT(tiny[0].size.x, 0);
    // An empty text is one figure.
    d.set_text("");
    EXPECT_EQ(d.figure_boxes({400, 100}).size(), 1u);
}

TEST(SevenSegment, SegmentsMeetTipToTipOnTheBoxEdges) {
    // Thickness follows the smaller side: tall narrow figures get thinner segments.
    auto s = SevenSegmentDisplay::segments({50, 90}, 0.2);
    const double t = 10, b = 4.8;
    // Top: pointed at both ends on y = 0, t thick.
    EXPECT_EQ(s[0][0], Vec2(0, 0));
    EXPECT_EQ(s[0][1], Vec2(b, -t / 2));
    EXPECT_EQ(s[0][3], Vec2(50, 0));
    // Upper right runs down x = w to the middle, where the lower right starts.
    EXPECT_EQ(s[1][0], Vec2(50, 0));
    EXPECT_EQ(s[1][3], Vec2(50, 45));
    EXPECT_EQ(s[2][0], Vec2(50, 45));
    EXPECT_EQ(s[2][3], Vec2(50, 90));
    EXPECT_EQ(s[3][0], Vec2(0, 90));
    EXPECT_EQ(s[4][0], Vec2(0, 45));
    EXPECT_EQ(s[5][3], Vec2(0, 45));
    EXPECT_EQ(s[6][0], Vec2(0, 45));
    EXPECT_EQ(s[6][5], Vec2(b, 45 + t / 2));
}

TEST(SevenSegment, DigitsLightTheirMasksAndOtherCharactersStayDark) {
    const std::array<uint8_t, 10> expected{63, 6, 91, 79, 102, 109, 125, 7, 127, 111};
    for (int d = 0; d < 10; ++d) EXPECT_EQ(SevenSegmentDisplay::mask_of(char('0' + d)), expected[d]) << d;
    for (char c : {' ', '-', 'A', ':'}) EXPECT_EQ(SevenSegmentDisplay::mask_of(c), 0) << c;

    SevenSegmentDisplay d;
    auto count = [&](const std::string& text, const Color& color) {
        d.set_text(text);
        int n = 0;
        for (const auto& s : d.strokes({400, 100})) n += s.color == color;
        return n;
    };
    EXPECT_EQ(count("-", d.inactive_color()), 7) << "a dark figure in its place";
    EXPECT_EQ(count("1-", d.active_color()), 2);
    EXPECT_EQ(count("", d.active_color()), 6) << "an empty text shows 0";
    // One figure per character, however many bytes it takes.
    struct Case {
        const char* text;
        std::size_t figures;
        int lit;
    } cases[] = {
        {"1\xE2\x88\x92" "2", 3, 2 + 5},  // 1, a minus sign, 2
        {"\xC3\xA9", 1, 0},
        {"9\xF0\x9F\x98\x80", 2, 6},  // 9 and an emoji
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        d.set_text(c.text);
        EXPECT_EQ(d.figure_boxes({400, 100}).size(), c.figures);
        EXPECT_EQ(count(c.text, d.active_color()), c.lit);
    }
    // A lit segment: eight glows, shifted in their fixed order, then the segment itself.
    d.set_text("1");
    auto strokes = d.strokes({400, 100});
    ASSERT_EQ(strokes.size(), 5u + 2 * 9);
    EXPECT_EQ(strokes[0].color, d.inactive_color());
    for (int g = 0; g < 8; ++g) {
        EXPECT_EQ(strokes[1 + g].color, d.glow_color());
        EXPECT_EQ(strokes[1 + g].points[0], strokes[9].points[0] + SevenSegmentDisplay::GLOW_OFFSETS[g]);
    }
    EXPECT_EQ(strokes[9].color, d.active_color());
}

TEST(SevenSegment, DrawsLikeADigitalClock) {
    SevenSegmentDisplay d;
    d.set_text("12:05");
    auto image = Image::create(480, 140);
    image->fill(Color(0.03, 0.04, 0.09, 1));
    Canvas canvas(*image);
    // The control draws in its own units; a size is all it needs.
    d.set_size({480, 140});
    d._draw(canvas);
    EXPECT_TRUE(matches_golden(*image, "tests/app/goldens/seven_segment.png"));
    EXPECT_EQ(d.mouse_filter(), MouseFilter::Ignore);
}

}  // namespace
