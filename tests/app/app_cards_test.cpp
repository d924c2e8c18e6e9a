/*
 * Drives the overlay card, the choice picker and the settings row through frames and pointer
 * presses, and checks the geometry, visibility and signals that result. CardTest supplies the
 * scene and a tap helper; PickerTest builds on it with a picker whose answers and cancellations
 * are recorded by signal handlers. Positions and sizes of attached controls are read after a frame
 * has run, so a test changes a setting or opens the picker, calls frame, and then measures or
 * taps.
 */
#include <gtest/gtest.h>

#include "app/scripts/ui/app_choice_picker.h"
#include "app/scripts/ui/app_overlay_card.h"
#include "app/scripts/ui/app_settings_row.h"
#include "app/scripts/ui/app_ui_accessibility.h"
#include "platform/render/image.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/vbox_container.h"
#include "tests/ui/ui_fixture.h"

namespace {

Picture test_picture() {
    auto image = Image::create(8, 8);
    return Picture::from_data(std::shared_ptr<const PictureData>(image), "test");
}

Vec2 centre_of(const Control* c) { return c->global_rect().center(); }

bool inside(const Rect2& outer, const Rect2& inner) {
    return inner.left() >= outer.left() && inner.top() >= outer.top() && inner.right() <= outer.right() &&
           inner.bottom() <= outer.bottom();
}

// Being Trackable lets the fixture own signal handlers through track_object, which drops them when
// the fixture is destroyed.
class CardTest : public ::testing::Test, public UiFixture, public Trackable {
protected:
    // Presses and releases at the control's centre within one frame. The position is read at the
    // call, so the control must already be laid out.
    void tap(const Control* c) {
        frame({press(centre_of(c)), release(centre_of(c))});
    }
};

// Outside a scene the card's rectangle is empty, and even a picture at half opacity stays hidden.
TEST_F(CardTest, UnattachedCardIsInert) {
    AppOverlayCard card;
    EXPECT_EQ(card.get_card_rect(), Rect2());
    card.set_backdrop(test_picture(), 0.5);
    EXPECT_FALSE(card.get_node_as<TextureRect>("Backdrop")->is_visible());
    card.set_card_height(300);  // kept until attached
    auto* attached = scene->add(std::make_unique<AppOverlayCard>());
    attached->set_card_height(300);
    frame();
    EXPECT_EQ(attached->get_card_rect(), Rect2(80, 810, 920, 300));
}

TEST_F(CardTest, GeometryFollowsItsSettings) {
    auto* card = scene->add(std::make_unique<AppOverlayCard>());
    frame();
    // Margins of 80 leave 1080 - 160 = 920 across, and the default height of 600 puts the top at
    // (1920 - 600) / 2 = 660.
    EXPECT_EQ(card->get_card_rect(), Rect2(80, 660, 920, 600));
    card->set_card_margin_x(100);
    card->set_card_offset_y(-200);
    frame();
    // Margins of 100 leave 880 across; the offset lifts the top from 660 to 460 and keeps the
    // height.
    EXPECT_EQ(card->get_card_rect(), Rect2(100, 460, 880, 600));
    EXPECT_EQ(card->get_node_as<Control>("Backdrop")->rect(), card->get_card_rect());
}

TEST_F(CardTest, BackdropRules) {
    auto* card = scene->add(std::make_unique<AppOverlayCard>());
    frame();
    auto* backdrop = card->get_node_as<TextureRect>("Backdrop");
    struct Case {
        bool picture;
        double opacity;
        bool visible;
        double alpha;
    };
    // Opacity is clamped to 0..1 before it becomes the tint's alpha, so 1.5 gives 1 and -1 gives
    // 0. The backdrop shows only with both a picture and a clamped opacity above 0; without a
    // picture the alpha is still stored.
    for (const Case& c : {Case{true, 0.0, false, 0.0}, Case{true, 1.5, true, 1.0}, Case{false, 0.5, false, 0.5},
                          Case{true, 0.16, true, 0.16}, Case{true, -1, false, 0.0}}) {
        card->set_backdrop(c.picture ? test_picture() : Picture(), c.opacity);
        EXPECT_EQ(backdrop->is_visible(), c.visible) << c.opacity;
        EXPECT_DOUBLE_EQ(backdrop->tint().a, c.alpha) << c.opacity;
    }
    card->set_backdrop_enabled(false);
    // Once the backdrop is disabled, a picture set afterwards is not kept.
    card->set_backdrop(test_picture(), 1.0);
    EXPECT_FALSE(backdrop->is_visible());
    EXPECT_TRUE(backdrop->picture().is_null());
}

TEST_F(CardTest, DimPressIsAnnouncedOnlyWhenItDismisses) {
    auto* card = scene->add(std::make_unique<AppOverlayCard>());
    int pressed = 0;
    card->dim_pressed.connect(sigc::track_object([&pressed] { ++pressed; }, *this));
    frame();
    // The card's left edge is at 80, so a press at (40, 40) lands on the dim.
    frame({press({40, 40}), release({40, 40})});
    EXPECT_EQ(pressed, 1);
    card->set_dim_dismisses(false);
    frame({press({40, 40}), release({40, 40})});
    EXPECT_EQ(pressed, 1);
}

class PickerTest : public CardTest {
protected:
    void SetUp() override {
        picker = scene->add(AppChoicePicker::build());
        picker->chosen.connect(sigc::track_object([this](int i) { answers.push_back(i); }, *this));
        picker->cancelled.connect(sigc::track_object([this] { ++cancels; }, *this));
        frame();
    }
    // Lists the row container's children in order, hidden ones included, so a position here is the
    // option's index even while the filter is active.
    std::vector<Button*> rows() const {
        std::vector<Button*> out;
        auto* r = picker->get_node_as<Control>("Scroll/Rows");
        for (int i = 0; i < r->child_count(); ++i) out.push_back(dynamic_cast<Button*>(r->child(i)));
        return out;
    }
    static std::vector<std::string> names(int n) {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i) v.push_back("Option " + std::to_string(i));
        return v;
    }
    // Owned by the scene, not by the fixture.
    AppChoicePicker* picker = nullptr;
    std::vector<int> answers;
    int cancels = 0;
};

