// The shell frame driven through the real app: start-up with the probe game, play, title,
// pauses for every reason, background and foreground, the back table and the settings writes.
#include <gtest/gtest.h>

#include "addons/keelwork/services/kw_app_lifecycle.h"
#include "addons/keelwork/services/kw_haptic_pattern.h"
#include "addons/keelwork/services/kw_haptics_component.h"
#include "addons/keelwork/services/kw_platform_bridge.h"
#include "app/scripts/app_settings.h"
#include "app/scripts/services/app_version_check.h"
#include "app/scripts/ui/app_choice_picker.h"
#include "app/scripts/ui/app_overlay_card.h"
#include "platform/audio/audio_server.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/device/device.h"
#include "platform/i18n/translation_server.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/texture_rect.h"
#include "tests/app/shell_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Drives the real app through taps, Back and background or foreground changes, and reads the
// outcome from three places: what is shown, the settings file, and the list of signals the probe
// game recorded. A test boots first, because the shell, the probe and the nodes exist from then
// on. Signal lists are compared whole, so they check order as well as content, and clear_events
// drops what the set-up caused. Device, AudioServer and TranslationServer are shared instances
// that outlive one app, so tests that change them set a known state first or put it back at the
// end.
class ShellTest : public ShellFixture {
public:
    // Play with "has_played" already stored, so no first-play help opens.
    void boot_playing(Value config = probe_config()) {
        boot(config, Value::parse(R"({"has_played": true})"));
        tap("UI/TitleOverlay/PlayButton");
        ASSERT_FALSE(shows("UI/TitleOverlay"));
    }
    KWPlatformBridge* bridge() const { return app->node_as<KWPlatformBridge>("PlatformBridge"); }
    std::string hint() const { return app->node_as<Label>("UI/PauseOverlay/PauseHint")->shown_text(); }
};

TEST_F(ShellTest, StartsInOrderAndAttachesTheGameLast) {
    boot(probe_config(), Value::parse(R"({"probe_level": 0.5, "music_volume": 0.2})"));
    ProbeGame* game = probe();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(app->node("GameHost")->child_count(), 1);
    // The hooks first, the attach last, and no contract signal before it.
    EXPECT_EQ(game->events(), (Strings{"hook:get_save_defaults", "hook:configure_shell", "attached"}));
    EXPECT_EQ(game->shell(), shell());
    // At its start the settings were loaded (its own key included) and applied.
    const auto& s = game->start_state();
    // probe_level comes from the stored file, so 0.5 here shows that loading ran before the game's
    // start. The game's free-form part was not in the file and reads as an empty object.
    EXPECT_EQ(s.probe_level, Value(0.5));
    EXPECT_EQ(s.stored_game, Value::object());
    EXPECT_TRUE(s.title_visible);
    EXPECT_FALSE(s.safe_visible);
    EXPECT_FALSE(s.interrupted);
    EXPECT_FALSE(s.tree_paused);
    // The music bus rests at -6 dB and the level is added as 20 * log10(level): 0.2 gives -13.98,
    // so about -19.98 dB in all.
    EXPECT_NEAR(AudioServer::instance().get_bus_volume_db("Music"), -6 + 20 * std::log10(0.2), 1e-6);
    // The game's keys are stored beside the shell's.
    Value file = stored();
    // Both outcomes are accepted, no file at all or a file without this key, as long as start-up
    // did not write it.
    EXPECT_TRUE(file.is_null() || !has_member(file, "late"));
    shell()->set_setting("difficulty", 2);
    EXPECT_EQ(member(stored(), "difficulty"), Value(2));
    EXPECT_EQ(member(stored(), "game"), Value::object());
    // On the title nothing holds the screen awake.
    EXPECT_FALSE(Device::instance().keep_screen_on());
    EXPECT_FALSE(shell()->is_title_action_open());
}

TEST_F(ShellTest, RunsWithNoGame) {
    boot(no_game_config());
    EXPECT_EQ(app->node("GameHost")->child_count(), 0);
    EXPECT_TRUE(shows("UI/TitleOverlay/GameTitle"));
    // With no game to name it, the title falls back to a text of the shell's own.
    EXPECT_EQ(app->node_as<Label>("UI/TitleOverlay/GameTitle")->shown_text(), "UNTITLED GAME");
    EXPECT_FALSE(shows("UI/TitleOverlay/TitleActionButton"));
    EXPECT_FALSE(shows("UI/SettingsOverlay/Rows/GameRow"));
    int closed = 0;
    // track_object ties the slot to the fixture, so the connection goes when the fixture does.
    shell()->title_action_closed.connect(sigc::track_object([&closed] { ++closed; }, *this));
    // Closing an action that was not open must not announce a close, or a listener would act on an
    // end that had no beginning.
    shell()->close_title_action();
    EXPECT_EQ(closed, 0);
    // A key that no game declared reads as null, or as the caller's fallback when one is given.
    EXPECT_TRUE(shell()->get_setting("difficulty").is_null());
    EXPECT_EQ(shell()->get_setting("difficulty", 7), Value(7));
    EXPECT_EQ(shell()->update_destination(), "");
    // Only the shell's seven keys are stored.
    shell()->set_setting(AppSettings::KEY_SFX_VOLUME, 0.4);
    // One write stores the whole set of shell keys and not just the changed one, so the count also
    // shows that nothing of a game's got in.
    EXPECT_EQ(stored().size(), 7u);
}

TEST_F(ShellTest, TheAppWithNoGameReachesTheTitleAndLeavesOnBack) {
    // Built directly and not through boot, so that the no-game configuration file in the source
    // tree is itself under test.
    app = std::make_unique<AppHarness>(std::vector<std::string>{
        "--data-dir", home().string(), "--app-config", (source_dir() / "app/app_config_no_game.json").string(),
        "--skip-opening"});
    ASSERT_TRUE(app->booted());
    ASSERT_TRUE(app->step(10));
    EXPECT_TRUE(shows("UI/TitleOverlay/PlayButton"));
    EXPECT_EQ(app->node("GameHost")->child_count(), 0);
    app->back();
    // step returns false once the app has ended. Quitting is left enabled here, unlike in the
    // tests that count exit_requested, so Back on the bare title really ends the run, with exit
    // code 0.
    EXPECT_FALSE(app->step(3));
    EXPECT_EQ(app->session().exit_code(), 0);
}

