// Pictures of the game screen at the reference size, headless: a new game after Play, the sell
// zone during a drag, a full orders row with one deliverable order, the restore row in each of
// its states and a finished isle offering travel. Each is written under the build tree for
// looking at; the ones that must not drift are kept as goldens.
#include "tests/screen/screen_fixture.h"

#include "game/scripts/merge_order.h"
#include "platform/render/image.h"
#include "tests/support/golden.h"

namespace {

const Name DRIFTWOOD{"driftwood"};
const Name SHELL{"shell"};

class ScreenPictures : public ScreenFixture {
public:
    // Writes the frame shown now; compares it with its golden when one is named.
    void picture(const std::string& name, bool golden = false, int settle_frames = 20) {
        // Past the readouts' pulses, so no picture catches one mid-way.
        step(settle_frames);
        auto shot = app->screenshot();
        ASSERT_TRUE(shot);
        EXPECT_EQ(shot->size(), Vec2i(1080, 1920));
        const auto folder = binary_dir() / "tests/screen/pictures";
        std::filesystem::create_directories(folder);
        shot->save_png(folder / (name + ".png"));
        if (golden) {
            EXPECT_TRUE(matches_golden(*shot, "tests/screen/goldens/" + name + ".png"));
        }
    }
    void refresh() {
        shell()->request_pause(Name("test"));
        shell()->resume();
        step();
    }
    void order(int slot, Name chain, int level, int count, int64_t coins, int64_t stars) {
        game().orders.set_order(slot, std::make_shared<MergeOrder>(std::vector<MergeOrder::Want>{{chain, level, count}},
                                                                 coins, stars));
    }
    // A board in mid-game: both generators, a few rungs of both chains.
    void arrange_mid_game() {
        clear_board();
        put({0, 0}, DRIFTWOOD, 0, true, 7);
        put({0, 1}, SHELL, 1, true, 12);
        put({2, 2}, DRIFTWOOD, 1);
        put({3, 2}, DRIFTWOOD, 2);
        put({4, 3}, SHELL, 0);
        put({5, 3}, SHELL, 0);
        put({2, 5}, SHELL, 2);
        put({3, 6}, DRIFTWOOD, 0);
        put({6, 6}, SHELL, 3);
        game().coins = 86;
        game().stars = 5;
        order(0, DRIFTWOOD, 2, 1, 18, 4);
        order(1, SHELL, 2, 2, 30, 6);
        order(2, DRIFTWOOD, 3, 1, 26, 5);
        refresh();
    }
};

TEST_F(ScreenPictures, ANewGameAfterPlay) {
    boot({}, {}, true);
    play();
    picture("new_game", true);
}

TEST_F(ScreenPictures, TheSellZoneDuringADragAndAFullOrdersRowWithOneToDeliver) {
    boot_and_play(true, {}, true);
    arrange_mid_game();
    picture("orders_one_deliverable", true);
    app->press(at({6, 6}));
    step();
    const Vec2 over = centre_of(status()->sell_zone());
    for (int i = 1; i <= 6; ++i) {
        app->move(at({6, 6}).lerp(over, i / 6.0));
        step();
    }
    picture("sell_zone_over", false, 2);
    app->move(at({6, 6}).lerp(over, 0.4));
    picture("sell_zone_dimmed", false, 2);
    app->release(over);
    step();
}

// On a phone's insets, orders of two wants each: the wants stand on two lines inside each card;
// then a wallet near the 64-bit limit.
TEST_F(ScreenPictures, ThreeTwoWantOrdersOnAPhonesInsets) {
    for (const char* locale : {"en", "sv"}) {
        Value settings = finished_tour_settings();
        settings["locale"] = locale;
        boot(settings, {"--safe-area", "0,96,0,120"}, true);
        play();
        arrange_mid_game();
        auto two = [this](int slot, MergeOrder::Want a, MergeOrder::Want b, int64_t coins, int64_t stars) {
            game().orders.set_order(slot, std::make_shared<MergeOrder>(std::vector<MergeOrder::Want>{a, b}, coins, stars));
        };
        two(0, {DRIFTWOOD, 1}, {SHELL, 2}, 38, 7);
        two(1, {SHELL, 0, 2}, {DRIFTWOOD, 2}, 31, 6);
        two(2, {DRIFTWOOD, 3}, {SHELL, 3, 3}, 88, 12);
        refresh();
        picture(std::string("two_want_orders_inset_") + locale, std::string(locale) == "en");
        // A wallet near the 64-bit limit: the numbers set smaller, every digit whole.
        game().coins = std::numeric_limits<int64_t>::max();
        game().stars = std::numeric_limits<int64_t>::max();
        refresh();
        picture(std::string("huge_wallet_inset_") + locale);
        app.reset();
    }
}

TEST_F(ScreenPictures, TheRestoreRowInEachState) {
    for (const char* locale : {"en", "sv"}) {
        const std::string suffix = std::string("_") + locale;
        const bool golden = std::string(locale) == "en";
        Value settings = finished_tour_settings();
        settings["locale"] = locale;
        boot(settings, {}, true);
        play();
        arrange_mid_game();
        picture("restore_restoring_disabled" + suffix);
        // Just enough for the whole track, so none are left once it is paid.
        game().stars = 0;
        for (int s = 0; s < game().track->size(); ++s) game().stars += game().track->step(s)->stars;
        refresh();
        picture("restore_restoring_enabled" + suffix);
        while (game().restore()) {
        }
        picture("restore_travel_offered" + suffix, golden);
        game().difficulty = screen()->difficulties()[2];
        refresh();
        picture("restore_travel_locked" + suffix);
        game().difficulty = screen()->difficulties()[1];
        refresh();
        picture("restore_travel_locked_top_orders" + suffix);
        game().difficulty = screen()->difficulties()[0];
        game().unlocked_for_testing = true;
        while (game().advance_level()) {
        }
        game().unlocked_for_testing = false;
        game().stars = 1000;
        while (game().restore()) {
        }
        refresh();
        picture("restore_journey_end" + suffix);
        app.reset();
    }
}

TEST_F(ScreenPictures, TheTourStepByStep) {
    for (const char* locale : {"en", "sv"}) {
        const std::string suffix = std::string("_") + locale;
        Value settings = Value::object();
        settings["locale"] = locale;
        boot(settings, {}, true);
        play();
        picture("tour_tap_source" + suffix);
        tap_cell(screen()->tutorial_source());
        picture("tour_merge" + suffix);
        const auto pair = screen()->tutorial_pair();
        ASSERT_EQ(pair.size(), 2u);
        drag_cells(pair[0], pair[1]);
        picture("tour_deliver" + suffix, std::string(locale) == "en");
        app->tap(centre_of(screen()->order_card(0)->deliver_button()));
        picture("tour_map" + suffix);
        ASSERT_TRUE(app->tap("GameHost/Main/Game/MapButton"));
        step();
        ASSERT_TRUE(app->tap("GameHost/Main/Overlay/IsleMap/Frame/Column/Footer/Done"));
        step();
        ASSERT_TRUE(app->tap("GameHost/Main/Game/Safe/Layout/Status/Row/Marker/Guide"));
        ASSERT_TRUE(app->tap("GameHost/Main/TutorialLayer/Tutorial/Instruction/Content/Continue"));
        picture("tour_replay_merge" + suffix);
        app.reset();
    }
}

TEST_F(ScreenPictures, TheDifficultyAndRestartQuestions) {
    boot_and_play(true, {}, true);
    game().coins = 40;
    game().wallet_changed.emit(game().coins, game().stars);
    ASSERT_TRUE(app->tap("UI/Safe/SettingsButton"));
    picture("settings_with_difficulty_row");
    ASSERT_TRUE(app->tap("UI/SettingsOverlay/Rows/GameRow/Slot/GameActionButton"));
    picture("question_difficulty");
    ASSERT_TRUE(app->tap("UI/ChoicePicker/Scroll/Rows/Row2"));
    picture("question_restart");
}

TEST_F(ScreenPictures, TravelOnOpensTheMapMidFlight) {
    boot_and_play(true, {}, true);
    game().stars = 1000;
    while (game().restore()) {
    }
    step();
    app->tap(centre_of(restore_button()));
    step(40);
    picture("travel_flight");
}

}  // namespace