TEST_F(PickerTest, HeightsAndContentsFitTheCard) {
    // No options take the same height as one, 376. Each further row adds 106 up to six, 376 + 5 *
    // 106 = 906, and a seventh adds nothing. At eight the filter appears and adds 110, giving
    // 1016, the same as for ten.
    const std::pair<int, double> heights[] = {{0, 376}, {1, 376}, {2, 482}, {3, 588}, {4, 694},
                                             {5, 800}, {6, 906}, {7, 906}, {8, 1016}, {10, 1016}};
    for (auto [n, h] : heights) {
        SCOPED_TRACE(n);
        picker->open("SETTINGS_LANGUAGE_TITLE", names(n), 0);
        frame();
        EXPECT_DOUBLE_EQ(picker->get_card_height(), h);
        const Rect2 card = picker->get_card_rect();
        EXPECT_DOUBLE_EQ(card.size.y, h);
        EXPECT_EQ(picker->get_node_as<Control>("ChoiceSurface")->rect(), card);
        EXPECT_EQ(picker->get_node_as<Control>("Filter")->is_visible(), n >= 8);
        // Every visible content child lies inside the card, and none overlaps another.
        std::vector<Rect2> parts;
        for (const char* name : {"Title", "Filter", "Scroll", "CloseButton"}) {
            auto* c = picker->get_node_as<Control>(name);
            if (!c->is_visible()) continue;
            EXPECT_TRUE(inside(card.grow(1), c->rect())) << name;
            parts.push_back(c->rect());
        }
        for (size_t a = 0; a < parts.size(); ++a)
            for (size_t b = a + 1; b < parts.size(); ++b) {
                // Touching edges pass, as does an overlap of up to one unit; a failure needs more
                // than one in both directions.
                Rect2 overlap = parts[a].intersection(parts[b]);
                EXPECT_FALSE(overlap.size.x > 1 && overlap.size.y > 1) << a << " " << b;
            }
    }
}

TEST_F(PickerTest, RowsShowTheOptionsAndAnswerTheirIndex) {
    picker->open("SETTINGS_LANGUAGE_TITLE", {"Alpha", "Beta", "Gamma"}, 1);
    frame();
    auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0]->shown_text(), "Alpha");
    EXPECT_EQ(r[2]->shown_text(), "Gamma");
    // Index 1 was passed as the current option, so Beta takes the current colour and Alpha the
    // ordinary one.
    EXPECT_EQ(r[1]->font_color(), picker->get_row_current_color());
    EXPECT_EQ(r[0]->font_color(), picker->get_row_color());
    EXPECT_EQ(r[0]->theme_role(), Name("FormValueButton"));
    EXPECT_EQ(r[0]->focus_mode(), FocusMode::None);
    tap(r[0]);
    EXPECT_FALSE(picker->is_open());
    EXPECT_EQ(answers, std::vector<int>{0});
    EXPECT_EQ(cancels, 0);
}

// An option too long for the card is shortened with an ellipsis inside its row; it keeps its
// whole text for the filter and its answer.
TEST_F(PickerTest, ALongOptionIsCutInsideTheCard) {
    std::string long_option;
    for (int i = 0; i < 12; ++i) long_option += "Mellersta Norrlands skärgårdsdialekt ";
    picker->open("SETTINGS_LANGUAGE_TITLE", {"English", long_option}, 0);
    frame();
    frame();
    const Rect2 card = picker->get_card_rect();
    auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    for (Button* row : r) {
        // substr counts bytes; the first 20 of the long option are plain ASCII, so the message
        // splits no letter.
        EXPECT_TRUE(inside(card, row->global_rect())) << row->text().substr(0, 20);
        EXPECT_LE(row->size().x, picker->get_node_as<Control>("Scroll")->size().x + 0.5);
    }
    EXPECT_FALSE(r[0]->is_text_shortened());
    EXPECT_TRUE(r[1]->is_text_shortened());
    EXPECT_EQ(r[1]->text(), long_option);
    tap(r[1]);
    EXPECT_EQ(answers, std::vector<int>{1});
}