TEST_F(ShellTest, IdleScreensDrawNothing) {
    boot(probe_config(), Value::parse(R"({"has_played": true})"));
    // The statistics cover the last frame alone, so the twenty steps give start-up drawing and any
    // transition time to finish before the count is read.
    step(20);
    EXPECT_EQ(app->last_frame_stats().presents, 0) << "the title at rest";
    EXPECT_EQ(app->last_frame_stats().rasterised_pixels, 0);
    tap("UI/TitleOverlay/PlayButton");
    shell()->request_pause("back_button");
    step(20);
    EXPECT_EQ(app->last_frame_stats().presents, 0) << "the pause card at rest";
    // A request during a pause must not redraw the card either, so one frame later there is still
    // nothing presented.
    shell()->request_pause("again");
    step();
    EXPECT_EQ(app->last_frame_stats().presents, 0);
}

TEST_F(ShellTest, FirstPlayOpensHelpUnlessTheGameGuides) {
    boot(probe_config());
    tap("UI/TitleOverlay/PlayButton");
    // The order matters: the game hears of play first, has_played is set next, and the help pause
    // comes last. A game that listens to play_requested has therefore already been told when the
    // help card stops it.
    EXPECT_EQ(probe()->signals(), (Strings{"play_requested", "setting_changed:has_played=true", "pause_requested:help"}));
    EXPECT_TRUE(shows("UI/HelpOverlay"));
    EXPECT_TRUE(shows("UI/Safe"));
    EXPECT_TRUE(shows("GameHost/Main/Game"));
    EXPECT_TRUE(paused());
    // A paused game does not hold the screen awake, even though play has begun.
    EXPECT_FALSE(Device::instance().keep_screen_on());
    // The flag is on disk while the help is still open, so leaving the app at this point would not
    // bring the help back.
    EXPECT_EQ(member(stored(), "has_played"), Value(true));
    // Closing help (a press beside the card) lets the game run with the screen held awake.
    app->tap(Vec2{40, 40});
    EXPECT_FALSE(shows("UI/HelpOverlay"));
    EXPECT_FALSE(paused());
    EXPECT_TRUE(Device::instance().keep_screen_on());
    // A second play: no help, running and awake from the start.
    shell()->show_title();
    EXPECT_FALSE(Device::instance().keep_screen_on());
    probe()->clear_events();
    tap("UI/TitleOverlay/PlayButton");
    EXPECT_EQ(probe()->signals(), Strings{"play_requested"});
    EXPECT_FALSE(paused());
    EXPECT_TRUE(Device::instance().keep_screen_on());
}

TEST_F(ShellTest, AGameWithItsOwnGuideGetsNoHelpCard) {
    // Must be set before boot, because the game is created and attached there. After boot the
    // option would come too late for this run.
    ProbeGame::next_options().guide_sets_has_played = true;
    boot(probe_config());
    tap("UI/TitleOverlay/PlayButton");
    // The same first two signals as on an ordinary first play, but no help pause after them:
    // has_played being set is not enough by itself to raise the card.
    EXPECT_EQ(probe()->signals(), (Strings{"play_requested", "setting_changed:has_played=true"}));
    EXPECT_FALSE(shows("UI/HelpOverlay"));
    EXPECT_FALSE(paused());
}

TEST_F(ShellTest, FirstPlayWithNoGameStillHelps) {
    boot(no_game_config());
    std::vector<std::string> seen;
    // No probe is there to record signals, so both slots write into one list. That keeps the order
    // between the two signals, which two counters would lose.
    shell()->play_requested.connect(sigc::track_object([&seen] { seen.push_back("play"); }, *this));
    shell()->pause_requested.connect(sigc::track_object([&seen](Name r) { seen.push_back(r.str()); }, *this));
    tap("UI/TitleOverlay/PlayButton");
    EXPECT_EQ(seen, (Strings{"play", "help"}));
    EXPECT_FALSE(shows("UI/TitleOverlay"));
    EXPECT_TRUE(shows("UI/HelpOverlay"));
    EXPECT_EQ(member(stored(), "has_played"), Value(true));
}

TEST_F(ShellTest, BackgroundOnTheTitleThenPlay) {
    // has_played is stored so that Play at the end opens no help, whose pause would hide whether
    // the background pause was lifted.
    boot(probe_config(), Value::parse(R"({"has_played": true})"));
    app->background();
    step();
    EXPECT_TRUE(paused());
    EXPECT_TRUE(shows("UI/PauseOverlay"));
    // The pause card does not replace the title. Both stay up, and the title's buttons can still
    // be pressed.
    EXPECT_TRUE(shows("UI/TitleOverlay"));
    EXPECT_EQ(hint(), "The game waits for you.");
    app->foreground();
    step();
    // Returning changes the hint and announces resume_available, but the pause itself holds until
    // the player acts.
    EXPECT_TRUE(paused());
    EXPECT_EQ(hint(), "Welcome back! Tap Resume to go on.");
    // The title's buttons keep answering above the pause card.
    tap("UI/TitleOverlay/PlayButton");
    // Play ends the old pause before it announces itself, so the game gets "resumed" first and
    // never sees play begin inside an interruption.
    EXPECT_EQ(probe()->signals(), (Strings{"pause_requested:application_paused", "resume_available", "resumed",
                                           "play_requested"}));
    EXPECT_FALSE(paused());
    EXPECT_FALSE(shows("UI/PauseOverlay"));
    EXPECT_FALSE(shows("UI/TitleOverlay"));
}

