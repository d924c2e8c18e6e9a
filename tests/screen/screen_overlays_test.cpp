// The overlays on the game screen, in every shipped language with no inset and with a phone's: the
// collection from the title and from play, the isle map, the controls they cover, the back
// button; and the debug build's unlock switch.
#include "tests/screen/screen_fixture.h"

#include "game/scripts/ui/collection_panel.h"
#include "game/scripts/ui/isle_map.h"

namespace {

// The tests expect exactly five of these to be visible or none, so a control added here changes
// the fives below as well.
const char* const COVERED[] = {"Game/CollectionButton", "Game/MapButton", "Game/Safe/Layout/Orders",
                               "Game/Safe/Layout/Restore/Row/Button", "Game/Safe/Layout/Status/Row/Marker"};

class ScreenOverlays : public ScreenFixture, public ::testing::WithParamInterface<Where> {
public:
    // Takes the tour as finished, so that its layer does not stand between the taps and the
    // controls under test.
    Value settings_here() const {
        Value settings = finished_tour_settings();
        settings["locale"] = GetParam().locale;
        return settings;
    }
    // Stops at the title. The title test needs that state; the other tests go on into play through
    // boot_and_play_here().
    void boot_here() { boot(settings_here(), GetParam().arguments()); }
    void boot_and_play_here() {
        boot_here();
        play();
    }
    CollectionPanel* collection() const { return part<CollectionPanel>("Overlay/Collection"); }
    IsleMap* map() const { return part<IsleMap>("Overlay/IsleMap"); }
    // Counts controls that are visible together with all their ancestors, so it makes no
    // difference whether a control or a parent of it was hidden.
    int uncovered() const {
        int n = 0;
        for (const char* p : COVERED) n += part(p)->is_visible_in_tree() ? 1 : 0;
        return n;
    }
    // An overlay's Done stands on the corner buttons' line, the navigation width wide.
    void expect_done_on_the_bottom_line(const std::string& overlay) {
        auto* done = part(overlay + "/Frame/Column/Footer/Done");
        ASSERT_NE(done, nullptr) << overlay;
        const Rect2 r = done->global_rect();
        const Rect2 corner = shell()->get_node_as<Control>("UI/Safe/HelpButton")->global_rect();
        // The expected line is worked out from the shell's inset, then compared with a real corner
        // button, so the two agree with each other as well as with the constant.
        EXPECT_NEAR(r.end().y, 1920 - BenchScreen::SHELL_BUTTON_INSET - GetParam().insets[SIDE_BOTTOM], 1) << overlay;
        EXPECT_NEAR(r.end().y, corner.end().y, 1) << overlay;
        EXPECT_NEAR(r.size.x, shell()->config().get_navigation_button_width(), 0.5) << overlay;
        EXPECT_GE(r.size.x + 1, done->get_minimum_size().x) << overlay;
    }
    void tap_part(const std::string& path) {
        // app->tap() takes a path from the shell's root and part() one from the game's main node.
        // The prefix lets a test use the same short path for both.
        ASSERT_TRUE(app->tap("GameHost/Main/" + path)) << path;
        step();
    }
};

TEST_P(ScreenOverlays, EachOverlayHidesTheControlsItCoversUntilBothAreClosed) {
    boot_and_play_here();
    ASSERT_EQ(uncovered(), 5);
    tap_part("Game/CollectionButton");
    ASSERT_TRUE(collection()->is_open());
    EXPECT_EQ(uncovered(), 0);
    expect_done_on_the_bottom_line("Overlay/Collection");
    // A change of the model while covered brings nothing back.
    game().stars = 100;
    // The signal makes the game react to 100 stars while the collection is open. A handler that
    // showed the restore button again without asking about the overlays would raise the count
    // above 0.
    game().wallet_changed.emit(game().coins, game().stars);
    EXPECT_EQ(uncovered(), 0);
    // Opened directly, since the map's button is itself among the hidden controls. With both
    // overlays open, closing the first must not uncover anything; only closing the second brings
    // the count back to 5.
    map()->open(&game());
    collection()->close();
    step();
    EXPECT_EQ(uncovered(), 0) << "the map still covers them";
    map()->close();
    step();
    EXPECT_EQ(uncovered(), 5);

    tap_part("Game/MapButton");
    ASSERT_TRUE(map()->is_open());
    EXPECT_EQ(uncovered(), 0);
    expect_done_on_the_bottom_line("Overlay/IsleMap");
    // Closes through the real Done button, where the first half called close() directly.
    ASSERT_TRUE(app->tap("GameHost/Main/Overlay/IsleMap/Frame/Column/Footer/Done"));
    step();
    EXPECT_FALSE(map()->is_open());
    EXPECT_EQ(uncovered(), 5);
}

TEST_P(ScreenOverlays, TheCollectionFromTheTitleLeadsBackToTheTitleAndFromPlayBackToPlay) {
    boot_here();
    ASSERT_TRUE(app->tap("UI/TitleOverlay/TitleActionButton"));
    step();
    ASSERT_TRUE(collection()->is_open());
    EXPECT_FALSE(shell()->get_node_as<Control>("UI/TitleOverlay")->is_visible());
    // The first back closes the collection and must return to the title it was opened from, with
    // the title action no longer marked as open.
    app->back();
    step();
    EXPECT_FALSE(collection()->is_open());
    EXPECT_TRUE(shell()->get_node_as<Control>("UI/TitleOverlay")->is_visible());
    EXPECT_FALSE(shell()->is_title_action_open());

    // The same run goes on into play after a visit from the title. The collection must now return
    // to the game, so where it was opened from may not stick from the first visit.
    play();
    tap_part("Game/CollectionButton");
    ASSERT_TRUE(collection()->is_open());
    collection()->close_requested.emit();  // its Done
    step();
    EXPECT_FALSE(collection()->is_open());
    EXPECT_TRUE(part("Game")->is_visible_in_tree());
    EXPECT_FALSE(shell()->get_node_as<Control>("UI/TitleOverlay")->is_visible());
}

TEST_P(ScreenOverlays, BackClosesTheMapAndThenReachesTheShell) {
    boot_and_play_here();
    tap_part("Game/MapButton");
    ASSERT_TRUE(map()->is_open());
    app->back();
    step();
    EXPECT_FALSE(map()->is_open());
    EXPECT_FALSE(shell()->is_interrupted());
    // With the map closed nothing of the game takes the back press any more, so the second one
    // goes through to the shell.
    app->back();
    step();
    EXPECT_TRUE(shell()->is_interrupted()) << "nothing of the game was open: the shell pauses";
}

TEST_P(ScreenOverlays, QuittingToTheTitleClosesBothOverlays) {
    boot_and_play_here();
    tap_part("Game/CollectionButton");
    // The collection already hides the map button, so the map is opened by a direct call to have
    // both open when the game is left.
    map()->open(&game());
    shell()->return_to_title();
    step();
    EXPECT_FALSE(collection()->is_open());
    EXPECT_FALSE(map()->is_open());
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenOverlays, ::testing::ValuesIn(Where::EVERYWHERE), Where::name);

// ---------------------------------------------------------------- the debug unlock

class ScreenUnlock : public ScreenFixture {
public:
    // Presses and releases at the same point in the middle of the isle's name, so the length of
    // the hold is the only thing that varies between calls.
    void hold_isle_row(double seconds) {
        const Vec2 at = centre_of(part("Game/Safe/Layout/Restore/Row/Text/Level"));
        app->press(at);
        wait(seconds);
        app->release(at);
        step();
    }
};

TEST_F(ScreenUnlock, AHoldOfTheIsleRowFlipsTheSwitchAndAQuickPressDoesNot) {
    if (!Device::instance().is_debug_build()) GTEST_SKIP() << "the switch exists in debug builds only";
    boot_and_play();
    // The label has to stop the pointer, or the press would pass it by and no hold could begin.
    EXPECT_EQ(part("Game/Safe/Layout/Restore/Row/Text/Level")->mouse_filter(), MouseFilter::Stop);
    EXPECT_FALSE(game().unlocked_for_testing);
    hold_isle_row(0.2);
    EXPECT_FALSE(game().unlocked_for_testing);
    // Together with the next hold this brackets the limit: 1.1 seconds must not flip the switch
    // and 1.3 must.
    hold_isle_row(1.1);
    EXPECT_FALSE(game().unlocked_for_testing);
    hold_isle_row(1.3);
    EXPECT_TRUE(game().unlocked_for_testing);
    // The board and track are those of a new game, so travel is offered here because of the switch
    // alone.
    EXPECT_EQ(restore_button()->shown_text(), tr("LEVEL_ADVANCE"));
    EXPECT_TRUE(restore_button()->is_enabled());
    EXPECT_EQ(message(), tr("UNLOCKED_ON"));
    EXPECT_TRUE(app->log().contains("Wendmoor: unlocked for testing -- every isle counts as finished."));
    EXPECT_EQ(app->log().count(LogLevel::Warning, "Wendmoor: every isle counts as finished. Not a shipping state."), 1);
    // The same hold flips the switch back, and the button must stop offering travel.
    hold_isle_row(1.3);
    EXPECT_FALSE(game().unlocked_for_testing);
    EXPECT_EQ(message(), tr("UNLOCKED_OFF"));
    EXPECT_TRUE(app->log().contains("Wendmoor: locked again."));
    EXPECT_NE(restore_button()->shown_text(), tr("LEVEL_ADVANCE"));
    // A release with no press noted does nothing.
    app->release(centre_of(part("Game/Safe/Layout/Restore/Row/Text/Level")));
    step();
    EXPECT_FALSE(game().unlocked_for_testing);
}

TEST_F(ScreenUnlock, UnlockedFromTheCommandLineTheTravelButtonWalksTheJourney) {
    if (!Device::instance().is_debug_build()) GTEST_SKIP() << "the switch exists in debug builds only";
    boot_and_play(true, {"--unlocked"});
    EXPECT_TRUE(game().unlocked_for_testing);
    EXPECT_TRUE(message().empty()) << "start-up empties the status line; the log tells";
    EXPECT_TRUE(app->log().contains("Wendmoor: unlocked for testing -- every isle counts as finished."));
    // Read once before the loop, because travelling changes the game's level and world. With three
    // isles, the three taps go from isle 0 to 1, to 2 and then to isle 0 of world 1, which the
    // checks after the loop expect.
    const int isles = static_cast<int>(game().levels.size());
    for (int i = 0; i < isles; ++i) {
        ASSERT_EQ(restore_button()->shown_text(), tr("LEVEL_ADVANCE")) << i;
        ASSERT_TRUE(restore_button()->is_enabled()) << i;
        app->tap(centre_of(restore_button()));
        step();
        // Travelling opens the map, which covers the restore button, so it has to be closed before
        // the next round can read and tap that button.
        part<IsleMap>("Overlay/IsleMap")->close();
        step();
    }
    EXPECT_EQ(game().world, 1);
    EXPECT_EQ(game().level, 0);
    // Never saved.
    shell()->request_pause(Name("background"));
    // Checks that the key is absent from the saved game, not merely false.
    EXPECT_FALSE(has_member(stored_game(), "unlocked_for_testing"));
}

}  // namespace
