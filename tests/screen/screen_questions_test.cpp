// The game's questions through the shell's one choice list: the difficulty from the game's row in
// the settings card, the restart question on a played game, and the world each overlay shows.
#include "tests/screen/screen_fixture.h"

#include "game/scripts/difficulty.h"
#include "game/scripts/ui/collection_panel.h"
#include "game/scripts/ui/isle_map.h"

namespace {

// Each test starts in a running game with the settings card open. Questions are answered by
// tapping rows of the shell's list, then checked on the model, in the stored record and in
// pending_question().
class ScreenQuestions : public ScreenFixture {
public:
    void SetUp() override {
        boot_and_play();
        open_settings();
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so later failures in
    // the same test may just follow from this one. The same holds for press_row() and choose().
    void open_settings() {
        ASSERT_TRUE(app->tap("UI/Safe/SettingsButton"));
        step();
        ASSERT_TRUE(shell()->get_node_as<Control>("UI/SettingsOverlay")->is_visible());
    }
    Button* row_button() const {
        return shell()->get_node_as<Button>("UI/SettingsOverlay/Rows/GameRow/Slot/GameActionButton");
    }
    bool picker_open() const { return shell()->get_node_as<Control>("UI/ChoicePicker")->is_visible(); }
    // The texts of the rows now on offer. When one question follows another, the previous rows may
    // still be in the tree until the frame ends, so those queued for deletion are left out. No
    // list at all gives an empty vector.
    std::vector<std::string> picker_rows() const {
        std::vector<std::string> out;
        if (auto* rows = shell()->get_node("UI/ChoicePicker/Scroll/Rows"))
            for (int i = 0; i < rows->child_count(); ++i)
                if (auto* b = dynamic_cast<Button*>(rows->child(i)); b && !b->is_queued_for_deletion())
                    out.push_back(b->shown_text());
        return out;
    }
    void press_row() {
        ASSERT_TRUE(app->tap("UI/SettingsOverlay/Rows/GameRow/Slot/GameActionButton"));
        step();
        ASSERT_TRUE(picker_open());
    }
    // The index is the row's place in the list now open, so the same number can mean a difficulty
    // in one question and yes or no in the next.
    void choose(int index) {
        ASSERT_TRUE(app->tap("UI/ChoicePicker/Scroll/Rows/Row" + std::to_string(index)));
        step();
    }
    // Falls back to -1 when the record has no difficulty, so a missing entry cannot pass for the
    // first one, which is 0.
    int stored_difficulty() const { return static_cast<int>(read_int(member(stored(), "difficulty"), -1)); }
    const Difficulty& difficulty(int i) const { return *screen()->difficulties()[static_cast<std::size_t>(i)]; }
};

TEST_F(ScreenQuestions, TheRowShowsTheShortNameAndTheListTheChoiceTexts) {
    EXPECT_EQ(shell()->get_node_as<Label>("UI/SettingsOverlay/Rows/GameRow/Label")->shown_text(), tr("DIFFICULTY_LABEL"));
    EXPECT_EQ(row_button()->shown_text(), tr(difficulty(0).name_key.str()));
    press_row();
    EXPECT_EQ(screen()->pending_question(), BenchScreen::ASKS_DIFFICULTY);
    const auto rows = picker_rows();
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[static_cast<std::size_t>(i)], tr(difficulty(i).choice_or_name_key().str()));
        // The list must use the longer choice text. Were one missing and the short name shown in
        // its place, this would fail.
        EXPECT_NE(rows[static_cast<std::size_t>(i)], tr(difficulty(i).name_key.str()));
    }
    // The one in force asks nothing and changes nothing.
    const Value record = game().to_save();
    choose(0);
    EXPECT_FALSE(picker_open());
    EXPECT_EQ(screen()->pending_question(), BenchScreen::ASKS_NOTHING);
    EXPECT_EQ(game().difficulty, screen()->difficulties()[0]);
    EXPECT_EQ(game().to_save()["board"], record["board"]);
}