TEST_F(ShellTest, BackgroundOnTheTitleThenSettings) {
    boot(probe_config());
    app->background();
    step();
    tap("UI/TitleOverlay/SettingsButton");
    // No resume_available, as the app was not brought to the foreground. The settings do not take
    // over the running pause: that one ends with "resumed" and a new one starts with its own
    // reason.
    EXPECT_EQ(probe()->signals(),
              (Strings{"pause_requested:application_paused", "resumed", "pause_requested:settings"}));
    EXPECT_TRUE(shows("UI/SettingsOverlay"));
    EXPECT_FALSE(shows("UI/PauseOverlay"));
    tap("UI/SettingsOverlay/DoneButton");
    // Opened from the title, the settings own their pause, so Done ends it. Opened from the pause
    // card, Done leads back to that card, as PauseCardSettingsSwapAndQuit shows.
    EXPECT_FALSE(shell()->is_interrupted());
    EXPECT_FALSE(paused());
    EXPECT_FALSE(shows("UI/SettingsOverlay"));
}

TEST_F(ShellTest, BackgroundDuringPlayResumesOnlyOnRequest) {
    boot_playing();
    probe()->clear_events();
    EXPECT_TRUE(Device::instance().keep_screen_on());
    app->background();
    step();
    EXPECT_TRUE(paused());
    EXPECT_FALSE(Device::instance().keep_screen_on());
    // Two rounds, since a second trip to the background arrives while the pause is already on. It
    // must neither resume the game nor raise a second pause.
    for (int i = 0; i < 2; ++i) {
        app->foreground();
        step(30);
        EXPECT_TRUE(paused());
        app->background();
        step();
    }
    // Traced: the first background gives pause_requested, each of the two returns gives
    // resume_available, and the backgrounds inside the loop give nothing. That makes three
    // entries.
    EXPECT_EQ(probe()->signals(), (Strings{"pause_requested:application_paused", "resume_available", "resume_available"}));
    tap("UI/PauseOverlay/ResumeButton");
    EXPECT_EQ(probe()->signals().back(), "resumed");
    EXPECT_FALSE(paused());
    EXPECT_TRUE(Device::instance().keep_screen_on());
}

TEST_F(ShellTest, PauseReasonsRaiseTheirCards) {
    boot_playing();
    struct Case {
        const char* reason;
        const char* card;
    };
    // "help" and "settings" have cards of their own. Other reasons, a known one such as
    // "back_button" or a free one such as "game_asked", share the pause card and reach the game
    // unchanged.
    for (const Case& c : {Case{"help", "UI/HelpOverlay"}, Case{"settings", "UI/SettingsOverlay"},
                          Case{"back_button", "UI/PauseOverlay"}, Case{"game_asked", "UI/PauseOverlay"}}) {
        SCOPED_TRACE(c.reason);
        probe()->clear_events();
        shell()->request_pause(c.reason);
        shell()->request_pause("again");  // a further request changes nothing
        step();
        EXPECT_TRUE(shows(c.card));
        EXPECT_TRUE(paused());
        // The list still holds one entry, with the first reason: "again" neither replaced it nor
        // was announced.
        EXPECT_EQ(probe()->signals(), Strings{"pause_requested:" + std::string(c.reason)});
        shell()->resume();
        // A second resume has nothing to end and must stay silent. The size check below allows
        // exactly one request and one "resumed".
        shell()->resume();
        step();
        EXPECT_FALSE(shows(c.card));
        EXPECT_FALSE(paused());
        EXPECT_EQ(probe()->signals().back(), "resumed");
        EXPECT_EQ(probe()->signals().size(), 2u);
    }
}

TEST_F(ShellTest, PauseCardSettingsSwapAndQuit) {
    boot_playing();
    shell()->request_pause("back_button");
    step();
    tap("UI/PauseOverlay/SettingsButton");
    EXPECT_TRUE(shows("UI/SettingsOverlay"));
    EXPECT_FALSE(shows("UI/PauseOverlay"));
    // The swap changes the card inside the same pause. The tree stays stopped, so the game does
    // not run for a moment between the two cards.
    EXPECT_TRUE(paused());
    tap("UI/SettingsOverlay/DoneButton");
    EXPECT_TRUE(shows("UI/PauseOverlay"));
    EXPECT_TRUE(shell()->is_interrupted());
    // Back from the swapped-in settings resumes instead.
    tap("UI/PauseOverlay/SettingsButton");
    app->back();
    step();
    EXPECT_FALSE(shell()->is_interrupted());
    EXPECT_FALSE(shows("UI/SettingsOverlay"));
    EXPECT_FALSE(shows("UI/PauseOverlay"));
    // Quit: resumed, then the title is up, then the game hears of it.
    shell()->request_pause("back_button");
    step();
    probe()->clear_events();
    tap("UI/PauseOverlay/QuitButton");
    // The pause ends before the quit is announced. The game can therefore handle the quit in its
    // normal running state, with no pause left over for the next play.
    EXPECT_EQ(probe()->signals(), (Strings{"resumed", "quit_to_title_requested"}));
    EXPECT_TRUE(shows("UI/TitleOverlay"));
    EXPECT_FALSE(shows("UI/Safe"));
    EXPECT_FALSE(shows("GameHost/Main/Game"));
    EXPECT_FALSE(Device::instance().keep_screen_on());
    // On the title it still announces.
    shell()->return_to_title();
    EXPECT_EQ(probe()->signals().back(), "quit_to_title_requested");
    // A press beside the pause card resumes.
    tap("UI/TitleOverlay/PlayButton");
    shell()->request_pause("back_button");
    step();
    app->tap(Vec2{40, 40});
    EXPECT_FALSE(shell()->is_interrupted());
    EXPECT_EQ(probe()->signals().back(), "resumed");
}

