// The kit's end-of-run cards in a scene tree with a UI root: what they hold after each opening,
// what they answer, and how the host dresses them.
#include <gtest/gtest.h>

#include "addons/keelwork/modules/logic/kw_score_table.h"
#include "addons/keelwork/modules/panels/kw_highscore_panel.h"
#include "addons/keelwork/modules/panels/kw_name_entry.h"
#include "addons/keelwork/modules/panels/kw_round_over_panel.h"
#include "platform/i18n/translation_server.h"
#include "platform/ui/button.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/ui_translator.h"
#include "platform/ui/vbox_container.h"
#include "tests/ui/ui_fixture.h"

namespace {

// A press without its release, which is enough for a key that acts when it goes down.
InputEvent key(Key k) {
    InputEvent e;
    e.type = InputType::Key;
    e.key = k;
    e.pressed = true;
    return e;
}

// Collects the texts in button order, so one comparison checks number, order and wording together.
std::vector<std::string> shown(const std::vector<Button*>& buttons) {
    std::vector<std::string> out;
    for (Button* b : buttons) out.push_back(b->shown_text());
    return out;
}

// ---- Round-over panel ----

TEST(RoundOverPanel, EachOpeningReplacesItsLinesAndButtons) {
    // The card is reopened several times without a frame in between. The counts must be right at
    // once, so old lines and buttons have to leave the card during open and not when they are
    // finally deleted.
    UiFixture f;
    auto* card = f.scene->make_child<KWRoundOverPanel>();
    EXPECT_FALSE(card->is_open());
    EXPECT_FALSE(card->is_visible());

    card->open("Time!", {"Level 3", "1200 points"}, {"Again", "Scores", "Menu"});
    EXPECT_TRUE(card->is_open());
    EXPECT_TRUE(card->is_visible());
    EXPECT_EQ(card->get_title_label()->shown_text(), "Time!");
    EXPECT_EQ(card->get_lines_container()->child_count(), 2);
    EXPECT_EQ(shown(card->get_buttons()), (std::vector<std::string>{"Again", "Scores", "Menu"}));

    // An opening without lines clears the two from before, and the next one starts from an empty
    // container.
    card->open("Over", {}, {"Menu"});
    EXPECT_EQ(card->get_lines_container()->child_count(), 0);
    ASSERT_EQ(card->get_buttons().size(), 1u);
    card->open("Over", {"One", "Two"}, {"Menu"});
    EXPECT_EQ(card->get_lines_container()->child_count(), 2);
    EXPECT_EQ(card->get_buttons().size(), 1u);
    // Lets pending deletions from the three openings happen while the card is still open.
    f.frame();
    card->close();
    EXPECT_FALSE(card->is_open());
    EXPECT_FALSE(card->is_visible());
}

// The answer is the position in the list given to open, whatever the order of pressing. Buttons
// from an earlier opening have to be cut off from the signal, or a late press would answer a
// question that is no longer shown.
TEST(RoundOverPanel, AnswersThePositionOfThePressedButtonAndOldButtonsNeverAnswer) {
    UiFixture f;
    auto* card = f.scene->make_child<KWRoundOverPanel>();
    std::vector<int> answers;
    card->chosen.connect([&](int i) { answers.push_back(i); });
    card->open("Time!", {}, {"A", "B", "C"});
    f.frame();
    card->get_buttons()[2]->activate();
    card->get_buttons()[0]->activate();
    EXPECT_EQ(answers, (std::vector<int>{2, 0}));

    // Kept across the reopening on purpose. It may be used only until the next frame, which
    // deletes it.
    Button* old = card->get_buttons()[1];
    card->open("Again", {}, {"X"});
    old->pressed.emit();  // still alive until the frame ends, but from an earlier opening
    EXPECT_EQ(answers.size(), 2u);
    f.frame();
    card->get_buttons()[0]->activate();
    EXPECT_EQ(answers.back(), 0);
}

// The handler reopens the card while the pressed button is still emitting. That works only if the
// old button is taken off the card at once but deleted later; deleting it here would pull it away
// from under its own signal.
TEST(RoundOverPanel, ReopeningFromInsideAPressIsSafe) {
    UiFixture f;
    auto* card = f.scene->make_child<KWRoundOverPanel>();
    int opened = 0;
    card->chosen.connect([&](int) { card->open("Round " + std::to_string(++opened), {"line"}, {"Next"}); });
    card->open("Round 0", {}, {"Next"});
    // The button needs a laid-out rectangle before a press can be aimed at it.
    f.frame();
    for (int i = 0; i < 3; ++i) {
        // Looked up anew each time round, since each press replaces the button and may move it:
        // Round 0 gains a line when it becomes Round 1.
        Vec2 at = card->get_buttons()[0]->global_rect().center();
        f.frame({UiFixture::press(at), UiFixture::release(at)});
    }
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(card->get_title_label()->shown_text(), "Round 3");
}

TEST(RoundOverPanel, RolesAndButtonSizeComeFromTheHost) {
    UiFixture f;
    auto* card = f.scene->make_child<KWRoundOverPanel>();
    // Roles and size are set before opening, because open builds the lines and buttons that are to
    // wear them.
    card->set_title_variation("PanelTitle");
    card->set_line_variation("AccentLabel");
    card->set_button_min_size({400, 100});
    card->open("Time!", {"Level 3"}, {"Again", "Menu"});
    f.frame();
    EXPECT_EQ(card->get_title_label()->theme_role(), Name("PanelTitle"));
    EXPECT_EQ(dynamic_cast<Control*>(card->get_lines_container()->child(0))->theme_role(), Name("AccentLabel"));
    for (Button* b : card->get_buttons()) {
        EXPECT_EQ(b->custom_minimum_size(), Vec2(400, 100));
        // The size is a minimum: the container may stretch a button, but not shrink it below what
        // the host asked for.
        EXPECT_GE(b->size().x, 400);
        EXPECT_GE(b->size().y, 100);
    }
}

// ---- Name entry ----

TEST(NameEntry, TheFieldTakesNoMoreThanTheLongestName) {
    UiFixture f;
    auto* entry = f.scene->make_child<KWNameEntry>();
    entry->set_max_length(6);
    EXPECT_EQ(entry->get_field()->max_length(), 6);
    // Eleven letters are opened into a field for six, so the name is cut on the way in and not
    // only when typed.
    entry->open("Bartholomew");
    EXPECT_EQ(entry->get_entered_name(), "Bartho");
    entry->set_max_length(3);
    EXPECT_EQ(entry->get_field()->max_length(), 3);
    EXPECT_EQ(entry->get_entered_name(), "Bar");  // clipped while open, too
    // A length of zero is refused, and both the card and its field keep 3.
    entry->set_max_length(0);
    EXPECT_EQ(entry->get_max_length(), 3);
    EXPECT_EQ(entry->get_field()->max_length(), 3);
    // The field is full, so the inserted letters are dropped and the existing text stays as it
    // was.
    entry->get_field()->insert_text("xyz");
    EXPECT_EQ(entry->get_field()->text(), "Bar");
    // Characters, not bytes: a name is never cut inside a letter.
    entry->set_max_length(4);
    // The blanks go first and the cut comes second. The other way round, four characters would be
    // two blanks and "Ås". The result is five bytes in UTF-8, because Å takes two.
    entry->open("  Åsa-Öberg  ");
    EXPECT_EQ(entry->get_entered_name(), "Åsa-");
}

// One table covers both sides of the rule: the list of expected reports also says whether the
// confirm button may be pressed at all.
TEST(NameEntry, ConfirmingReportsTheTrimmedNameOnlyWhenItMayBeReported) {
    // An empty list means nothing may be reported, while a list holding one empty string means an
    // empty name is a valid answer.
    struct Case {
        const char* opened;
        bool allow_empty;
        std::vector<std::string> reported;
    };
    const Case cases[] = {
        {"", false, {}},
        {"    ", false, {}},
        {"Ada", false, {"Ada"}},
        {"", true, {""}},
        {"  Grace  ", false, {"Grace"}},
    };
    for (const Case& c : cases) {
        // A new tree for each case, so no text, setting or connection carries over to the next.
        UiFixture f;
        auto* entry = f.scene->make_child<KWNameEntry>();
        entry->set_max_length(8);
        entry->set_allow_empty(c.allow_empty);
        std::vector<std::string> got;
        entry->submitted.connect([&](const std::string& n) { got.push_back(n); });
        entry->open(c.opened);
        f.frame();
        // Disabled exactly when nothing could be reported. A name of blanks counts as empty, since
        // it is trimmed before the check.
        EXPECT_EQ(entry->get_confirm_button()->is_disabled(), c.reported.empty()) << c.opened;
        // Activating a disabled button must stay without effect, which the empty lists below
        // confirm.
        entry->get_confirm_button()->activate();
        EXPECT_EQ(got, c.reported) << "\"" << c.opened << "\"";
    }
}

TEST(NameEntry, OpensWithTheFocusAndTheCaretAfterTheName) {
    UiFixture f;
    auto* entry = f.scene->make_child<KWNameEntry>();
    std::vector<std::string> got;
    entry->submitted.connect([&](const std::string& n) { got.push_back(n); });
    entry->open("Ada");
    f.frame();
    EXPECT_TRUE(entry->is_visible());
    EXPECT_TRUE(entry->get_field()->has_focus());
    // The caret is at 3, behind the last letter of "Ada", so typing extends the name and does not
    // go in front of it.
    EXPECT_EQ(entry->get_field()->caret(), 3);
    // Typing goes on after the name, and Return confirms as the button does.
    InputEvent text;
    text.type = InputType::Text;
    text.text = "m";
    // Both events arrive in one frame and are handled in order: the letter has to be in the field
    // before Return reads it, or the report would be "Ada".
    f.frame({text, key(Key::Return)});
    EXPECT_EQ(got, (std::vector<std::string>{"Adam"}));
    entry->close();
    // Closing gives the focus back, so later typing doesn't land in a hidden field.
    EXPECT_FALSE(entry->get_field()->has_focus());
}

// Skipping has its own signal, so a host can tell a player who declined from one who confirmed an
// empty name.
TEST(NameEntry, SkippingIsAnAnswerOfItsOwn) {
    UiFixture f;
    auto* entry = f.scene->make_child<KWNameEntry>();
    entry->set_texts("New best!", "Place 2", "Up to 8 letters", "OK", "Skip", "Your name");
    EXPECT_EQ(entry->get_title_label()->shown_text(), "New best!");
    EXPECT_EQ(entry->get_rank_label()->shown_text(), "Place 2");
    EXPECT_EQ(entry->get_hint_label()->shown_text(), "Up to 8 letters");
    EXPECT_EQ(entry->get_confirm_button()->shown_text(), "OK");
    EXPECT_EQ(entry->get_skip_button()->shown_text(), "Skip");
    // With nothing entered, the field shows the placeholder, the last of the texts.
    EXPECT_EQ(entry->get_field()->shown_text(), "Your name");
    // The skip button is off until the host asks for it, even though its text is already set.
    EXPECT_FALSE(entry->get_skip_button()->is_visible());
    entry->set_show_skip(true);
    int cancelled = 0;
    entry->cancelled.connect([&] { ++cancelled; });
    entry->open();
    f.frame();
    entry->get_skip_button()->activate();
    EXPECT_EQ(cancelled, 1);
    entry->close();
    EXPECT_FALSE(entry->is_visible());

    entry->set_texts("New best!", "", "", "OK");
    // An empty text hides its label, and the same call takes away the rank and hint set earlier.
    EXPECT_FALSE(entry->get_rank_label()->is_visible());
    EXPECT_FALSE(entry->get_hint_label()->is_visible());
}

TEST(NameEntry, RolesAndTouchTargets) {
    UiFixture f;
    auto* entry = f.scene->make_child<KWNameEntry>();
    // Without a word from the host, the parts carry the empty role and so no look of the kit's
    // own.
    EXPECT_EQ(entry->get_title_label()->theme_role(), Name());
    EXPECT_EQ(entry->get_field()->theme_role(), Name());
    EXPECT_EQ(entry->get_confirm_button()->theme_role(), Name());
    entry->set_title_variation("PanelTitle");
    entry->set_subtitle_variation("AccentLabel");
    entry->set_hint_variation("HintLabel");
    // The setters reach labels that already exist, without a new opening or a frame. The subtitle
    // role is the one worn by the rank label.
    EXPECT_EQ(entry->get_title_label()->theme_role(), Name("PanelTitle"));
    EXPECT_EQ(entry->get_rank_label()->theme_role(), Name("AccentLabel"));
    EXPECT_EQ(entry->get_hint_label()->theme_role(), Name("HintLabel"));
    entry->set_texts("T", "R", "H", "OK");
    entry->open("Ada");
    f.frame();
    // Measured after a layout pass: the button and the field keep a height of at least 60 without
    // the host setting one.
    EXPECT_GE(entry->get_confirm_button()->size().y, 60);
    EXPECT_GE(entry->get_field()->size().y, 60);
}

// ---- Highscore panel ----

Value row(const std::string& name, int64_t score, const std::string& date = {}) {
    // An empty name or date leaves its key out altogether, so a row can stand for a run that was
    // stored without one. The score is always present.
    Value r = Value::object();
    if (!name.empty()) r[KWScoreTable::KEY_NAME] = name;
    r[KWScoreTable::KEY_SCORE] = score;
    if (!date.empty()) r[KWScoreTable::KEY_DATE] = date;
    return r;
}

Value rows(std::initializer_list<int64_t> scores) {
    // Players are named P1, P2 and so on in the order given. Nothing is sorted here, so the panel
    // shows the list as it was written.
    Value out = Value::array();
    int i = 0;
    for (int64_t s : scores) out.push_back(row("P" + std::to_string(++i), s, "2026-08-01"));
    return out;
}

// The four cells of a row, as shown.
std::vector<std::string> cells(KWHighscorePanel* panel, int index) {
    std::vector<std::string> out;
    // The index must be that of an existing row, since neither lookup is checked. The cells come
    // in the order rank, name, score, date.
    auto* line = panel->get_rows_container()->child(index)->get_node("Cells");
    // Read through the common Control type, so a score cell made by a host's own builder is read
    // like the rest.
    for (const auto& c : line->children()) out.push_back(dynamic_cast<Control*>(c.get())->shown_text());
    return out;
}

TEST(HighscorePanel, ShowsEveryPlaceWhateverTheListHolds) {
    UiFixture f;
    auto* panel = f.scene->make_child<KWHighscorePanel>();
    EXPECT_FALSE(panel->is_visible());
    ASSERT_TRUE(panel->get_title_label());
    // An empty list, one too short and one too long: each fills exactly the five default places,
    // by adding unclaimed rows or leaving out surplus ones.
    for (const Value& list : {Value::array(), rows({900, 800}), rows({9, 8, 7, 6, 5, 4, 3, 2, 1})}) {
        panel->show_table("Best", list);
        EXPECT_EQ(panel->get_rows_container()->child_count(), 5);
    }
    panel->show_table("Best", rows({5, 4, 3, 2, 1}), 2);
    EXPECT_EQ(panel->get_picked_rank(), 2);
    f.frame();
    // Shown without a rank, the table forgets the earlier pick; -1 stands for none. Otherwise an
    // old run would stay marked.
    panel->show_table("Best", rows({5, 4, 3}));
    EXPECT_EQ(panel->get_rows_container()->child_count(), 5);
    EXPECT_EQ(panel->get_picked_rank(), -1);
    // Zero places must not leave a table without rows, so the panel keeps at least one.
    panel->set_places(0);
    EXPECT_GE(panel->get_places(), 1);
}

TEST(HighscorePanel, CellsOfClaimedAndUnclaimedPlaces) {
    UiFixture f;
    auto* panel = f.scene->make_child<KWHighscorePanel>();
    panel->set_places(2);
    // The second text replaces a missing name in a claimed place, and the third is the score of an
    // unclaimed place.
    panel->set_texts("Done", "-", "---");
    Value list = Value::array({row("Ada", 1200, "2026-08-01")});
    panel->show_table("Best", list);
    EXPECT_EQ(cells(panel, 0), (std::vector<std::string>{"1", "Ada", "1200", "2026-08-01"}));
    // An unclaimed place keeps its rank and its score text, but its name and date stay blank. The
    // "-" is only for a run that exists without a name.
    EXPECT_EQ(cells(panel, 1), (std::vector<std::string>{"2", "", "---", ""}));
    // A run without a name, a real that JSON gave back, and junk in place of a row.
    panel->show_table("Best", Value::array({row("", 10), Value::parse(R"({"score": 7100.0})")}));
    EXPECT_EQ(cells(panel, 0)[1], "-");
    // JSON does not tell whole numbers from reals, so 7100.0 has to be shown without a decimal
    // point.
    EXPECT_EQ(cells(panel, 1)[2], "7100");
    // An entry that is not a row counts as an unclaimed place and keeps its position; the good row
    // after it stays second and does not move up.
    panel->show_table("Best", Value::array({"junk", row("Ada", 5)}));
    EXPECT_EQ(cells(panel, 0), (std::vector<std::string>{"1", "", "---", ""}));
    EXPECT_EQ(cells(panel, 1)[1], "Ada");
}

// Texts are limited to 256 characters, and counting bytes instead would go wrong in the two cases
// with longer letters. Scores too large for a 64-bit integer must still appear digit by digit.
TEST(HighscorePanel, LongTextsAreCutByCharactersAndHugeScoresPrintWhole) {
    UiFixture f;
    auto* panel = f.scene->make_child<KWHighscorePanel>();
    panel->set_places(1);
    panel->set_texts("Done", "-", "---");
    auto repeat = [](const std::string& piece, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += piece;
        return out;
    };
    // The letters take one, two and three bytes. A cut at 256 bytes would leave 128 of the
    // two-byte letters, and would split a three-byte one, since 85 * 3 = 255.
    struct Case {
        std::string stored, shown;
    } cases[] = {
        {repeat("a", 300), repeat("a", 256)},
        {repeat("\xC3\xA9", 200), repeat("\xC3\xA9", 200)},  // 400 bytes, 200 characters: all of it
        {repeat("\xE2\x88\x92", 300), repeat("\xE2\x88\x92", 256)},
    };
    for (const Case& c : cases) {
        // Names a failing case by its length in bytes, 300, 400 or 900, which is easier to read
        // than the text itself.
        SCOPED_TRACE(c.stored.size());
        panel->show_table("Best", Value::array({row(c.stored, 10, c.stored)}));
        EXPECT_EQ(cells(panel, 0)[1], c.shown);
        EXPECT_EQ(cells(panel, 0)[3], c.shown);
    }
    for (double score : {1e63, 1e300}) {
        SCOPED_TRACE(score);
        // Built by hand because the row helper takes a 64-bit integer, which ends near 9.2e18.
        Value r = Value::object();
        r[KWScoreTable::KEY_SCORE] = score;
        panel->show_table("Best", Value::array({r}));
        std::string shown = cells(panel, 0)[2];
        // Digits only: an exponent, a point or a sign would be found here. Reading the text back
        // then has to give the same double.
        EXPECT_EQ(shown.find_first_not_of("0123456789"), std::string::npos) << shown;
        EXPECT_EQ(std::stod(shown), score);
    }
}

// The second button is shown only if the host has asked for it and the buttons as a whole are on.
// These are two separate settings, so hiding the buttons does not forget which ones were wanted.
TEST(HighscorePanel, ButtonsComeAndGoAsTheHostAsks) {
    UiFixture f;
    auto* panel = f.scene->make_child<KWHighscorePanel>();
    panel->set_texts("Done", "-", "---", "Play");
    int done = 0, alternate = 0;
    panel->done_pressed.connect([&] { ++done; });
    panel->alternate_pressed.connect([&] { ++alternate; });
    panel->show_table("Best", rows({4, 3, 2, 1}));
    EXPECT_TRUE(panel->is_visible());
    EXPECT_EQ(panel->get_title_label()->shown_text(), "Best");
    EXPECT_TRUE(panel->get_done_button()->is_visible());
    EXPECT_FALSE(panel->get_alternate_button()->is_visible());
    panel->set_alternate_visible(true);
    EXPECT_TRUE(panel->get_alternate_button()->is_visible());
    f.frame();
    panel->get_done_button()->activate();
    panel->get_alternate_button()->activate();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(alternate, 1);
    panel->set_buttons_visible(false);
    EXPECT_FALSE(panel->get_done_button()->is_visible());
    EXPECT_FALSE(panel->get_alternate_button()->is_visible());
    // Changed while the buttons are hidden, so the new wish has to be remembered and applied when
    // they come back.
    panel->set_alternate_visible(false);
    panel->set_buttons_visible(true);
    EXPECT_TRUE(panel->get_done_button()->is_visible());
    EXPECT_FALSE(panel->get_alternate_button()->is_visible());  // never asked for again
    panel->close();
    EXPECT_FALSE(panel->is_visible());
}

// Padding only adds: "900" at 5 digits gets two dashes, while "11510" at 3 keeps its five digits.
// Zero or a negative width means no padding.
TEST(HighscorePanel, ScoresPadToAFixedWidthAndNeverClip) {
    struct Case {
        const char* text;
        int digits;
        const char* padded;
    };
    for (const Case& c : {Case{"900", 5, "--900"}, Case{"11510", 5, "11510"}, Case{"11510", 3, "11510"},
                          Case{"900", 0, "900"}, Case{"900", -2, "900"}, Case{"", 2, "--"}})
        EXPECT_EQ(KWHighscorePanel::pad_to_digits(c.text, c.digits), c.padded) << c.text << " " << c.digits;

    UiFixture f;
    auto* panel = f.scene->make_child<KWHighscorePanel>();
    panel->set_places(3);
    panel->set_texts("Done", "-", "---");
    panel->set_score_digits(5);
    panel->show_table("Best", rows({11510, 900}));
    EXPECT_EQ(cells(panel, 0)[2], "11510");
    EXPECT_EQ(cells(panel, 1)[2], "--900");
    // The text of an unclaimed place is padded like a score, so three dashes become five and the
    // column stays even.
    EXPECT_EQ(cells(panel, 2)[2], "-----");
    // The new width takes effect with the next show_table, which composes the rows again.
    panel->set_score_digits(3);
    panel->show_table("Best", rows({11510, 900}));
    EXPECT_EQ(cells(panel, 0)[2], "11510");
    panel->set_score_digits(0);
    panel->show_table("Best", rows({11510, 900}));
    EXPECT_EQ(cells(panel, 1)[2], "900");

    panel->set_score_width(200);
    panel->set_score_digits(4);
    // With a fixed number of digits, the width is shared among them: 200 / 4 = 50 for each.
    // Without one, the cell has the whole 200.
    EXPECT_DOUBLE_EQ(panel->get_score_cell_width(), 50);
    panel->set_score_digits(0);
    EXPECT_DOUBLE_EQ(panel->get_score_cell_width(), 200);
}

TEST(HighscorePanel, AScoreBuilderDrawsEveryScoreCell) {
    UiFixture f;
    auto* panel = f.scene->make_child<KWHighscorePanel>();
    panel->set_places(2);
    panel->set_texts("Done", "-", "---");
    std::vector<std::string> asked;
    // The builder receives the finished text and hands over ownership of the control it made. It
    // captures the list by reference to record what it was asked.
    panel->set_score_builder([&](const std::string& text) {
        asked.push_back(text);
        return std::make_unique<Label>("Digits", "[" + text + "]");
    });
    panel->show_table("Best", Value::array({row("Ada", 1000)}));
    // One call for each place, top to bottom, including the unclaimed second one.
    EXPECT_EQ(asked, (std::vector<std::string>{"1000", "---"}));
    // The builder called its label "Digits", yet it is found as "Score": the panel renames what it
    // receives, so paths into a row work with or without a builder.
    auto* first = panel->get_rows_container()->child(0)->get_node("Cells/Score");
    ASSERT_TRUE(first);
    EXPECT_EQ(dynamic_cast<Label*>(first)->shown_text(), "[1000]");
    EXPECT_EQ(cells(panel, 1)[2], "[---]");
}

TEST(HighscorePanel, RolesAndButtonSizes) {
    UiFixture f;
    auto* panel = f.scene->make_child<KWHighscorePanel>();
    // The minimum size is there from the start, before a table is shown or the host sets a size of
    // its own.
    EXPECT_GE(panel->get_done_button()->get_combined_minimum_size().x, 200);
    EXPECT_GE(panel->get_done_button()->get_combined_minimum_size().y, 60);
    panel->set_button_min_size({400, 100});
    // One setting serves both buttons, including the second one while it is hidden.
    EXPECT_EQ(panel->get_alternate_button()->custom_minimum_size(), Vec2(400, 100));
    EXPECT_EQ(panel->get_title_label()->theme_role(), Name());
    panel->set_title_variation("PanelTitle");
    EXPECT_EQ(panel->get_title_label()->theme_role(), Name("PanelTitle"));
    // The rank and date cells belong to rows that show_table builds, so their roles are set before
    // it is called.
    panel->set_rank_variation("HintLabel");
    panel->set_date_variation("AccentLabel");
    panel->show_table("Best", rows({10}));
    auto* line = panel->get_rows_container()->child(0);
    EXPECT_EQ(line->get_node_as<Control>("Cells/Rank")->theme_role(), Name("HintLabel"));
    EXPECT_EQ(line->get_node_as<Control>("Cells/Date")->theme_role(), Name("AccentLabel"));
}

}  // namespace