TEST_F(ScreenQuestions, AnUntouchedGameStartsOverOnTheChosenDifficultyAtOnce) {
    ASSERT_TRUE(game().is_untouched());
    press_row();
    choose(2);
    // No restart question comes in between: one choice changes the model, the stored record and
    // the settings row.
    EXPECT_EQ(game().difficulty, screen()->difficulties()[2]);
    EXPECT_EQ(stored_difficulty(), 2);
    EXPECT_EQ(row_button()->shown_text(), tr(difficulty(2).name_key.str()));
    EXPECT_EQ(screen()->tutorial_step(), BenchScreen::TAP_SOURCE);
    EXPECT_EQ(member(stored_game(), "tutorial_step"), Value(0)) << "the start over writes the record at once";
    // Starting over may replace the model's catalogue, so the board view has to be on the one the
    // model holds now.
    EXPECT_EQ(board()->catalogue(), game().catalogue.get());
}

TEST_F(ScreenQuestions, APlayedGameAsksBeforeStartingOver) {
    press_row();
    // The game is still untouched here, so this moves to difficulty 2 without a question and gives
    // the test something other than the default to keep.
    choose(2);
    // Coins alone are enough for the game to count as played.
    game().coins = 40;
    game().wallet_changed.emit(game().coins, game().stars);
    ASSERT_FALSE(game().is_untouched());

    // Easy asks the restart question, with "no" marked; the difficulty waits for the answer.
    press_row();
    choose(0);
    ASSERT_TRUE(picker_open());
    EXPECT_EQ(screen()->pending_question(), BenchScreen::ASKS_RESTART);
    // Yes is row 0 and no is row 1, which is what the choose() calls below rely on.
    EXPECT_EQ(picker_rows(), (std::vector<std::string>{tr("DIFFICULTY_RESTART_YES"), tr("DIFFICULTY_RESTART_NO")}));
    EXPECT_EQ(game().difficulty, screen()->difficulties()[2]);
    EXPECT_EQ(stored_difficulty(), 2);
    // Answering no leaves coins and difficulty as they were and clears the pending question.
    choose(1);
    EXPECT_EQ(game().coins, 40);
    EXPECT_EQ(game().difficulty, screen()->difficulties()[2]);
    EXPECT_EQ(screen()->pending_question(), BenchScreen::ASKS_NOTHING);

    press_row();
    choose(0);
    // The second 0 answers the restart question with yes; the first one picked the difficulty.
    // Only now do the coins, the level and the stored difficulty change.
    choose(0);
    EXPECT_EQ(game().difficulty, screen()->difficulties()[0]);
    EXPECT_EQ(stored_difficulty(), 0);
    EXPECT_EQ(game().coins, 0);
    EXPECT_EQ(game().level, 0);
    EXPECT_TRUE(game().is_untouched());
}

TEST_F(ScreenQuestions, ALanguageChangeShowsTheRowsValueInTheNewLanguage) {
    ASSERT_TRUE(app->tap("UI/SettingsOverlay/Rows/LanguageRow/Slot/LanguageButton"));
    step();
    ASSERT_TRUE(picker_open());
    choose(1);  // Svenska
    ASSERT_EQ(TranslationServer::instance().get_locale().substr(0, 2), "sv");
    // tr() already answers in Swedish here, so the game's row must have been given its text again
    // after the switch, not just the shell's own rows.
    EXPECT_EQ(row_button()->shown_text(), tr(difficulty(0).name_key.str()));
    EXPECT_EQ(screen()->pending_question(), BenchScreen::ASKS_NOTHING) << "the shell's own list answers the shell";
    EXPECT_EQ(shown("Game/MapButton"), tr("MAP_BUTTON"));
}