TEST_F(PickerTest, AFollowUpQuestionFromTheAnswerStaysOpen) {
    bool asked = false;
    // Connected after the recorder in SetUp, so an answer is recorded before this handler reopens
    // the picker from inside the emission. The flag keeps the second answer from asking a third
    // question.
    picker->chosen.connect(sigc::track_object([this, &asked](int) {
        if (asked) return;
        asked = true;
        picker->open("SETTINGS_LANGUAGE_TITLE", {"Yes", "No"}, -1);
    }, *this));
    picker->open("SETTINGS_LANGUAGE_TITLE", {"One", "Two", "Three"}, 0);
    frame();
    tap(rows()[2]);
    frame();  // the rows of the first question are freed now
    // Closing the first question must not take the second one down with it.
    EXPECT_TRUE(picker->is_open());
    auto r = rows();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[1]->shown_text(), "No");
    tap(r[1]);
    EXPECT_EQ(answers, (std::vector<int>{2, 1}));
}

TEST_F(PickerTest, FilterKeepsTheOptionsIndices) {
    std::vector<std::string> options = names(8);
    // The ninth option, index 8; the names before it match none of the queries below.
    options.push_back("Svenska");
    picker->open("SETTINGS_LANGUAGE_TITLE", options, -1);
    frame();
    auto* filter = picker->get_node_as<LineEdit>("Filter");
    EXPECT_TRUE(filter->is_visible());
    EXPECT_TRUE(filter->has_focus());
    // The query is trimmed, compared without regard to case, and may match in the middle of a
    // word.
    for (const char* query : {"sven", "  SVEN ", "ensk"}) {
        filter->set_text(query);
        int visible = 0;
        for (auto* row : rows()) visible += row->is_visible();
        EXPECT_EQ(visible, 1) << query;
        EXPECT_TRUE(rows()[8]->is_visible());
    }
    // The row may have moved when the others were hidden, so a frame runs before tap reads its
    // position.
    frame();
    // Filtering hides rows instead of removing them, so the one visible row still answers 8, not
    // 0.
    tap(rows()[8]);
    EXPECT_EQ(answers, std::vector<int>{8});
    filter->set_text("");
    for (auto* row : rows()) EXPECT_TRUE(row->is_visible());
}

TEST_F(PickerTest, CancelDimAndCloseAnnounce) {
    picker->open("SETTINGS_LANGUAGE_TITLE", {"A", "B"}, 0);
    frame();
    EXPECT_FALSE(picker->get_node_as<Control>("Filter")->is_visible());
    frame({press({40, 40}), release({40, 40})});
    EXPECT_FALSE(picker->is_open());
    EXPECT_EQ(cancels, 1);
    picker->open("SETTINGS_LANGUAGE_TITLE", {"A", "B"}, 0);
    frame();
    tap(picker->get_node_as<Control>("CloseButton"));
    EXPECT_EQ(cancels, 2);
    picker->open("SETTINGS_LANGUAGE_TITLE", {"A", "B"}, 0);
    // Closing from code is silent: neither signal fires, so the count from the dim and the close
    // button stays at 2.
    picker->close();
    EXPECT_FALSE(picker->is_open());
    EXPECT_EQ(cancels, 2);
    EXPECT_TRUE(answers.empty());
    // A solid card: never a picture.
    picker->set_backdrop(test_picture(), 1.0);
    EXPECT_FALSE(picker->get_node_as<Control>("Backdrop")->is_visible());
}

TEST_F(CardTest, SettingsRowAdoptsControls) {
    auto* row = scene->add(std::make_unique<AppSettingsRow>());
    auto* other = scene->make_child<VBoxContainer>("Other");
    auto* moved = other->make_child<Button>("Moved");
    // Adopting a control that has a parent moves it out of there; the unique_ptr form below takes
    // one that has none.
    row->adopt(moved);
    EXPECT_EQ(moved->parent(), row->get_slot());
    EXPECT_EQ(other->child_count(), 0);
    row->adopt(std::make_unique<Button>("Fresh"));
    EXPECT_NE(row->get_slot()->get_node("Fresh"), nullptr);
    frame();
    // The defaults are lower bounds, so layout may make the slot and the row larger.
    EXPECT_GE(row->get_slot()->size().x, AppSettingsRow::DEFAULT_CONTROL_WIDTH);
    EXPECT_GE(row->size().y, AppSettingsRow::DEFAULT_ROW_HEIGHT);
    EXPECT_NE(row->get_label(), nullptr);

    AppUiAccessibility::label_icon_button(moved, "SETTINGS");
    EXPECT_EQ(moved->tooltip_text(), "SETTINGS");
    EXPECT_EQ(moved->accessible_name(), "SETTINGS");
    // A null button must be accepted without a crash.
    AppUiAccessibility::label_icon_button(nullptr, "ignored");
}

}  // namespace
