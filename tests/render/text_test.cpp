// Text: the private font set, layout options and the guarantee that every shipped string shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/csv.h"
#include "platform/core/files.h"
#include "platform/render/canvas.h"
#include "platform/render/font_system.h"
#include "platform/render/image.h"
#include "platform/render/text_layout.h"
#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace {
// Checks text through the shared FontSystem: which families it offers, how layouts wrap, align and
// are reused, and that string tables have a glyph for each character. The font system is one
// object for the whole process, so the suite loads it once, and each test hands it back set to
// English. Tests compare layouts by size, line count or identity, and use a hash of drawn pixels
// where the look itself matters.
class TextTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(FontSystem::instance().init(binary_dir() / "data")); }
    void TearDown() override { FontSystem::instance().set_language("en"); }
};

// Leaves alignment, line limit and ellipsis at their defaults, so a test states only what it is
// about.
TextStyle sized(double px, TextWrap wrap = TextWrap::Word) {
    TextStyle s;
    s.size = px;
    s.wrap = wrap;
    return s;
}

uint64_t text_hash(const char* text, const TextStyle& style) {
    auto img = Image::create(400, 80);
    {
        // The inner scope ends the canvas before the pixels are hashed, so all drawing is finished
        // by then.
        Canvas c(*img, 0.5);
        c.draw_text(text, style, {4, 4}, Color(1, 1, 1));
    }
    return img->pixel_hash();
}

// Every row of a CSV table, every language column: the key column is skipped.
void expect_all_shown(const fs::path& file) {
    // Reads at most 4 MiB (4 << 20).
    FileReadResult text = read_file(file, 4 << 20);
    ASSERT_TRUE(text.ok) << file << ": " << text.error;
    CsvResult csv = parse_csv(text.data);
    EXPECT_TRUE(csv.bad_lines.empty()) << file;
    // A header alone would let the loop below pass without checking a single string.
    ASSERT_GT(csv.rows.size(), 1u) << file;
    const auto& header = csv.rows[0].fields;
    for (size_t r = 1; r < csv.rows.size(); ++r) {
        const auto& row = csv.rows[r];
        // Bounded by the row and the header both: a short row has no text for the last languages,
        // and an extra field has no language to be laid out in.
        for (size_t c = 1; c < row.fields.size() && c < header.size(); ++c) {
            // The header cell is the language code itself. It changes the shared font system,
            // which TearDown sets back.
            FontSystem::instance().set_language(header[c]);
            auto layout = TextLayout::make(row.fields[c], sized(36), 900);
            ASSERT_TRUE(layout);
            EXPECT_EQ(layout->unknown_glyphs(), 0)
                << file.filename() << " line " << row.line << " (" << header[c] << "): " << row.fields[c];
        }
    }
}
}  // namespace

TEST_F(TextTest, OnlyTheShippedFamiliesExist) {
    // Pango adds its generic aliases to whatever the configuration holds.
    std::vector<std::string> real;
    for (const auto& f : FontSystem::instance().families())
        if (f != "Sans" && f != "Serif" && f != "Monospace" && f != "System-ui") real.push_back(f);
    // The comparison covers order as well as content, so another family or another sorting fails
    // too.
    EXPECT_EQ(real, (std::vector<std::string>{"Noto Sans", "Noto Sans Symbols", "Noto Sans Symbols2", "Quicksand"}));
    // The host has DejaVu installed; the private configuration must not see it.
    EXPECT_FALSE(FontSystem::instance().has_family("DejaVu Sans"));
    for (const char* licence : {"LICENSE-fonts-noto-core.txt", "LICENSE-fonts-quicksand.txt"})
        EXPECT_TRUE(fs::exists(FontSystem::instance().fonts_dir() / licence)) << licence;
}

// Renders the same text before and while FONTCONFIG_FILE names a configuration that turns
// antialiasing off, asks for subpixel colour and emboldens. Any of these leaking in would alter
// the hash.
TEST_F(TextTest, HostFontConfigurationChangesNothing) {
    TextStyle s = sized(40);
    uint64_t before = text_hash("Räksmörgås ★ 87/100", s);
    TempDir tmp;
    {
        // The block closes the stream, so the file is complete before init could read it.
        std::ofstream conf(tmp / "fonts.conf");
        conf << "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\"><fontconfig>"
                "<match target=\"font\"><edit name=\"antialias\" mode=\"assign\"><bool>false</bool></edit>"
                "<edit name=\"rgba\" mode=\"assign\"><const>rgb</const></edit>"
                "<edit name=\"embolden\" mode=\"assign\"><bool>true</bool></edit></match></fontconfig>";
    }
    setenv("FONTCONFIG_FILE", (tmp / "fonts.conf").c_str(), 1);
    // The font system is set up again so that it has the chance to pick up the variable; without
    // this the test would only compare the old state with itself.
    ASSERT_TRUE(FontSystem::instance().init(binary_dir() / "data"));
    uint64_t after = text_hash("Räksmörgås ★ 87/100", s);
    unsetenv("FONTCONFIG_FILE");
    // Restores the normal setup before comparing, so a failed expectation does not affect later
    // tests.
    ASSERT_TRUE(FontSystem::instance().init(binary_dir() / "data"));
    EXPECT_EQ(before, after);
}

TEST_F(TextTest, EverySampleStringShowsWithoutUnknownGlyphs) {
    expect_all_shown(source_dir() / "tests/render/data/sample_strings.csv");
}

