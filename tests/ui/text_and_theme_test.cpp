/*
 * Checks how labels and buttons measure and translate their text, and how a theme hands out fonts,
 * sizes, colours and styles by role. The text tests put controls in a fixture tree, run frames so
 * that layout settles, then compare sizes. The theme tests partly use a bare Theme, where the
 * lookup order is role, base role, then default, and partly a theme set on the scene, where a
 * change must reach the controls beneath it. The translator is one shared instance, so the test
 * that installs a function into it also takes it out again.
 */
#include <gtest/gtest.h>

#include "platform/core/json.h"
#include "platform/render/text_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_translator.h"
#include "platform/ui/vbox_container.h"
#include "tests/ui/ui_fixture.h"

namespace {
// Long enough to need more than two lines at a width of 600, and it holds å, ä and ö, which the
// glyph check below relies on.
constexpr const char* SWEDISH =
    "Välkommen tillbaka! Sammanfoga föremålen på brädet, fyll beställningarna och återställ skärgårdens "
    "gamla sjöbodar, bryggor och fyrar innan du reser vidare till nästa ö.";

TEST(Text, ALongSwedishTextWrapsToItsWidthAndEllipsizesOnOneLine) {
    UiFixture f;
    auto* col = f.scene->make_child<VBoxContainer>("Col");
    col->set_rect({0, 0, 600, 1900});
    auto* wrapped = col->make_child<Label>("Wrapped", SWEDISH);
    wrapped->set_autowrap(TextWrap::Word);
    auto* cut = col->make_child<Label>("Cut", SWEDISH);
    cut->set_ellipsis(TextEllipsis::End);
    // One short line in the same style, used as the measure of a single line's height.
    auto* plain = col->make_child<Label>("Plain", "Kort");
    // The wrapped label's height depends on the width the column gives it, so sizes are read only
    // after two frames have run.
    f.frame();
    f.frame();

    EXPECT_GT(wrapped->line_count(), 2);
    double one_line = plain->size().y;
    EXPECT_NEAR(wrapped->size().y, wrapped->height_for_width(600), 1.0);
    // With three lines the label must be higher than two single ones, so every line it counts has
    // really been given room.
    EXPECT_GT(wrapped->size().y, one_line * (wrapped->line_count() - 1));
    EXPECT_LE(wrapped->current_layout()->size().x, 600 + 0.5);
    EXPECT_EQ(wrapped->current_layout()->unknown_glyphs(), 0) << "å, ä and ö are in the shipped face";

    EXPECT_EQ(cut->line_count(), 1);
    EXPECT_TRUE(cut->is_ellipsized());
    EXPECT_LE(cut->current_layout()->size().x, 600 + 0.5);
    EXPECT_NEAR(cut->size().y, one_line, 1.0);
    EXPECT_DOUBLE_EQ(cut->get_combined_minimum_size().x, 0) << "a shortening label asks for no width";

    // A narrower column makes the wrapped label taller: its least height follows its width.
    double tall = wrapped->size().y;
    // Only the width changes, from 600 to 300, so added height can come from nothing but the new
    // line breaks.
    col->set_size({300, 1900});
    f.frame();
    f.frame();
    EXPECT_GT(wrapped->size().y, tall);
    EXPECT_NEAR(wrapped->size().y, wrapped->height_for_width(300), 1.0);
}

TEST(Text, AKeyShowsItsTranslationAndFollowsTheLanguage) {
    UiFixture f;
    std::string lang = "en";
    // The function holds a reference to the local lang while the translator outlives this test, so
    // it must be taken out before the test returns. The install({}) further down does that.
    UiTranslator::instance().install([&lang](std::string_view key) {
        if (key == "PLAY") return std::string(lang == "en" ? "Play" : "Spela nu");
        return std::string(key);
    });
    auto* key = f.scene->make_child<Label>("Key", "PLAY", TextKind::Key);
    // The same text without TextKind::Key is a literal and must stay as it is through every change
    // of language.
    auto* literal = f.scene->make_child<Label>("Literal", "PLAY");
    auto* button = f.scene->make_child<Button>("Button", "PLAY", TextKind::Key);
    f.frame();
    EXPECT_EQ(key->shown_text(), "Play");
    EXPECT_EQ(literal->shown_text(), "PLAY");
    double narrow = button->get_combined_minimum_size().x;
    lang = "sv";
    // Changing lang tells no one, so this call is what makes the controls look their keys up
    // again. No frame runs before the checks, so the new text and the wider button must show at
    // once.
    UiTranslator::instance().notify_locale_changed();
    EXPECT_EQ(key->shown_text(), "Spela nu");
    EXPECT_EQ(button->shown_text(), "Spela nu");
    EXPECT_GT(button->get_combined_minimum_size().x, narrow) << "a longer translation widens the button";
    EXPECT_EQ(literal->shown_text(), "PLAY");
    // With no function installed a key is shown as itself.
    UiTranslator::instance().install({});
    UiTranslator::instance().notify_locale_changed();
    EXPECT_EQ(key->shown_text(), "PLAY");
}

TEST(Theme, ARolesFontCanBeReplacedAndRestoredExactly) {
    auto theme = std::make_shared<Theme>();
    // FormValueButton gets no font here, only a base, so its lookups go on to Button.
    theme->set_base_role("FormValueButton", "Button");
    theme->set_font("Button", ThemeFont{"Noto Sans", 700, false});
    ThemeFont display{"Quicksand", 700, false};
    ThemeFont body{"Noto Sans", 400, true};

    // The shell's bookkeeping: remember what each role had of its own, put its face in, give it back.
    std::optional<ThemeFont> button_before = theme->own_font("Button");
    // An empty optional records that the role only inherited its face. That decides how it is
    // restored: a role with a value gets it set back, one without is cleared.
    std::optional<ThemeFont> value_before = theme->own_font("FormValueButton");
    EXPECT_FALSE(value_before);
    EXPECT_EQ(theme->font("FormValueButton", "Button").weight, 700) << "falls back to its base";
    theme->set_font("Button", display);
    theme->set_font("FormValueButton", body);
    EXPECT_EQ(theme->font("Button", "Button"), display);
    EXPECT_EQ(theme->font("FormValueButton", "Button"), body);

    // The optional surely holds a value here, since Button was given a font of its own before it
    // was read.
    theme->set_font("Button", *button_before);
    // Setting the inherited face instead would look the same now but would leave the role with its
    // own font, deaf to later changes of its base.
    theme->clear_font("FormValueButton");
    EXPECT_EQ(theme->own_font("Button"), button_before);
    EXPECT_FALSE(theme->has_own_font("FormValueButton")) << "a role that had no face has none again";
    EXPECT_EQ(theme->font("FormValueButton", "Button").weight, 700);
    EXPECT_EQ(theme->font("Label", "Label"), ThemeFont{}) << "a role with nothing takes the default face";
    theme->set_default_font(body);
    EXPECT_EQ(theme->font("Label", "Label"), body);
}

TEST(Theme, ControlsFollowTheirThemesChanges) {
    UiFixture f;
    auto theme = std::make_shared<Theme>();
    f.scene->set_theme(theme);
    auto* label = f.scene->make_child<Label>("Label", "Hej");
    auto* tagged = f.scene->make_child<Label>("Tagged", "Hej");
    // The theme has no size for PanelTitle yet, so this label follows Label's size until
    // PanelTitle is given one below.
    tagged->set_theme_role("PanelTitle");
    f.frame();
    double small = label->get_combined_minimum_size().y;
    // Sizes are read straight after each change with no frame between, so a theme change must
    // reach the minimum sizes without waiting for layout.
    theme->set_font_size("Label", 80);
    EXPECT_GT(label->get_combined_minimum_size().y, small);
    EXPECT_GT(tagged->get_combined_minimum_size().y, small) << "an unknown role falls back to the kind's";
    theme->set_font_size("PanelTitle", 20);
    EXPECT_LT(tagged->get_combined_minimum_size().y, small);
}

// A box built outside the tree has summed its labels at the app theme's sizes; entering a tree
// whose theme sets them smaller must not leave it holding the old sum.
TEST(Theme, ABoxEnteringAThemedTreeSumsItsLabelsAtTheTreesSizes) {
    UiFixture f;
    auto theme = std::make_shared<Theme>();
    theme->set_font_size("Label", 20);
    f.scene->set_theme(theme);
    auto box = std::make_unique<VBoxContainer>("Box");
    box->make_child<Label>("A", "Hej");
    box->make_child<Label>("B", "Hej");
    // Reading the size here makes the box sum its labels while it is still outside the tree, so
    // there is an old sum to replace. Without this read the test would not reach the case it is
    // about.
    const double outside = box->get_combined_minimum_size().y;
    auto* shown = f.scene->add(std::move(box));
    f.frame();
    auto* a = shown->get_node_as<Label>("A");
    // Both labels hold the same text, so the right sum is twice the height of one plus the single
    // gap between them.
    const double inside = 2 * a->get_combined_minimum_size().y + shown->separation();
    EXPECT_LT(inside, outside);
    EXPECT_DOUBLE_EQ(shown->get_combined_minimum_size().y, inside);
    EXPECT_DOUBLE_EQ(shown->size().y, inside);
}

TEST(Theme, ReadsARecord) {
    // FormValueButton has nothing but a base, so its size, weight and colour must come from
    // Button. Broken is a number where a role should be an object, and the other roles must still
    // be read.
    Value record = *parse_json(R"({"type": "theme", "default_font_size": 36,
        "roles": {"Button": {"font": {"family": "Noto Sans", "weight": 700}, "font_size": 44,
                             "colors": {"font_color": [1, 0.5, 0, 1]},
                             "styles": {"normal": {"fill": [0, 0, 1], "corner_radius": 12, "content_margin": [10, 20, 30, 40]}},
                             "constants": {"separation": 8}},
                  "FormValueButton": {"base": "Button"},
                  "Broken": 5}})").value;
    auto t = Theme::from_record(record);
    EXPECT_DOUBLE_EQ(t->default_font_size(), 36);
    EXPECT_DOUBLE_EQ(t->font_size("FormValueButton", {}), 44);
    EXPECT_EQ(t->font("FormValueButton", {}).weight, 700);
    EXPECT_EQ(*t->color("FormValueButton", {}, "font_color"), Color(1, 0.5, 0, 1));
    const StyleBox* s = t->style("Button", {}, "normal");
    ASSERT_TRUE(s);
    // The record gives three colour numbers, and the missing alpha becomes 1.
    EXPECT_EQ(s->fill, Color(0, 0, 1, 1));
    EXPECT_EQ(s->corner_radius[2], 12);
    // The margins run left, top, right, bottom, so the width is 10 + 30 and the height 20 + 40.
    EXPECT_EQ(s->minimum_size(), Vec2(40, 60));
    EXPECT_EQ(*t->constant("Button", {}, "separation"), 8);
    EXPECT_DOUBLE_EQ(t->font_size("Label", {}), 36);
}
}  // namespace