TEST_F(ScreenQuestions, EachOverlaysWorldQuestionMovesOnlyThatOverlay) {
    // The settings card is closed first so that the game's own buttons below can be tapped.
    ASSERT_TRUE(app->tap("UI/SettingsOverlay/DoneButton"));
    step();
    // The second world reached, so both overlays offer their world button.
    game().unlocked_for_testing = true;
    // Stops on the first isle of world 1, or when advancing fails; the ASSERT below tells the two
    // apart.
    while (game().world == 0 && game().advance_level()) {
    }
    game().unlocked_for_testing = false;
    ASSERT_EQ(game().world, 1);
    step();
    ASSERT_TRUE(app->tap("GameHost/Main/Game/CollectionButton"));
    step();
    auto* collection = part<CollectionPanel>("Overlay/Collection");
    ASSERT_TRUE(collection->is_open());
    // The request is sent by hand in place of a tap on the panel's button; the answer then goes
    // the usual way through the shell's list.
    collection->world_choice_requested.emit({"A", "B"}, collection->showing_world());
    step();
    EXPECT_EQ(screen()->pending_question(), BenchScreen::ASKS_WORLD);
    ASSERT_TRUE(picker_open());
    choose(0);
    EXPECT_EQ(collection->showing_world(), 0);
    // Looking at another world in an overlay must not move the game there.
    EXPECT_EQ(game().world, 1);
    EXPECT_EQ(screen()->pending_question(), BenchScreen::ASKS_NOTHING);
    app->back();
    step();
    ASSERT_FALSE(collection->is_open());

    ASSERT_TRUE(app->tap("GameHost/Main/Game/MapButton"));
    step();
    auto* map = part<IsleMap>("Overlay/IsleMap");
    ASSERT_TRUE(map->is_open());
    ASSERT_TRUE(app->tap("GameHost/Main/Overlay/IsleMap/Frame/Column/World"));
    step();
    // The map has its own question kind, so an answer given in the same list goes to the map and
    // not to the collection.
    EXPECT_EQ(screen()->pending_question(), BenchScreen::ASKS_MAP_WORLD);
    choose(0);
    EXPECT_EQ(map->showing_world(), 0);
    EXPECT_EQ(collection->showing_world(), -1) << "the closed collection shows nothing and was not asked";
    EXPECT_EQ(game().world, 1);
}

// The questions' titles and options shown whole in the shell's list, in every language.
class ScreenQuestionTexts : public ScreenQuestions {
public:
    // Leaves out the boot of the base class, since the test boots the app itself once for each
    // language.
    void SetUp() override {}
    void expect_picker_whole(const std::string& what) {
        auto* title = shell()->get_node_as<Label>("UI/ChoicePicker/Title");
        ASSERT_NE(title, nullptr);
        EXPECT_FALSE(title->is_ellipsized()) << what << ": " << title->shown_text();
        auto* rows = shell()->get_node("UI/ChoicePicker/Scroll/Rows");
        for (int i = 0; i < rows->child_count(); ++i) {
            auto* b = dynamic_cast<Button*>(rows->child(i));
            if (!b || b->is_queued_for_deletion()) continue;
            // The button must be at least as wide as its content needs; the 1 allows for a
            // rounding difference of up to one pixel.
            EXPECT_GE(b->size().x + 1, b->get_minimum_size().x) << what << ": " << b->shown_text();
        }
    }
};

TEST_F(ScreenQuestionTexts, FitTheListInEveryLanguage) {
    for (const char* locale : {"en", "sv"}) {
        Value settings = finished_tour_settings();
        settings["locale"] = locale;
        boot(settings, {}, true);
        play();
        // Makes the game count as played, without which choosing another difficulty would start
        // over at once and the restart question would not appear.
        game().coins = 40;
        open_settings();
        press_row();
        step();
        expect_picker_whole(std::string(locale) + " difficulty");
        choose(2);
        step();
        ASSERT_TRUE(picker_open());
        expect_picker_whole(std::string(locale) + " restart");
        // Answers no, so the game is kept and the list is free for the next question.
        choose(1);
        // Opened straight on the shell with one-letter options, so it is the title that is put to
        // the test here.
        shell()->open_settings_choice(Name("WORLD_TITLE"), {"A", "B"}, 0);
        step();
        expect_picker_whole(std::string(locale) + " world");
        // The app is taken down before the next pass, which boots a new one with the next language
        // in its settings.
        app.reset();
    }
}

}  // namespace