TEST_F(ShellTest, ShowTitleEndsEverything) {
    boot_playing();
    shell()->request_pause("settings");
    step();
    tap("UI/SettingsOverlay/LicensesButton");
    ASSERT_TRUE(shows("UI/CreditsOverlay"));
    // Opened on top of the settings and licences, so the back stack holds entries of both kinds,
    // the shell's and the game's, when the title is called.
    probe()->open_panel(0);
    shell()->show_title();
    step();
    for (const char* card : {"UI/HelpOverlay", "UI/PauseOverlay", "UI/SettingsOverlay", "UI/CreditsOverlay"})
        EXPECT_FALSE(shows(card)) << card;
    EXPECT_TRUE(shows("UI/TitleOverlay"));
    EXPECT_FALSE(paused());
    // The back stack is empty: back on the bare title asks to leave.
    bridge()->set_quit_enabled(false);
    int exits = 0;
    bridge()->exit_requested.connect(sigc::track_object([&exits] { ++exits; }, *this));
    app->back();
    step();
    EXPECT_EQ(exits, 1);
    // show_title forgets the panel without calling its close callable. A game that must tidy up
    // its panels cannot rely on that call when the title returns.
    EXPECT_EQ(probe()->panel_closes(0), 0);
}

// The back table: each case sets a state up, presses back once and says what must follow.
TEST_F(ShellTest, BackResolvesInOrder) {
    // The steps take the fixture as an argument and capture nothing, so one table can serve a
    // freshly booted app in each case. A new case needs a name, as the trace prints it on failure.
    struct Case {
        const char* name;
        std::function<void(ShellTest&)> setup;
        std::function<void(ShellTest&, int exits)> expect;
    };
    const Case cases[] = {
        {"an open panel closes, once, without a pause",
         [](ShellTest& t) {
             t.tap("UI/TitleOverlay/PlayButton");
             t.probe()->open_panel(0);
         },
         [](ShellTest& t, int exits) {
             EXPECT_EQ(t.probe()->panel_closes(0), 1);
             EXPECT_FALSE(t.paused());
             EXPECT_EQ(exits, 0);
         }},
        {"a panel closed some other way is skipped",
         [](ShellTest& t) {
             t.tap("UI/TitleOverlay/PlayButton");
             t.probe()->open_panel(0);
             t.probe()->open_panel(1);
             // Hidden directly and not through its close callable, so the stack still holds the
             // entry on top. Back must pass over it and close panel 0 beneath, within the same
             // press.
             t.probe()->panel(1)->hide();
         },
         [](ShellTest& t, int) {
             EXPECT_EQ(t.probe()->panel_closes(1), 0);
             EXPECT_EQ(t.probe()->panel_closes(0), 1);
             EXPECT_FALSE(t.paused());
         }},
        {"a panel whose owner is gone is skipped",
         [](ShellTest& t) {
             t.tap("UI/TitleOverlay/PlayButton");
             auto* owner = t.probe()->make_child<Control>("Transient");
             // is_open would answer true, so an open check alone could not skip this entry. Both
             // callables are tracked to the owner and become empty when it is destroyed, and that
             // is what the stack has to notice.
             t.shell()->register_panel(sigc::track_object([] { return true; }, *owner),
                                       sigc::track_object([] { ADD_FAILURE() << "a dead owner's close ran"; }, *owner));
             // queue_free delays the destruction, so a step is needed before the owner is really
             // gone.
             owner->queue_free();
             t.step();
         },
         [](ShellTest& t, int) {
             // With the dead entry skipped nothing is left to close, and Back falls through to
             // what it does in running play: it pauses.
             EXPECT_TRUE(t.paused());
             EXPECT_TRUE(t.shows("UI/PauseOverlay"));
         }},
        {"an interruption ends",
         [](ShellTest& t) {
             t.tap("UI/TitleOverlay/PlayButton");
             t.shell()->request_pause("game_asked");
         },
         [](ShellTest& t, int) {
             EXPECT_FALSE(t.shell()->is_interrupted());
             EXPECT_FALSE(t.shows("UI/PauseOverlay"));
             EXPECT_FALSE(t.shows("UI/TitleOverlay"));
         }},
        {"an interrupted title runs again and stays",
         [](ShellTest& t) {
             t.app->background();
             t.step();
         },
         [](ShellTest& t, int exits) {
             // Back here spends itself on the pause. Leaving would take a second press, on the
             // title at rest.
             EXPECT_FALSE(t.paused());
             EXPECT_TRUE(t.shows("UI/TitleOverlay"));
             EXPECT_EQ(exits, 0);
         }},
        {"the update notice hides",
         [](ShellTest& t) {
             // The title is already up after boot, so the notice shows at once. Back should hide
             // it before it counts as a wish to leave.
             t.app->node_as<AppVersionCheck>("VersionCheck")->update_available.emit("9.9.9", "", "https://x/y.apk");
         },
         [](ShellTest& t, int exits) {
             EXPECT_FALSE(t.shows("UI/TitleOverlay/UpdateCard"));
             EXPECT_TRUE(t.shows("UI/TitleOverlay"));
             EXPECT_EQ(exits, 0);
         }},
        {"the bare title asks to leave",
         [](ShellTest&) {},
         [](ShellTest& t, int exits) {
             EXPECT_EQ(exits, 1);
             EXPECT_FALSE(t.paused());
             EXPECT_FALSE(t.shows("UI/PauseOverlay"));
         }},
        {"running play pauses with its reason",
         [](ShellTest& t) { t.tap("UI/TitleOverlay/PlayButton"); },
         [](ShellTest& t, int exits) {
             EXPECT_EQ(t.probe()->signals().back(), "pause_requested:back_button");
             EXPECT_TRUE(t.shows("UI/PauseOverlay"));
             EXPECT_EQ(exits, 0);
         }},
        {"the licences over settings close first",
         [](ShellTest& t) {
             t.tap("UI/TitleOverlay/SettingsButton");
             t.tap("UI/SettingsOverlay/LicensesButton");
         },
         [](ShellTest& t, int) {
             EXPECT_FALSE(t.shows("UI/CreditsOverlay"));
             EXPECT_TRUE(t.shows("UI/SettingsOverlay"));
             // Closing the licences uncovers the settings but does not end their pause.
             EXPECT_TRUE(t.paused());
         }},
        {"the language picker over settings closes first",
         [](ShellTest& t) {
             t.tap("UI/TitleOverlay/SettingsButton");
             t.tap("UI/SettingsOverlay/Rows/LanguageRow/Slot/LanguageButton");
         },
         [](ShellTest& t, int) {
             EXPECT_FALSE(t.shows("UI/ChoicePicker"));
             EXPECT_TRUE(t.shows("UI/SettingsOverlay"));
             // Back cancels the picker without choosing a row, so the language stays as it was.
             EXPECT_EQ(TranslationServer::instance().get_locale().substr(0, 2), "en");
         }},
        {"licences closed by Done are skipped, and the settings card closes",
         [](ShellTest& t) {
             t.tap("UI/TitleOverlay/SettingsButton");
             t.tap("UI/SettingsOverlay/LicensesButton");
             // Done closes the licences without Back being involved. The press must then reach the
             // settings card beneath, not be used up on a card that is already closed.
             t.tap("UI/CreditsOverlay/DoneButton");
         },
         [](ShellTest& t, int exits) {
             EXPECT_FALSE(t.shows("UI/SettingsOverlay"));
             EXPECT_FALSE(t.paused());
             EXPECT_EQ(exits, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new app for each case, since panels and pauses from one would change what Back does in
        // the next. The locale is given because the translation service is shared between runs.
        boot(probe_config(), Value::parse(R"({"has_played": true, "locale": "en"})"));
        bridge()->set_quit_enabled(false);
        int exits = 0;
        bridge()->exit_requested.connect(sigc::track_object([&exits] { ++exits; }, *this));
        c.setup(*this);
        step();
        app->back();
        step();
        c.expect(*this, exits);
        // Ends the app inside the iteration, while exits still exists: the slot connected above
        // holds a reference to that counter.
        app.reset();
    }
}

TEST_F(ShellTest, TitleActionFromAnInterruptedTitle) {
    // The action is set from the game's start, the earliest point at which it is handed the shell.
    // The text is a translation key, shown as "SETTINGS".
    ProbeGame::next_options().on_start = [](ProbeGame&, AppShell& s) { s.set_title_action("SETTINGS_TITLE"); };
    boot(probe_config());
    step();
    EXPECT_TRUE(shows("UI/TitleOverlay/TitleActionButton"));
    EXPECT_EQ(app->node_as<Button>("UI/TitleOverlay/TitleActionButton")->shown_text(), "SETTINGS");
    app->background();
    step();
    probe()->clear_events();
    tap("UI/TitleOverlay/TitleActionButton");
    // The same order as for Play: the pause ends, then the press is announced.
    EXPECT_EQ(probe()->signals(), (Strings{"resumed", "title_action_pressed"}));
    EXPECT_TRUE(shell()->is_title_action_open());
    EXPECT_FALSE(shell()->is_interrupted());
    EXPECT_FALSE(shows("UI/TitleOverlay"));
    EXPECT_FALSE(shows("UI/PauseOverlay"));
    // An open title action has its own place in the back order. Back closes it and returns to the
    // title, where running play would have been paused.
    app->back();
    step();
    EXPECT_EQ(probe()->signals().back(), "title_action_closed");
    EXPECT_FALSE(shell()->is_title_action_open());
    EXPECT_TRUE(shows("UI/TitleOverlay"));
}

TEST_F(ShellTest, GameRowAndQuestions) {
    // The two arguments are treated differently: the label is a key and shows as "Language", while
    // "Easy" is not one and shows as it stands.
    ProbeGame::next_options().on_start = [](ProbeGame&, AppShell& s) { s.set_settings_action("SETTINGS_LANGUAGE", "Easy"); };
    boot(probe_config());
    tap("UI/TitleOverlay/SettingsButton");
    EXPECT_TRUE(shows("UI/SettingsOverlay/Rows/GameRow"));
    EXPECT_EQ(app->node_as<Label>("UI/SettingsOverlay/Rows/GameRow/Label")->shown_text(), "Language");
    auto* button = app->node_as<Button>("UI/SettingsOverlay/Rows/GameRow/Slot/GameActionButton");
    EXPECT_EQ(button->shown_text(), "Easy");
    shell()->set_settings_action_enabled(false);
    // Disabling both hides the row and disables the button, so neither a tap nor a direct
    // activation counts as a press.
    EXPECT_FALSE(shows("UI/SettingsOverlay/Rows/GameRow"));
    EXPECT_TRUE(button->is_disabled());
    button->activate();
    shell()->set_settings_action_enabled(true);
    probe()->clear_events();
    tap("UI/SettingsOverlay/Rows/GameRow/Slot/GameActionButton");
    EXPECT_EQ(probe()->signals(), Strings{"settings_action_pressed"});
    // A press does not change the value shown. It is for the game to decide and to set the new
    // text.
    EXPECT_EQ(button->shown_text(), "Easy");

    // The game's question answers the game; a cancelled one answers nobody.
    shell()->open_settings_choice("SETTINGS_LANGUAGE_TITLE", {}, 0);
    EXPECT_FALSE(shows("UI/ChoicePicker"));
    shell()->open_settings_choice("SETTINGS_LANGUAGE_TITLE", {"Easy", "Hard"}, 0);
    step();
    tap("UI/ChoicePicker/Scroll/Rows/Row1");
    // Rows count from zero, so Row1 is "Hard" and the answer is 1.
    EXPECT_EQ(probe()->signals().back(), "settings_action_chosen:1");
    // The language row uses the same picker, and its Row1 is Swedish. If the answer went to the
    // language as well, the locale would now be "sv".
    EXPECT_EQ(TranslationServer::instance().get_locale().substr(0, 2), "en");
    shell()->open_settings_choice("SETTINGS_LANGUAGE_TITLE", {"Easy", "Hard"}, 0);
    step();
    tap("UI/ChoicePicker/CloseButton");
    app->back();  // nothing left on the stack but the closed picker: back resumes
    step();
    EXPECT_EQ(probe()->signals().back(), "resumed");
    const Strings seen = probe()->signals();
    // One answer from the first question and none from the cancelled one.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "settings_action_chosen:1"), 1);
}

TEST_F(ShellTest, EverySettingIsWrittenAtOnceAndApplied) {
    boot_playing();
    auto& audio = AudioServer::instance();
    auto* haptics = app->node_as<KWHapticsComponent>("Haptics");
    tap("UI/Safe/SettingsButton");
    ASSERT_TRUE(shows("UI/SettingsOverlay"));
    // Drops the play and the settings pause, so the full list compared further down holds setting
    // changes alone.
    probe()->clear_events();

    app->node_as<Slider>("UI/SettingsOverlay/Rows/MusicRow/Slot/MusicSlider")->set_value(0.5);
    EXPECT_EQ(member(stored(), "music_volume"), Value(0.5));
    // The -6 dB rest level plus 20 * log10(0.5), which is -6.02, gives -12.02 dB.
    EXPECT_NEAR(audio.get_bus_volume_db("Music"), -12.02, 0.01);
    EXPECT_EQ(app->node_as<Label>("UI/SettingsOverlay/Rows/MusicRow/Label")->shown_text(), "Music  50%");

    // The shell ships no tick of its own: moving the effects level is felt only once someone
    // put a "shell_tick" in the library.
    Device::instance().clear_vibrations();
    app->node_as<Slider>("UI/SettingsOverlay/Rows/SfxRow/Slot/SfxSlider")->set_value(0.5);
    EXPECT_TRUE(Device::instance().vibrations().empty());
    KWHapticPattern tick;
    tick.pattern_id = "shell_tick";
    tick.durations_ms = {8};
    tick.amplitudes = {0.3f};
    tick.gaps_ms = {0};
    ASSERT_TRUE(shell()->register_haptic_pattern(&tick));
    app->node_as<Slider>("UI/SettingsOverlay/Rows/SfxRow/Slot/SfxSlider")->set_value(0.0);
    // Zero has no finite decibel value, so the bus is muted. Any later level above zero has to
    // lift the mute again, as 0.8 does below.
    EXPECT_TRUE(audio.is_bus_mute("SFX"));
    EXPECT_EQ(member(stored(), "sfx_volume"), Value(0.0));
    EXPECT_TRUE(Device::instance().vibrations().empty());  // silence ticks nothing
    app->node_as<Slider>("UI/SettingsOverlay/Rows/SfxRow/Slot/SfxSlider")->set_value(0.8);
    EXPECT_FALSE(audio.is_bus_mute("SFX"));
    // One tick for one move. It runs for the 8 ms of the pattern registered above, so it was found
    // by its id in the library.
    ASSERT_EQ(Device::instance().vibrations().size(), 1u);
    EXPECT_EQ(Device::instance().vibrations()[0].duration_ms, 8);

    app->node_as<Slider>("UI/SettingsOverlay/Rows/PauseMusicRow/Slot/PauseMusicSlider")->set_value(0.0);
    // The pause loop's level sits on its player and not on a bus. Zero becomes a floor of -80 dB
    // there, since the logarithm of zero is not finite.
    EXPECT_DOUBLE_EQ(app->node_as<AudioStreamPlayer>("PauseMusic")->get_volume_db(), -80.0);
    EXPECT_EQ(member(stored(), "pause_music_volume"), Value(0.0));

    tap("UI/SettingsOverlay/Rows/VibrationRow/Slot/VibrationToggle");
    EXPECT_FALSE(haptics->is_enabled());
    EXPECT_EQ(member(stored(), "haptics_enabled"), Value(false));
    EXPECT_EQ(app->node_as<Button>("UI/SettingsOverlay/Rows/VibrationRow/Slot/VibrationToggle")->shown_text(), "OFF");
    // The pattern is still registered. The answer is false because vibration is off, so callers
    // cannot read false as "unknown pattern".
    EXPECT_FALSE(shell()->play_haptic("shell_tick"));

    tap("UI/SettingsOverlay/Rows/MotionRow/Slot/MotionToggle");
    EXPECT_TRUE(shell()->is_reduced_motion());
    EXPECT_EQ(member(stored(), "reduced_motion"), Value(true));

    tap("UI/SettingsOverlay/Rows/LanguageRow/Slot/LanguageButton");
    tap("UI/ChoicePicker/Scroll/Rows/Row1");
    EXPECT_EQ(member(stored(), "locale"), Value("sv"));
    EXPECT_EQ(app->node_as<Button>("UI/SettingsOverlay/Rows/LanguageRow/Slot/LanguageButton")->shown_text(), "Svenska");
    // The pause card is not on screen now, yet its text has changed too: a new language reaches
    // hidden cards as well as the open one.
    EXPECT_EQ(app->node_as<Label>("UI/PauseOverlay/PauseTitle")->shown_text(), "PAUSAT");

    // Exactly one signal per change, in the order they were made, with the value in its stored
    // form. Choosing a language closes the picker without ending the settings pause, so there is
    // no "resumed" in the list.
    EXPECT_EQ(probe()->signals(),
              (Strings{"setting_changed:music_volume=0.5", "setting_changed:sfx_volume=0.5", "setting_changed:sfx_volume=0.0",
                       "setting_changed:sfx_volume=0.8", "setting_changed:pause_music_volume=0.0",
                       "setting_changed:haptics_enabled=false", "setting_changed:reduced_motion=true",
                       "setting_changed:locale=\"sv\""}));

    // A value of the wrong kind is refused without a word; the file keeps what it held.
    shell()->set_setting(AppSettings::KEY_REDUCED_MOTION, "no");
    shell()->set_setting("difficulty", "hard");
    EXPECT_EQ(member(stored(), "reduced_motion"), Value(true));
    EXPECT_EQ(member(stored(), "difficulty"), Value(0));
    // Still the eight from above: a refused value is not announced either, so a listener never
    // acts on a value the store does not hold.
    EXPECT_EQ(probe()->signals().size(), 8u);
    // A whole number for a real key is taken.
    shell()->set_setting(AppSettings::KEY_MUSIC_VOLUME, 1);
    // Read through read_real because the stored number may be whole or real. Level 1 adds 0 dB and
    // leaves the bus at its -6 dB rest.
    EXPECT_EQ(read_real(member(stored(), "music_volume"), 0), 1.0);
    EXPECT_NEAR(audio.get_bus_volume_db("Music"), -6.0, 1e-9);
    // The service is shared by the whole process, and later tests compare English texts.
    TranslationServer::instance().set_locale("en");
}

// The language row names the language the texts are in: a stored tag is read as the translation
// service reads it, its case and its region included, and falls back as the service does.
TEST_F(ShellTest, TheLanguageRowNamesTheLanguageTheTextsShowIn) {
    struct Case {
        const char* stored;
        const char* row;
        const char* pause_title;
    };
    // Case is ignored ("SV"), a region after either separator falls back to its language ("sv-fi",
    // "EN_gb"), and "svx" must not match "sv" just because it starts with it: it ends up in
    // English.
    for (const Case& c : {Case{"SV", "Svenska", "PAUSAT"}, Case{"sv-fi", "Svenska", "PAUSAT"},
                          Case{"EN_gb", "English", "PAUSED"}, Case{"svx", "English", "PAUSED"}}) {
        SCOPED_TRACE(c.stored);
        Value settings = Value::parse(R"({"has_played": true})");
        settings["locale"] = c.stored;
        boot(probe_config(), settings);
        tap("UI/TitleOverlay/PlayButton");
        tap("UI/Safe/SettingsButton");
        ASSERT_TRUE(shows("UI/SettingsOverlay"));
        EXPECT_EQ(TranslationServer::instance().tr("PAUSE_TITLE"), c.pause_title);
        EXPECT_EQ(app->node_as<Button>("UI/SettingsOverlay/Rows/LanguageRow/Slot/LanguageButton")->shown_text(), c.row);
        // The app goes first and the shared locale is put back after it, so the next tag starts
        // from English and not from the last case's language.
        app.reset();
        TranslationServer::instance().set_locale("en");
    }
}

TEST_F(ShellTest, SafeAreaMovesTheCornerLayer) {
    // Clears margins another test may have left on the shared device before the shell first reads
    // them.
    Device::instance().set_safe_margins({0, 0, 0, 0});
    boot_playing();
    EXPECT_EQ(probe()->signals(), Strings{"play_requested"});  // none during start-up
    Device::instance().set_safe_margins({10, 80, 20, 64});
    step(20);
    EXPECT_EQ(probe()->signals().back(), "safe_margins_changed:[10.0,80.0,20.0,64.0]");
    auto* safe = control("UI/Safe");
    // The margins come as left, top, right, bottom. On the 1080x1920 window that leaves 1080 - 10
    // - 20 = 1050 wide and 1920 - 80 - 64 = 1776 high, starting at 10, 80.
    EXPECT_EQ(safe->rect(), Rect2(10, 80, 1050, 1776));
    auto margins = shell()->get_safe_margins();
    EXPECT_EQ(margins[3], 64.0);
    Rect2 help = control("UI/Safe/HelpButton")->global_rect();
    // The button keeps 40 units from the bottom of the moved layer, so its lower edge is at 1920 -
    // 64 - 40 = 1816.
    EXPECT_DOUBLE_EQ(help.bottom(), 1920 - 64 - 40);
    Device::instance().set_safe_margins({0, 0, 0, 0});
}

TEST_F(ShellTest, VibrationLibraryIsShared) {
    boot_playing();
    KWHapticPattern pattern;
    pattern.pattern_id = "produce";
    pattern.durations_ms = {12};
    pattern.amplitudes = {0.4f};
    pattern.gaps_ms = {0};
    EXPECT_TRUE(shell()->register_haptic_pattern(&pattern));
    // An id can be taken once. The second call is refused even with the same pattern, so two users
    // of an id cannot replace each other's, and a null pattern is refused in the same way.
    EXPECT_FALSE(shell()->register_haptic_pattern(&pattern));
    EXPECT_FALSE(shell()->register_haptic_pattern(nullptr));
    Device::instance().clear_vibrations();
    EXPECT_TRUE(shell()->play_haptic("produce"));
    EXPECT_FALSE(shell()->play_haptic("nobody"));
    // One vibration for two calls: the unknown id was answered with false and did not reach the
    // device.
    ASSERT_EQ(Device::instance().vibrations().size(), 1u);
    EXPECT_EQ(Device::instance().vibrations()[0].duration_ms, 12);
    // The shell registers no tick of its own: unless someone did, asking for it is refused quietly.
    Device::instance().clear_vibrations();
    EXPECT_FALSE(shell()->play_haptic("shell_tick"));
    EXPECT_TRUE(Device::instance().vibrations().empty());
}

TEST_F(ShellTest, RegisterPanelRefusesInvalidCallables) {
    boot_playing();
    LogCapture log;
    // One empty callable is enough for a refusal, even though the close beside it is valid.
    EXPECT_FALSE(shell()->register_panel({}, sigc::track_object([] {}, *this)));
    EXPECT_TRUE(log.contains("A back-stack panel requires valid is_open and close callables."));
    app->back();
    step();
    // Nothing was put on the back stack, so Back does what it does in running play and raises the
    // pause card.
    EXPECT_TRUE(shows("UI/PauseOverlay"));
}

TEST_F(ShellTest, HelpButtonDims) {
    boot_playing();
    auto* help = control("UI/Safe/HelpButton");
    shell()->set_help_button_dimmed(true);
    // Six frames are too few to finish the fade, so the button is caught between full and its
    // dimmed 0.15.
    step(6);
    EXPECT_GT(help->modulate().a, 0.15);
    EXPECT_LT(help->modulate().a, 1.0);
    shell()->set_help_button_dimmed(false);  // stops the running fade and turns back
    // Read at the moment of turning, so the rise is measured from wherever the fade had got to and
    // not from an assumed value.
    const double turned_at = help->modulate().a;
    step(2);
    EXPECT_GT(help->modulate().a, turned_at);
    shell()->set_help_button_dimmed(true);
    step(14);
    EXPECT_NEAR(help->modulate().a, 0.15, 1e-9);
    // Dimming a button that is already dim must leave it at 0.15 and not start the fade again from
    // full.
    shell()->set_help_button_dimmed(true);
    step(3);
    EXPECT_NEAR(help->modulate().a, 0.15, 1e-9);
    // A dimmed button still answers.
    tap("UI/Safe/HelpButton");
    EXPECT_TRUE(shows("UI/HelpOverlay"));
    shell()->show_title();
    step(12);
    // The game did not ask for the button to brighten. Returning to the title does it, so dimming
    // does not carry over to the next play.
    EXPECT_DOUBLE_EQ(help->modulate().a, 1.0);
}

TEST_F(ShellTest, UpdateNoticeOnTheTitleOnly) {
    boot_playing();
    auto* check = app->node_as<AppVersionCheck>("VersionCheck");
    check->update_available.emit("2.0.0", "notes", "https://example.org/W-v2.0.0.apk");
    // A notice that arrives during play is kept back so as not to cover the game, but its address
    // can be asked for at once.
    EXPECT_FALSE(shows("UI/TitleOverlay/UpdateCard"));
    EXPECT_EQ(shell()->update_destination(), "https://example.org/W-v2.0.0.apk");
    shell()->return_to_title();
    step();
    EXPECT_TRUE(shows("UI/TitleOverlay/UpdateCard"));
    EXPECT_TRUE(shows("UI/TitleOverlay/UpdateDim"));
    EXPECT_EQ(app->node_as<Label>("UI/TitleOverlay/UpdateCard/Column/UpdateLabel")->shown_text(), "Version 2.0.0 is out!");
    // Stands in for the system's browser: the address is recorded and nothing is opened outside
    // the test.
    Device::instance().set_url_opener([](const std::string&) { return true; });
    tap("UI/TitleOverlay/UpdateCard/Column/DownloadButton");
    EXPECT_EQ(Device::instance().opened_urls(), Strings{"https://example.org/W-v2.0.0.apk"});
    // Download leaves the notice up, and Later is what hides it.
    EXPECT_TRUE(shows("UI/TitleOverlay/UpdateCard"));
    tap("UI/TitleOverlay/UpdateCard/Column/LaterButton");
    EXPECT_FALSE(shows("UI/TitleOverlay/UpdateCard"));
    shell()->show_title();
    // Later holds until the title is next shown. The version is still newer, so the notice returns
    // then.
    EXPECT_TRUE(shows("UI/TitleOverlay/UpdateCard"));
}

TEST_F(ShellTest, StoreListingWinsTheUpdateDestination) {
    Value config = probe_config();
    // The blanks around the id are deliberate: they must be trimmed, or they would end up inside
    // the store address.
    config["play_package_id"] = "  com.pellwick.wendmoor ";
    boot(config);
    app->node_as<AppVersionCheck>("VersionCheck")->update_available.emit("2.0.0", "", "https://example.org/a.apk");
    // A configured package id outranks the file address in the signal, and the button's text names
    // the store to match.
    EXPECT_EQ(shell()->update_destination(), "market://details?id=com.pellwick.wendmoor");
    EXPECT_EQ(app->node_as<Button>("UI/TitleOverlay/UpdateCard/Column/DownloadButton")->shown_text(),
              "GET IT ON GOOGLE PLAY");
}

TEST_F(ShellTest, StoreProblemsAreLoggedAndPlayGoesOn) {
    write_settings(Value());
    // The stream is a temporary, closed at the end of the statement, so the broken text is fully
    // on disk before the app reads it.
    std::ofstream(home() / "app_settings.json") << "{ broken";
    boot(probe_config());
    EXPECT_TRUE(app->log().contains("Save store: "));
    // What cannot be read falls back to defaults: the music level is 0.7, and has_played counts as
    // not set, which is why Play opens the help below.
    EXPECT_EQ(shell()->get_setting(AppSettings::KEY_MUSIC_VOLUME), Value(0.7));
    tap("UI/TitleOverlay/PlayButton");
    EXPECT_TRUE(shows("UI/HelpOverlay"));
}

TEST_F(ShellTest, LeavingStopsThePauseLoopEvenWhileStopped) {
    boot_playing();
    auto* music = app->node_as<AudioStreamPlayer>("PauseMusic");
    ASSERT_TRUE(music->get_stream()) << "the pause loop ships with the shell";
    EXPECT_FALSE(music->is_playing());
    for (const char* reason : {"help", "settings", "back_button"}) {
        shell()->request_pause(reason);
        EXPECT_TRUE(music->is_playing()) << reason;
        // Each pause starts the loop from its beginning. The thirty steps below move the position
        // on, so a loop that merely carried on would fail this in the next round.
        EXPECT_LT(music->get_playback_position(), 0.05) << reason;
        step(30);
        shell()->resume();
        EXPECT_FALSE(music->is_playing()) << reason;
    }
    shell()->request_pause("back_button");
    step();
    ProbeGame* game = probe();
    // remove_child hands over ownership. Holding the shell in detached keeps it alive while the
    // player and the game are read, and it is destroyed at the reset below.
    auto detached = app->tree().root()->remove_child(shell());
    // The pause was still on when the shell left the tree, so no resume came to stop the music:
    // leaving has to stop it by itself.
    EXPECT_FALSE(music->is_playing());
    EXPECT_EQ(game->events().back(), "detached");
    detached.reset();
}

}  // namespace
