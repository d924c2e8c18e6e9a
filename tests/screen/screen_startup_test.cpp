// The game screen in the shell: its side of the contract, the start-up behind the title, the
// stored record and difficulty read back, and a screen run with no shell at all.
#include "tests/screen/screen_fixture.h"

#include "app/scripts/app_settings.h"
#include "game/scripts/difficulty.h"
#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_item.h"
#include "game/scripts/ui/bench_scene.h"
#include "platform/audio/audio_stream_player.h"
#include "tests/support/child_process.h"

#include <sys/stat.h>

namespace {

using ScreenStartup = ScreenFixture;

// The defaults are compared as one whole value, so an extra key fails the test just as a missing
// one does.
TEST_F(ScreenStartup, DeclaresTheGameAndTheDifficultyAndKeepsTheShell) {
    boot();
    EXPECT_EQ(screen()->get_save_defaults(), Value::parse(R"({"game": {}, "difficulty": 0})"));
    EXPECT_EQ(screen()->shell(), shell());
    EXPECT_EQ(app->node("GameHost")->child_count(), 1);
}

TEST_F(ScreenStartup, WaitsHiddenBehindTheTitleUntilPlay) {
    boot();
    step(120);
    EXPECT_FALSE(part("Game")->is_visible_in_tree());
    EXPECT_FALSE(status()->is_sell_zone_shown());
    EXPECT_TRUE(message().empty());
    EXPECT_FALSE(part<AudioStreamPlayer>("MainTune")->is_playing());
    // With no stored game the tour stands at its first step, and waiting behind the title must not
    // move it on.
    EXPECT_EQ(screen()->tutorial_step(), BenchScreen::TAP_SOURCE);
    // Its own faces were warmed behind the title, so the first frame of play has no cold text.
    EXPECT_EQ(screen()->cold_text_faces(), 0);
    // A touch where the board's first generator lies reaches nothing of the game.
    const int energy = game().energy.current();
    app->tap(at({0, 0}));
    step();
    EXPECT_EQ(game().energy.current(), energy);

    play();
    EXPECT_TRUE(part("Game")->is_visible_in_tree());
    EXPECT_TRUE(part<AudioStreamPlayer>("MainTune")->is_playing());
    // The unfinished tour stores "has_played" itself, so the shell's help card stays shut.
    EXPECT_EQ(member(stored(), "has_played"), Value(true));
    EXPECT_FALSE(shell()->get_node_as<Control>("UI/HelpOverlay")->is_visible());
    EXPECT_FALSE(shell()->is_interrupted());
}

TEST_F(ScreenStartup, ReadsTheStoredTourStepThroughACheckedReader) {
    struct Case {
        const char* stored;  // JSON of "tutorial_step", or null for none
        BenchScreen::TutorialStep step;
    } cases[] = {
        {nullptr, BenchScreen::COMPLETE}, {"9", BenchScreen::COMPLETE},    {"-2", BenchScreen::TAP_SOURCE},
        {"2", BenchScreen::DELIVER},      {"2.0", BenchScreen::DELIVER},  {"1e300", BenchScreen::COMPLETE},
        {"\"two\"", BenchScreen::COMPLETE}, {"[1]", BenchScreen::COMPLETE}, {"true", BenchScreen::COMPLETE},
    };
    for (const Case& c : cases) {
        Value settings = finished_tour_settings();
        Value& record = settings[BenchScreen::SAVE_KEY.str()];
        // The finished tour's own step is erased first, so the null case really has no such field.
        record.erase(BenchScreen::TUTORIAL_SAVE_FIELD);
        if (c.stored) record[BenchScreen::TUTORIAL_SAVE_FIELD] = Value::parse(c.stored);
        boot(settings);
        EXPECT_EQ(screen()->tutorial_step(), c.step) << (c.stored ? c.stored : "none");
        app.reset();
    }
}

// Differs from a usable record that merely lacks its tour step, which counts as a finished tour:
// here there is no game to continue, so the tour begins at TAP_SOURCE. Fewer free squares than the
// capacity shows that the new game has put its pieces out.
TEST_F(ScreenStartup, AnEmptyOrUnreadableRecordStartsANewGameWithTheTour) {
    for (const char* record : {R"({})", R"([1, 2])", R"("a game")"}) {
        Value settings = Value::object();
        settings[BenchScreen::SAVE_KEY.str()] = Value::parse(record);
        boot(settings);
        EXPECT_EQ(screen()->tutorial_step(), BenchScreen::TAP_SOURCE) << record;
        EXPECT_LT(game().board.free_squares(), game().board.capacity()) << record;
        app.reset();
    }
}

TEST_F(ScreenStartup, NamedPipesWhereFilesShouldBeNeitherHangTheAppNorStopPlay) {
    namespace fs = std::filesystem;
    const auto data = dir / "data";
    mirror_data(data);
    // The home folder must exist before a pipe can be made in it, as the app has not run yet to
    // create it.
    fs::create_directories(home());
    // The settings file, a record, a translation table, a picture and a sound, each a pipe.
    const fs::path pipes[] = {home() / "app_settings.json", data / "game/resources/chains/seed.json",
                              data / "game/localization/strings.csv", data / "assets/game/art/chains/shell/1.png",
                              data / "assets/game/audio/sfx/merge.mp3"};
    for (const auto& p : pipes) {
        // mkfifo() fails if the name is taken, so the mirrored file goes first. Removing a name
        // that does not exist, as with the settings file, is no error.
        fs::remove(p);
        ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << p;
    }
    // Each was opened in a way that waits for a writer before: run the app where a hang can be stopped.
    auto outcome = run_in_child([&]() -> std::string {
        boot(Value(), {"--data-root", data.string()});
        if (!screen()) return "no game screen";
        play();
        if (!part("Game")->is_visible_in_tree()) return "play did not begin";
        step(30);
        std::string wrong;
        for (const auto& p : pipes)
            if (app->log().count(LogLevel::Warning, p.string() + " is not a regular file") < 1)
                wrong += p.filename().string() + " was not named as no regular file; ";
        // The app is taken down inside the child, so a hang during shutdown also falls under the
        // time limit.
        app.reset();
        return wrong;
    }, 30.0);
    ASSERT_TRUE(outcome.finished) << "the app hung";
    EXPECT_EQ(outcome.failure, "");
    // Play and shutdown gave the app occasion to save its settings; the pipe at that path must
    // still be a pipe and not a regular file put in its place. symlink_status() looks at the name
    // itself without following a link.
    for (const auto& p : pipes) EXPECT_TRUE(fs::is_fifo(fs::symlink_status(p))) << p << " was replaced";
}

// Whole numbers are clamped to the indices 0 to 2, so 7 selects 2 and -3 selects 0; a missing
// value or a string falls back to 0. The chosen entry must be the one the game uses and the one
// whose translated name the settings row shows.
TEST_F(ScreenStartup, AppliesTheStoredDifficultyClampedAndClaimsTheSettingsRow) {
    struct Case {
        const char* stored;
        int index;
    } cases[] = {{nullptr, 0}, {"2", 2}, {"1", 1}, {"7", 2}, {"-3", 0}, {"\"hard\"", 0}};
    for (const Case& c : cases) {
        Value settings = Value::object();
        if (c.stored) settings[BenchScreen::DIFFICULTY_KEY.str()] = Value::parse(c.stored);
        boot(settings);
        // This reference points into the screen's own list, so it is valid only until the reset at
        // the end of the case.
        const auto& chosen = screen()->difficulties()[static_cast<std::size_t>(c.index)];
        ASSERT_TRUE(chosen);
        EXPECT_EQ(game().difficulty, chosen) << (c.stored ? c.stored : "none");
        auto* row = shell()->get_node_as<Button>("UI/SettingsOverlay/Rows/GameRow/Slot/GameActionButton");
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->shown_text(), tr(chosen->name_key.str()));
        app.reset();
    }
}

