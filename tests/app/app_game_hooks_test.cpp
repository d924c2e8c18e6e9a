// The game's questions through the shell's one picker, as this game asks them: a follow-up put
// from the answer's handler, each answer reaching the game once, and a question left open
// never answered on the title.
#include <gtest/gtest.h>

#include "app/scripts/ui/app_choice_picker.h"
#include "platform/i18n/translation_server.h"
#include "platform/ui/label.h"
#include "tests/app/shell_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class GameQuestions : public ShellFixture {};

TEST_F(GameQuestions, AFollowUpFromTheAnswerIsAnsweredOnceItself) {
    // The probe asks for a difficulty, then for a confirmation from inside the answer.
    ProbeGame::next_options().on_start = [](ProbeGame& game, AppShell& shell) {
        shell.settings_action_chosen.connect(sigc::track_object(
            [&shell](int index) {
                if (index == 2) shell.open_settings_choice("SETTINGS_LANGUAGE_TITLE", {"Yes", "No"}, -1);
            },
            game));
    };
    boot(probe_config(), Value::parse(R"({"has_played": true, "locale": "en"})"));
    tap("UI/TitleOverlay/PlayButton");
    probe()->clear_events();
    shell()->open_settings_choice("SETTINGS_LANGUAGE_TITLE", {"Easy", "Medium", "Hard"}, 0);
    step();
    tap("UI/ChoicePicker/Scroll/Rows/Row2");
    ASSERT_TRUE(shows("UI/ChoicePicker")) << "the follow-up stands open";
    EXPECT_EQ(app->node("UI/ChoicePicker/Scroll/Rows")->child_count(), 2);
    EXPECT_FALSE(paused()) << "a question asked in play stops nothing";
    tap("UI/ChoicePicker/Scroll/Rows/Row0");
    EXPECT_FALSE(shows("UI/ChoicePicker"));
    EXPECT_EQ(probe()->signals(), (Strings{"settings_action_chosen:2", "settings_action_chosen:0"}));
    // Back now finds both pickers closed and pauses the game.
    app->back();
    step();
    EXPECT_TRUE(shows("UI/PauseOverlay"));
}

TEST_F(GameQuestions, ShowingTheTitleClosesAnOpenQuestionUnanswered) {
    boot(probe_config(), Value::parse(R"({"has_played": true, "locale": "en"})"));
    tap("UI/TitleOverlay/PlayButton");
    shell()->open_settings_choice("SETTINGS_LANGUAGE_TITLE", {"Easy", "Hard"}, 0);
    step();
    ASSERT_TRUE(shows("UI/ChoicePicker"));
    probe()->clear_events();
    shell()->return_to_title();
    step();
    EXPECT_FALSE(shows("UI/ChoicePicker"));
    EXPECT_EQ(probe()->signals(), Strings{"quit_to_title_requested"});
    // The language row afterwards owns the picker again.
    tap("UI/TitleOverlay/SettingsButton");
    tap("UI/SettingsOverlay/Rows/LanguageRow/Slot/LanguageButton");
    tap("UI/ChoicePicker/Scroll/Rows/Row1");
    EXPECT_EQ(TranslationServer::instance().get_locale().substr(0, 2), "sv");
    TranslationServer::instance().set_locale("en");
}

}  // namespace