namespace {
// The host's texts are translation keys, and the cards follow a change of language.
class TranslatedCards : public ::testing::Test {
protected:
    void SetUp() override {
        auto& ts = TranslationServer::instance();
        // Both the server and the translator are single objects shared by the whole test program,
        // so each test starts from an emptied server.
        ts.reset();
        // As the app session wires them.
        UiTranslator::instance().install([](std::string_view key) { return TranslationServer::instance().tr(key); });
        // A change of locale reaches the controls only through this connection. It is kept so that
        // TearDown can cut it.
        _changed = ts.locale_changed.connect(sigc::mem_fun(UiTranslator::instance(), &UiTranslator::notify_locale_changed));
        // The first column holds the keys and the others one language each. A failed load stops
        // here, since the tests would otherwise compare bare keys.
        ASSERT_TRUE(ts.load_table_text("kit_test", "keys,en,sv\nBEST,Best runs,Bästa rundor\nNO_NAME,Nobody,Ingen\n"
                                                   "NO_SCORE,none,ingen\nAGAIN,Again,Igen\n",
                                       "test"));
        ts.set_locale("en");
    }
    void TearDown() override {
        // Cut first, so that the reset below can't notify controls through a translator whose
        // lookup is already gone.
        _changed.disconnect();
        // An empty function takes the lookup out again, leaving tests that follow without
        // translation.
        UiTranslator::instance().install({});
        TranslationServer::instance().reset();
    }
    // The link from the server's locale signal to the translator, held from SetUp to TearDown.
    Connection _changed;
};

// Titles and button texts are whole keys, but the cells are put together by the panel from
// fallback keys and data. The panel therefore has to compose its rows again when the language
// changes, without the host calling show_table.
TEST_F(TranslatedCards, RowsAndButtonsAreComposedAgainInTheNewLanguage) {
    UiFixture f;
    auto* panel = f.scene->make_child<KWHighscorePanel>();
    panel->set_places(2);
    panel->set_texts("AGAIN", "NO_NAME", "NO_SCORE");
    // One nameless run for two places, so both fallback texts are on show: the missing name in the
    // first row and the missing score in the second.
    panel->show_table("BEST", Value::array({row("", 40)}));
    EXPECT_EQ(panel->get_title_label()->shown_text(), "Best runs");
    EXPECT_EQ(cells(panel, 0)[1], "Nobody");
    EXPECT_EQ(cells(panel, 1)[2], "none");
    EXPECT_EQ(panel->get_done_button()->shown_text(), "Again");
    TranslationServer::instance().set_locale("sv");
    // The check comes after one frame, which gives the panel time to rebuild its rows.
    f.frame();
    EXPECT_EQ(panel->get_title_label()->shown_text(), "Bästa rundor");
    EXPECT_EQ(cells(panel, 0)[1], "Ingen");
    EXPECT_EQ(cells(panel, 1)[2], "ingen");
    EXPECT_EQ(panel->get_done_button()->shown_text(), "Igen");
    // A player's own name is never taken for a key.
    panel->show_table("BEST", Value::array({row("AGAIN", 40)}));
    // "AGAIN" is also a key in the table and would read "Igen" if stored names went through the
    // translator.
    EXPECT_EQ(cells(panel, 0)[1], "AGAIN");

    auto* card = f.scene->make_child<KWRoundOverPanel>();
    // Opened after the switch, the card takes its texts in the current language at once, for lines
    // as well as buttons.
    card->open("BEST", {"NO_NAME"}, {"AGAIN"});
    EXPECT_EQ(card->get_buttons()[0]->shown_text(), "Igen");
    EXPECT_EQ(dynamic_cast<Label*>(card->get_lines_container()->child(0))->shown_text(), "Ingen");
}
}  // namespace