TEST_F(ScreenStartup, ARecordOnTheSecondIsleReopensThere) {
    boot_and_play();
    // The flag is set so that advance_level() can succeed on a game that has just begun.
    game().unlocked_for_testing = true;
    ASSERT_TRUE(game().advance_level());
    // The pause writes the record at once, so the restart does not depend on the save delay or on
    // the shutdown.
    shell()->request_pause(Name("test"));
    step();
    app.reset();

    boot();
    EXPECT_EQ(game().level, 1);
    // Compared by address: the board view must draw from the catalogue of the reopened isle, not
    // from one set up for the first.
    EXPECT_EQ(board()->catalogue(), game().catalogue.get());
    int items = 0;
    for (int i = 0; i < game().board.capacity(); ++i) {
        const BoardItem* item = game().board.item_at(game().board.cell_of(i));
        if (!item) continue;
        ++items;
        // A generator is looked up at rung 0 whatever its own level, any other piece at its level.
        // Each must resolve to an entry with a picture, or the piece could not be drawn.
        const MergeItem* rung = game().catalogue->item(item->chain_id, item->is_generator ? 0 : item->level);
        ASSERT_NE(rung, nullptr);
        EXPECT_FALSE(rung->texture.is_null());
    }
    // On an empty board the loop would check nothing and still pass.
    EXPECT_GT(items, 0);
}

TEST(ScreenAlone, PlaysAHiddenGameWithNoTourAndStoresNothing) {
    GameBoot::install();
    // Declared before the harness, so the folder outlives the app: locals are destroyed in reverse
    // order.
    TempDir dir;
    BenchScreen* screen = nullptr;
    AppHarness app({"--data-dir", (dir / "home").string()}, [&](AppSession&) {
        auto made = BenchScene::build();
        // The plain pointer is taken before ownership passes to the harness, and may be used only
        // while the app lives.
        screen = made.get();
        return made;
    });
    ASSERT_TRUE(app.booted());
    app.step(30);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(app.log().count(LogLevel::Warning, "Wendmoor is running without AppShell. Nothing will be saved."), 1);
    EXPECT_LT(screen->game()->board.free_squares(), screen->game()->board.capacity());
    EXPECT_EQ(screen->tutorial_step(), BenchScreen::COMPLETE);
    // The difficulty comes from the shell's settings, so without a shell none is applied.
    EXPECT_EQ(screen->game()->difficulty, nullptr);
    // With no shell there is no Play to show the game, so it stays hidden even though its board
    // has been filled.
    EXPECT_FALSE(screen->get_node_as<Control>("Game")->is_visible());
    EXPECT_FALSE(screen->get_node_as<Control>("Game/Safe/Layout/Status/SellZone")->is_visible());
    EXPECT_FALSE(std::filesystem::exists(dir / "home" / "app_settings.json"));
}

}  // namespace
