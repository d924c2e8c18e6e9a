// The game screen follows the shell: Play, pauses, resumes and quit to title; the record is
// written 1.5 s after the last change, at once on a pause and on quit, and when the screen goes
// away with a write pending; a restart on the same folder finds the same game.
#include "tests/screen/screen_fixture.h"

#include "app/scripts/app_settings.h"
#include "game/scripts/ui/isle_map.h"
#include "platform/input/app_runner.h"

namespace {

// Plays the running app through simulated taps, waits and shell calls, then compares what lies in
// storage with what the live game would save. Tests that count writes lay out a known board first,
// so set-up stays out of game_writes. A restart is app.reset() followed by a second boot in the
// same folder; values needed afterwards are copied out before the reset, because screen, game and
// shell go down with the app.
const Name DRIFTWOOD{"driftwood"};

class ScreenSaving : public ScreenFixture {
public:
    // The isle's two generators on an otherwise empty board: every tap is a change worth writing.
    void arrange() {
        clear_board();
        put({0, 0}, DRIFTWOOD, 0, true, 30);
        put({6, 7}, Name("shell"), 0, true, 30);
        settle();
        // Counting starts last, after settle(), so laying out the board is not taken for a change
        // made by the test.
        count_game_writes();
    }
};

// The second tap has to restart the delay. With taps at 0 and 1.0 s the write is due at 2.5 s:
// none may have happened by 2.4 s, although 1.5 s have long passed since the first tap, and one
// must have by 2.6 s.
TEST_F(ScreenSaving, ChangesOneSecondApartGiveOneWriteAfterTheLast) {
    boot_and_play();
    arrange();
    tap_cell({0, 0});
    wait(1.0);
    tap_cell({0, 0});
    wait(1.4);
    EXPECT_EQ(game_writes, 0);
    wait(0.2);
    EXPECT_EQ(game_writes, 1);
    EXPECT_EQ(screen()->save_due(), 0);
    EXPECT_EQ(member(stored_game(), "board"), game().to_save()["board"]);
    // Twice the delay with no further change shows that a write does not schedule another.
    wait(3.0);
    EXPECT_EQ(game_writes, 1);
}

// No frame is stepped between the shell call and the count, so the write must happen inside
// request_pause() and return_to_title() themselves. The second tap makes a new change for the quit
// to write.
TEST_F(ScreenSaving, APauseAndQuittingToTheTitleWriteAtOnce) {
    boot_and_play();
    arrange();
    tap_cell({0, 0});
    shell()->request_pause(Name("background"));
    EXPECT_EQ(game_writes, 1);
    EXPECT_EQ(screen()->save_due(), 0);
    step(30);
    shell()->resume();
    step();
    tap_cell({0, 0});
    shell()->return_to_title();
    EXPECT_EQ(game_writes, 2);
    step();
    EXPECT_FALSE(part("Game")->is_visible_in_tree());
    const Value record = stored_game();
    ASSERT_TRUE(record.is_object());
    EXPECT_TRUE(has_member(record, "board"));
    EXPECT_EQ(member(record, BenchScreen::TUTORIAL_SAVE_FIELD), Value(static_cast<int>(BenchScreen::COMPLETE)));
}

TEST_F(ScreenSaving, QuitToTitleClosesTheOverlaysAndCancelsADrag) {
    boot_and_play();
    app->press(at({0, 0}));
    step();
    app->move(at({0, 0}) + Vec2(80, 80));
    step();
    // The press is moved but not released, and the sell zone showing proves that a drag is really
    // under way before the quit.
    ASSERT_TRUE(status()->is_sell_zone_shown());
    part<IsleMap>("Overlay/IsleMap")->open(&game());
    shell()->return_to_title();
    step();
    EXPECT_FALSE(board()->is_dragging());
    EXPECT_FALSE(status()->is_sell_zone_shown());
    EXPECT_FALSE(part<IsleMap>("Overlay/IsleMap")->is_open());
}

TEST_F(ScreenSaving, TakingTheScreenDownWritesAPendingRecordAndNothingElse) {
    // Nothing pending: a new game begun at start-up is not written.
    boot();
    app.reset();
    const Value untouched = member(stored(), "game");
    // Either no value or the empty object passes, since {} is the default the screen declares for
    // "game".
    EXPECT_TRUE(untouched.is_null() || untouched == Value::object()) << dump_json(untouched);

    boot_and_play();
    arrange();
    tap_cell({0, 0});
    wait(1.0);
    // Without a write still pending here, the check after the reset could pass on a record written
    // earlier.
    ASSERT_GT(screen()->save_due(), 0);
    const Value board = game().to_save()["board"];
    app.reset();  // the whole app goes down, the shell's settings with it
    EXPECT_EQ(member(stored_game(), "board"), board);
}

TEST_F(ScreenSaving, ARestartOnTheSameFolderFindsTheSameGame) {
    boot_and_play();
    arrange();
    for (int i = 0; i < 4; ++i) tap_cell({0, 0});
    game().coins = 123;
    game().stars = 4;
    // Assigning the fields tells nobody, so the signal is emitted by hand for its listeners.
    game().wallet_changed.emit(game().coins, game().stars);
    shell()->request_pause(Name("background"));
    step();
    const Value record = game().to_save();
    // The nodes and orders are looked up anew on each call, so the same lambda reads the first app
    // and, after the restart, the second.
    auto texts = [this] {
        std::vector<std::string> out;
        for (const char* p : {"Game/Safe/Layout/Hud/Row/Coins/Value", "Game/Safe/Layout/Hud/Row/Stars/Value",
                              "Game/Safe/Layout/Restore/Row/Text/Level", "Game/Safe/Layout/Restore/Row/Text/Step"})
            out.push_back(shown(p));
        for (int slot = 0; slot < 3; ++slot) out.push_back(dump_json(game().orders.order_at(slot)->to_save()));
        return out;
    };
    const auto before = texts();
    app.reset();

    boot_and_play(false);
    EXPECT_EQ(game().to_save()["board"], record["board"]);
    EXPECT_EQ(game().to_save()["orders"], record["orders"]);
    EXPECT_EQ(game().coins, 123);
    EXPECT_EQ(game().stars, 4);
    EXPECT_EQ(texts(), before);
}

// The part of the screen a player reads the game from: the board's squares, the readouts and
// the order cards, as the app's dump gives them.
Value dumped_game(const Value& dump) {
    Value out = Value::array();
    for (const Value& node : read_array(member(dump, "nodes"))) {
        const std::string path = read_string(member(node, "path"), "");
        // A node whose dump has no "visible" member counts as visible.
        if (path.find("/Released") != std::string::npos || !read_bool(member(node, "visible"), true)) continue;
        // rfind(part, 0) == 0 matches at the start of the path, so whole subtrees are kept. No
        // prefix begins another, so a node is added at most once.
        for (const char* part : {"GameHost/Main/Game/Safe/Layout/Board", "GameHost/Main/Game/Safe/Layout/Hud",
                                 "GameHost/Main/Game/Safe/Layout/Orders", "GameHost/Main/Game/Safe/Layout/Restore"})
            if (path.rfind(part, 0) == 0) out.push_back(node);
    }
    return out;
}

TEST_F(ScreenSaving, ARestartDumpsTheSameBoardWalletAndOrders) {
    boot_and_play();
    for (int i = 0; i < 3; ++i) tap_cell({0, 0});
    game().coins = 57;
    game().wallet_changed.emit(game().coins, game().stars);
    wait(0.5);  // past the coin readout's pulse
    const Value before = dumped_game(app->dump());
    shell()->request_pause(Name("background"));
    step();
    app.reset();

    boot_and_play(false);
    step(5);
    const Value after = dumped_game(app->dump());
    ASSERT_FALSE(before.empty());
    bool board_seen = false;
    // Two dumps lacking the squares would also be equal, so the first must hold a board with cells
    // in it.
    for (const Value& node : before)
        if (read_string(member(node, "kind"), "") == "BoardView")
            board_seen = read_array(member(node, "cells")).size() > 2;
    EXPECT_TRUE(board_seen) << "the dump shows the board's squares";
    EXPECT_EQ(dump_json(after), dump_json(before));
}

TEST_F(ScreenSaving, EnergyComesBackFromTheClockWhileTheGameIsClosed) {
    boot_and_play();
    arrange();
    game().energy.spend(55, game().now());
    game().refresh_energy();
    shell()->request_pause(Name("background"));
    const double closed_at = game().now();
    const int left = game().energy.current();
    app.reset();

    boot_and_play(false, {"--clock-start", std::to_string(closed_at + 600)});
    // 50 points in 600 s is one per 12 s. With 5 left, for example, the readout becomes 55/60,
    // below the limit, so the gain is seen in full.
    EXPECT_EQ(game().energy.current(), left + 50);
    EXPECT_EQ(shown("Game/Safe/Layout/Hud/Row/Energy/Value"), std::to_string(left + 50) + "/60");
}

TEST_F(ScreenSaving, ADamagedRecordOfTheIsleNeverCostsTheStoredGame) {
    const auto damaged = dir / "damaged";
    mirror_data(damaged);
    const auto cut = damaged / "game/resources/chains/driftwood.json";
    const std::string text = read_file(cut, 1 << 20).data;
    // Removing the name first makes the stream create a new file instead of writing through
    // whatever the mirror put there.
    std::filesystem::remove(cut);
    std::ofstream(cut) << text.substr(0, text.size() / 2);
    const Value settings = finished_tour_settings();
    const Value record = member(settings, BenchScreen::SAVE_KEY.str());
    // The stored board must hold driftwood pieces, or their absence after the repair would prove
    // nothing.
    ASSERT_NE(dump_json(record["board"]).find("driftwood"), std::string::npos);

    boot(settings, {"--data-root", damaged.string()});
    play();
    EXPECT_EQ(dump_json(game().to_save()["board"]).find("driftwood"), std::string::npos)
        << "the repair drops the pieces of the chain that did not load";
    // Played on: a change, its write, a pause and a setting of the shell.
    count_game_writes();
    Cell source = NO_CELL;
    for (int i = 0; i < game().board.capacity() && source.x < 0; ++i) {
        const BoardItem* item = game().board.item_at(game().board.cell_of(i));
        if (item && item->is_generator) source = game().board.cell_of(i);
    }
    ASSERT_GE(source.x, 0) << "the other chain's source is still there to play";
    // One square fewer after the tap shows that the source produced a piece, so there is a real
    // change that could be saved.
    const int free_before = game().board.free_squares();
    tap_cell(source);
    EXPECT_EQ(game().board.free_squares(), free_before - 1);
    wait(2.0);
    shell()->request_pause(Name("background"));
    step();
    // The shell's own setting must still reach the file while the stored game beside it stays as
    // it was.
    shell()->set_setting(AppSettings::KEY_MUSIC_VOLUME, 0.25);
    EXPECT_EQ(game_writes, 0);
    EXPECT_EQ(read_real(member(stored(), AppSettings::KEY_MUSIC_VOLUME.str()), 0), 0.25);
    EXPECT_EQ(stored_game(), record);
    // One warning is expected in total, although both the elapsed delay and the pause were
    // occasions to write.
    EXPECT_EQ(app->log().count(LogLevel::Warning, "the game is not saved while it is played"), 1);
    app.reset();

    // The next start with the install whole finds every piece.
    boot_and_play(false);
    EXPECT_EQ(game().to_save()["board"], record["board"]);
    tap_cell({0, 0});
    shell()->request_pause(Name("background"));
    EXPECT_NE(stored_game(), record) << "a whole isle writes again";
}

TEST_F(ScreenSaving, PlayIsPressedOnceTheTitleIsUpWhenAsked) {
    boot(finished_tour_settings(), {"--play"});
    step(2);
    EXPECT_TRUE(part("Game")->is_visible_in_tree());
    EXPECT_FALSE(shell()->get_node_as<Control>("UI/TitleOverlay")->is_visible());
    EXPECT_EQ(screen()->cold_text_faces(), 0) << "faces left cold are warmed when play begins";
}

TEST_F(ScreenSaving, ReducedMotionReachesTheMapBeforeItIsOpened) {
    boot_and_play();
    auto* map = part<IsleMap>("Overlay/IsleMap");
    ASSERT_FALSE(map->is_open());
    EXPECT_FALSE(map->is_motion_reduced());
    shell()->set_setting(AppSettings::KEY_REDUCED_MOTION, true);
    // Checked with no frame stepped, so a closed map has to take the setting during set_setting()
    // itself.
    EXPECT_TRUE(map->is_motion_reduced());
    shell()->set_setting(AppSettings::KEY_REDUCED_MOTION, false);
    EXPECT_FALSE(map->is_motion_reduced());
}

}  // namespace