TEST_F(TextTest, EveryShippedStringTableShowsWithoutUnknownGlyphs) {
    fs::path data = binary_dir() / "data";
    std::error_code ec;
    // Uses the error_code forms, so a directory that cannot be read ends the loop instead of
    // throwing.
    for (fs::recursive_directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".csv") expect_all_shown(it->path());
}

TEST_F(TextTest, WrapShortenAndLimitLines) {
    const std::string text =
        "Dra en sak till en likadan för att slå ihop dem till nästa steg i dess kedja, och fortsätt sedan.";
    // A width of -1 means no limit, so even a long sentence stays on one line.
    auto free_run = TextLayout::make(text, sized(32), -1);
    EXPECT_EQ(free_run->line_count(), 1);

    auto wrapped = TextLayout::make(text, sized(32), 300);
    EXPECT_GT(wrapped->line_count(), 3);
    // Half a pixel of slack for fractional text widths.
    EXPECT_LE(wrapped->size().x, 300.5);

    TextStyle two = sized(32);
    two.max_lines = 2;
    two.ellipsis = TextEllipsis::End;
    auto shortened = TextLayout::make(text, two, 300);
    EXPECT_EQ(shortened->line_count(), 2);
    EXPECT_TRUE(shortened->is_ellipsized());
    EXPECT_LT(shortened->size().y, wrapped->size().y);

    TextStyle cut = sized(32);
    cut.max_lines = 2;
    // A line limit without an ellipsis drops the remaining lines silently: same height as the
    // shortened text, but not reported as ellipsized.
    auto clipped = TextLayout::make(text, cut, 300);
    EXPECT_EQ(clipped->line_count(), 2);
    EXPECT_FALSE(clipped->is_ellipsized());
    EXPECT_NEAR(clipped->size().y, shortened->size().y, 1.0);

    // Without wrapping, the width alone forces the ellipsis and no line limit is needed.
    TextStyle one = sized(32, TextWrap::None);
    one.ellipsis = TextEllipsis::End;
    auto line = TextLayout::make(text, one, 300);
    EXPECT_EQ(line->line_count(), 1);
    EXPECT_TRUE(line->is_ellipsized());
    EXPECT_LE(line->size().x, 300.5);
}

TEST_F(TextTest, AlignmentWithinAWidth) {
    // Alignment must also hold for text that does not wrap, where the given width could easily be
    // ignored.
    for (TextWrap wrap : {TextWrap::Word, TextWrap::None}) {
        TextStyle s = sized(30, wrap);
        s.align = TextAlign::Center;
        auto centred = TextLayout::make("Play", s, 500);
        // Equal space on both sides: a text 60 wide would start at (500 - 60) / 2 = 220.
        EXPECT_NEAR(centred->logical_rect().position.x, (500 - centred->size().x) / 2, 0.5);
        s.align = TextAlign::Right;
        auto right = TextLayout::make("Play", s, 500);
        EXPECT_NEAR(right->logical_rect().right(), 500, 0.5);
    }
}

TEST_F(TextTest, LayoutsAreSharedUntilTheLanguageChanges) {
    auto a = TextLayout::make("Musikvolym", sized(28), 400);
    auto b = TextLayout::make("Musikvolym", sized(28), 400);
    // Compares addresses, not content: the same text, style and width must give the same object.
    // Holding a keeps its address from being used again by a later layout.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), TextLayout::make("Musikvolym", sized(28), 401).get());
    EXPECT_NE(a.get(), TextLayout::make("Musikvolym", sized(29), 400).get());
    FontSystem::instance().set_language("sv");
    auto c = TextLayout::make("Musikvolym", sized(28), 400);
    EXPECT_NE(a.get(), c.get());
    // The new language needs a new layout even though this word comes out equally wide.
    EXPECT_NEAR(a->size().x, c->size().x, 0.01);
}

TEST_F(TextTest, SizesAreAbsolutePixels) {
    auto l = TextLayout::make("Hg", sized(100), -1);
    // Noto Sans's line box is about 1.36 em; a point size would make it a third taller.
    EXPECT_GT(l->size().y, 120);
    // At size 100 the line box is about 136. Read as points at 96 dpi it would be about 181 and
    // fail this bound.
    EXPECT_LT(l->size().y, 150);
}

TEST_F(TextTest, BrokenUtf8IsShownNotRefused) {
    // The bytes ff and fe cannot occur in valid UTF-8. The literal is split because "cd" would
    // otherwise be read as more hex digits of the escape.
    auto l = TextLayout::make(std::string("ab\xff\xfe" "cd"), sized(30), -1);
    ASSERT_TRUE(l);
    EXPECT_GT(l->size().x, 0);
}

TEST_F(TextTest, CaretAndHitTestingAgree) {
    const std::string text = "Språk är kul";
    auto l = TextLayout::make(text, sized(40), -1);
    // Indices are bytes and run up to the length itself, the caret after the last letter.
    for (int i = 0; i <= static_cast<int>(text.size()); ++i) {
        // Skips bytes of the form 10xxxxxx, which lie inside a character: å takes bytes 3 and 4,
        // and only 3 is a caret position. The length test comes first, so the end index is not
        // taken for a letter.
        if (i < static_cast<int>(text.size()) && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        Rect2 caret = l->caret_rect(i);
        // Probes half a pixel right of the caret at mid height, in the near half of the next
        // letter, where a hit must lead back to the same index.
        EXPECT_EQ(l->index_at(caret.position + Vec2(0.5, caret.size.y / 2)), i) << i;
    }
}
