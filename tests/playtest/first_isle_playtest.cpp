// A new player's first session, through the real app: Play on a fresh folder, the guided tour
// followed step by step, the first isle played to its travel, the map and the collection, a pause
// by every route, settings changed, quit to the title and a restart that finds it all again.
#include "tests/playtest/playtest_fixture.h"

#include <algorithm>

namespace {

class FirstIsle : public PlaytestFixture {};

TEST_F(FirstIsle, TourFirstIsleTravelPausesSettingsAndARestart) {
    boot();
    play();
    step(2);
    // The tour, done as it asks: tap the source, merge the pair, deliver, open the map.
    ASSERT_TRUE(tour()->is_open());
    shot("01_tour_tap");
    app->tap(tour()->target_rect().center());
    step(3);
    ASSERT_TRUE(tour()->is_open());
    shot("02_tour_merge");
    drag(tour()->target_rect().center(), tour()->second_rect().center());
    step(3);
    ASSERT_TRUE(tour()->is_open());
    shot("03_tour_deliver");
    ASSERT_TRUE(screen()->order_card(0)->deliver_button()->is_enabled());
    app->tap(centre_of(screen()->order_card(0)->deliver_button()));
    step(3);
    ASSERT_TRUE(tour()->is_open());
    shot("04_tour_map");
    app->tap(tour()->target_rect().center());
    step(3);
    EXPECT_FALSE(tour()->is_open());
    ASSERT_TRUE(isle_map()->is_open());
    EXPECT_EQ(member(stored_game(), BenchScreen::TUTORIAL_SAVE_FIELD), Value(static_cast<int>(BenchScreen::COMPLETE)));
    step(30);
    shot("05_map_after_tour");
    ASSERT_TRUE(app->tap("GameHost/Main/Overlay/IsleMap/Frame/Column/Footer/Done"));
    step();
    EXPECT_FALSE(isle_map()->is_open());

    const int moves = play_isle();
    ASSERT_EQ(game().level, 1) << "the first isle was not finished in " << moves << " moves";
    ASSERT_TRUE(isle_map()->is_open()) << "travel shows the flight on the map";
    step(20);
    shot("06_travel_flight");
    step(150);
    EXPECT_FALSE(isle_map()->is_travelling());
    shot("07_map_after_travel");
    app->back();
    step();
    EXPECT_FALSE(isle_map()->is_open());
    // The welcome to the new isle, said as the flight began, is still there to read.
    EXPECT_NE(message().find(tr(game().level_name_key().str())), std::string::npos) << "said as the flight began: " << message();
    shot("08_second_isle");
    wait(BenchScreen::MESSAGE_SECONDS + 0.1);
    EXPECT_EQ(message(), "");

    ASSERT_TRUE(app->tap("GameHost/Main/Game/CollectionButton"));
    step(10);
    ASSERT_TRUE(collection()->is_open());
    shot("09_collection");
    app->back();
    step();
    EXPECT_FALSE(collection()->is_open());

    // A pause by each route, and the game goes on after each.
    ASSERT_TRUE(app->tap("UI/Safe/SettingsButton"));
    step(10);
    EXPECT_TRUE(shell()->is_interrupted());
    shot("10_settings");
    auto* sfx = app->node_as<Slider>("UI/SettingsOverlay/Rows/SfxRow/Slot/SfxSlider");
    ASSERT_NE(sfx, nullptr);
    sfx->set_value(0.4);
    ASSERT_TRUE(app->tap("UI/SettingsOverlay/Rows/VibrationRow/Slot/VibrationToggle"));
    ASSERT_TRUE(app->tap("UI/SettingsOverlay/Rows/MotionRow/Slot/MotionToggle"));
    ASSERT_TRUE(app->tap("UI/SettingsOverlay/Rows/LanguageRow/Slot/LanguageButton"));
    step(5);
    ASSERT_TRUE(app->tap("UI/ChoicePicker/Scroll/Rows/Row1"));
    step(5);
    shot("11_settings_sv");
    ASSERT_TRUE(app->tap("UI/SettingsOverlay/DoneButton"));
    step(5);
    EXPECT_FALSE(shell()->is_interrupted());
    shot("12_game_sv");
    app->back();
    step(5);
    EXPECT_TRUE(shell()->is_interrupted());
    ASSERT_TRUE(app->tap("UI/PauseOverlay/ResumeButton"));
    step(5);
    EXPECT_FALSE(shell()->is_interrupted());
    app->background();
    step(3);
    app->foreground();
    step(3);
    EXPECT_TRUE(shell()->is_interrupted()) << "coming back waits for the player";
    shot("13_pause_sv");
    ASSERT_TRUE(app->tap("UI/PauseOverlay/QuitButton"));
    step(5);
    shot("14_title_sv");

    const Value left = game().to_save();
    const Value settings = stored();
    EXPECT_EQ(member(settings, "locale"), Value("sv"));
    EXPECT_EQ(member(settings, "haptics_enabled"), Value(false));
    EXPECT_EQ(member(settings, "reduced_motion"), Value(true));
    EXPECT_NEAR(member(settings, "sfx_volume").get<double>(), 0.4, 1e-9);
    app.reset();

    boot();
    step(5);
    shot("15_title_after_restart");
    play();
    step(5);
    shot("16_game_after_restart");
    EXPECT_FALSE(tour()->is_open());
    EXPECT_EQ(game().level, 1);
    EXPECT_EQ(game().to_save()["board"], left["board"]);
    EXPECT_EQ(game().to_save()["orders"], left["orders"]);
    EXPECT_EQ(shown("Game/MapButton"), "Karta");
}

}  // namespace

namespace {

class TitleCard : public PlaytestFixture {};

// The game's own title button stands between the shell's capitalised ones.
TEST_F(TitleCard, ButtonsShareOneLetterCaseInEveryLanguage) {
    for (const char* locale : {"en", "sv"}) {
        Value settings = Value::object();
        settings["locale"] = locale;
        boot(settings);
        step(2);
        for (const char* button : {"PlayButton", "TitleActionButton", "SettingsButton"}) {
            auto* b = app->node_as<Button>(std::string("UI/TitleOverlay/") + button);
            ASSERT_TRUE(b && b->is_visible_in_tree()) << button;
            const std::string text = b->shown_text();
            EXPECT_FALSE(text.empty()) << button;
            EXPECT_TRUE(std::none_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
                << locale << " " << button << ": " << text;
        }
        app.reset();
    }
}

}  // namespace
