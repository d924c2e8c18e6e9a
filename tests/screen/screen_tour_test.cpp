// The guided tour through the real app: a new game's four steps done by synthetic gestures on the
// real board, the gate that lets only each step's gesture through, pauses and returns, Skip, the
// replay from the guide button, and the step stored with the record.
#include "tests/screen/screen_fixture.h"

#include "addons/keelwork/modules/ui/kw_guided_gesture_overlay.h"
#include "app/scripts/app_settings.h"
#include "game/scripts/ui/isle_map.h"
#include "game/scripts/ui/bench_scene.h"
#include "game/scripts/ui/tour_targets.h"

namespace {

// Two chains that share nothing let the replay test decide by hand whether the board holds a
// mergeable pair.
const Name DRIFTWOOD{"driftwood"};
const Name SHELL{"shell"};

// Helpers on top of the fixture's app. start() has to run before to_delivery(), which taps the
// source of an open first step. A failed ASSERT in a void helper leaves only that helper, not the
// test that called it.
class ScreenTour : public ScreenFixture {
public:
    KWGuidedGestureOverlay* tour() const { return screen()->tutorial_overlay(); }
    std::string tour_text() const { return shown("TutorialLayer/Tutorial/Instruction/Content/Message"); }
    // Touching edges count as inside, and half a unit of slack on each side absorbs rounding: an
    // inner left edge at 99.6 still passes for an outer one at 100.
    bool rect_holds(const Rect2& outer, const Rect2& inner) const {
        return inner.position.x >= outer.position.x - 0.5 && inner.position.y >= outer.position.y - 0.5 &&
               inner.end().x <= outer.end().x + 0.5 && inner.end().y <= outer.end().y + 0.5;
    }
    // Only the position goes through to_global; the size is taken over as it is, so the result
    // matches the screen while the board is drawn at its own scale.
    Rect2 cell_rect(Cell c) const {
        const Rect2 local = board()->rect_of(c);
        return {board()->to_global(local.position), local.size};
    }
    // A new game with its tour, played for the first time.
    void start() {
        boot();
        play();
        step(2);
        ASSERT_TRUE(tour()->is_open());
    }
    // The source tapped and the pair merged: the delivery step, with its card settled.
    void to_delivery() {
        // The source and the pair are asked of the screen, not written down as cells, so the
        // helper follows whatever board the new game deals.
        tap_cell(screen()->tutorial_source());
        step(2);
        const auto pair = screen()->tutorial_pair();
        // Checked before pair[0] and pair[1] are read, as indexing an empty vector is undefined.
        ASSERT_EQ(pair.size(), 2u);
        drag_cells(pair[0], pair[1]);
        step(3);
        ASSERT_EQ(screen()->tutorial_step(), BenchScreen::DELIVER);
        ASSERT_TRUE(tour()->is_open());
    }
    // Paths are relative to GameHost/Main. The step afterwards lets the tap take effect before the
    // caller checks anything.
    void tap_button(const char* path) {
        ASSERT_TRUE(app->tap(std::string("GameHost/Main/") + path)) << path;
        step();
    }
};

TEST_F(ScreenTour, AFirstPlayOpensTheTourInsteadOfTheHelpCard) {
    boot();
    play();
    step(1);
    EXPECT_TRUE(tour()->is_open());
    EXPECT_EQ(screen()->tutorial_step(), BenchScreen::TAP_SOURCE);
    EXPECT_EQ(tour_text(), tr("TUTORIAL_TAP_SOURCE"));
    EXPECT_FALSE(shell()->get_node_as<Control>("UI/HelpOverlay")->is_visible());
    EXPECT_EQ(member(stored(), "has_played"), Value(true));
    EXPECT_TRUE(rect_holds({0, 0, 1080, 1920}, part("TutorialLayer/Tutorial/Instruction")->global_rect()));
    // The spotlight holds the starter chain's generator.
    const Cell source = screen()->tutorial_source();
    // Fatal, because the next lines read through the pointer.
    ASSERT_NE(game().board.item_at(source), nullptr);
    EXPECT_TRUE(game().board.item_at(source)->is_generator);
    EXPECT_EQ(game().board.item_at(source)->chain_id, game().catalogue->starting_chains().front());
    EXPECT_TRUE(rect_holds(tour()->spotlight_rect(), cell_rect(source)));
    // The controls the step takes away.
    EXPECT_FALSE(restore_button()->is_enabled());
    // The guide, map and collection buttons are held back along with restoring, so a first-time
    // player has no way off the shown step except its gesture or Skip.
    EXPECT_FALSE(part<Button>("Game/CollectionButton")->is_enabled());
    EXPECT_FALSE(part<Button>("Game/MapButton")->is_enabled());
    EXPECT_FALSE(status()->guide()->is_enabled());
}

TEST_F(ScreenTour, TheFourStepsOnTheRealBoard) {
    start();
    // Only the shown source answers a tap, and it spends its cost once.
    const Cell source = screen()->tutorial_source();
    // Picks a cell that is not the source: {0, 1} if it holds an item and is not the source
    // itself, else {0, 0}. With the source at {0, 1}, the wrong tap therefore goes to {0, 0}.
    const Cell other = game().board.item_at({0, 1}) && Cell{0, 1} != source ? Cell{0, 1} : Cell{0, 0};
    tap_cell(other);
    // Still the full 60: the refused tap costs nothing. The 59 after the right tap then shows a
    // cost of exactly one.
    EXPECT_EQ(game().energy.current(), 60);
    tap_cell(source);
    EXPECT_EQ(game().energy.current(), 59);
    // The step moves on with the tap itself, while the text is checked only two steps later, once
    // the next instruction has had time to appear.
    EXPECT_EQ(screen()->tutorial_step(), BenchScreen::MERGE);
    step(2);
    EXPECT_EQ(tour_text(), tr("TUTORIAL_MERGE"));
    const auto pair = screen()->tutorial_pair();
    ASSERT_EQ(pair.size(), 2u);
    for (Cell c : pair) {
        ASSERT_NE(game().board.item_at(c), nullptr);
        EXPECT_EQ(game().board.item_at(c)->chain_id, TourTargets::starter_chain(game().catalogue.get()));
        EXPECT_EQ(game().board.item_at(c)->level, 0);
    }
    EXPECT_TRUE(rect_holds(tour()->spotlight_rect(), cell_rect(pair[0])));
    // The second rect is grown by 1 before the check, on top of the half unit that rect_holds
    // allows.
    EXPECT_TRUE(rect_holds(tour()->second_rect().grow(1), cell_rect(pair[1])));

    // The merge: no sell zone comes up, one merge leaves rung 1 on the second cell.
    app->press(at(pair[0]));
    step();
    app->move(at(pair[0]).lerp(at(pair[1]), 0.5));
    step();
    EXPECT_FALSE(status()->is_sell_zone_shown());
    app->move(at(pair[1]));
    step();
    app->release(at(pair[1]));
    step(3);
    // The result lies where the item was dropped: two items of level 0 become one of level 1 on
    // pair[1], and pair[0] is left empty.
    ASSERT_NE(game().board.item_at(pair[1]), nullptr);
    EXPECT_EQ(game().board.item_at(pair[1])->level, 1);
    EXPECT_EQ(game().board.item_at(pair[0]), nullptr);
    EXPECT_EQ(screen()->tutorial_step(), BenchScreen::DELIVER);
    EXPECT_EQ(tour_text(), tr("TUTORIAL_DELIVER"));
    OrderCard* card = screen()->order_card(0);
    EXPECT_TRUE(rect_holds(tour()->spotlight_rect(), card->global_rect()));
    ASSERT_NE(card->deliver_button(), nullptr);
    EXPECT_TRUE(card->deliver_button()->is_enabled());
    // A card without a deliver button passes; where there is a button it must be disabled, so only
    // card 0 can be delivered.
    for (int slot : {1, 2}) {
        if (auto* b = screen()->order_card(slot)->deliver_button()) {
            EXPECT_FALSE(b->is_enabled()) << slot;
        }
    }

    // The delivery pays and leads to the map.
    const int64_t coins = game().coins;
    app->tap(centre_of(card->deliver_button()));
    step(3);
    EXPECT_GT(game().coins, coins);
    EXPECT_EQ(screen()->tutorial_step(), BenchScreen::MAP);
    EXPECT_EQ(tour_text(), tr("TUTORIAL_MAP"));
    EXPECT_TRUE(part<Button>("Game/MapButton")->is_enabled());
    EXPECT_TRUE(rect_holds(tour()->spotlight_rect(), part("Game/MapButton")->global_rect()));

    // The map button ends the tour, writes the record at once and opens the map.
    tap_button("Game/MapButton");
    // The record is read while the map is still open and before any pause, so the step must have
    // been written by the button press itself. The finished tour is stored as 4, one past the last
    // step's index of 3.
    EXPECT_EQ(screen()->tutorial_step(), BenchScreen::COMPLETE);
    EXPECT_FALSE(tour()->is_open());
    EXPECT_TRUE(part<IsleMap>("Overlay/IsleMap")->is_open());
    EXPECT_EQ(member(stored_game(), "tutorial_step"), Value(4));
    app->back();
    step();
    EXPECT_TRUE(part<Button>("Game/CollectionButton")->is_enabled());
    EXPECT_TRUE(status()->guide()->is_enabled());
}

TEST_F(ScreenTour, ThePendingStepLetsNoOtherGestureThrough) {
    start();
    // Occupied squares, as capacity less free ones: 10 squares with 4 free hold 6 items. The same
    // count after the drag rules out a sale, a merge or a new item.
    const int items = game().board.capacity() - game().board.free_squares();
    // A drag of another item is cancelled at once, with no sell zone.
    Cell plain = NO_CELL;
    // The loop does not stop at a hit, so the last item in cell order that is not a generator is
    // taken. Finding none fails the ASSERT below.
    for (int i = 0; i < game().board.capacity(); ++i)
        if (auto* it = game().board.item_at(game().board.cell_of(i)); it && !it->is_generator) plain = game().board.cell_of(i);
    ASSERT_NE(plain, NO_CELL);
    // The drop aims at the sell zone, where a drag that was let through would take the item off
    // its cell.
    drag(at(plain), centre_of(status()->sell_zone()));
    EXPECT_FALSE(board()->is_dragging());
    EXPECT_NE(game().board.item_at(plain), nullptr);
    EXPECT_EQ(game().board.capacity() - game().board.free_squares(), items);
    // The map button does nothing before its step.
    tap_button("Game/MapButton");
    EXPECT_FALSE(part<IsleMap>("Overlay/IsleMap")->is_open());
    EXPECT_EQ(screen()->tutorial_step(), BenchScreen::TAP_SOURCE);
}

TEST_F(ScreenTour, APauseClosesTheStepAndTheResumeShowsItAgain) {
    start();
    shell()->request_pause(Name("background"));
    step();
    // Closing the overlay must not count as finishing the step: after the resume the same step is
    // expected, as no gesture was made in between.
    EXPECT_FALSE(tour()->is_open());
    EXPECT_EQ(part("TutorialLayer/Tutorial/Top")->is_visible_in_tree(), false);
    shell()->resume();
    step(2);
    EXPECT_TRUE(tour()->is_open());
    EXPECT_EQ(screen()->tutorial_step(), BenchScreen::TAP_SOURCE);
}

TEST_F(ScreenTour, ThePlayedDeliveryStepComesBackOnASettledCardAfterTheTitle) {
    start();
    to_delivery();
    shell()->return_to_title();
    step();
    EXPECT_FALSE(tour()->is_open());
    play();
    bool back = false;
    // The tour may take a few steps to come back, at most four here. The loop stops at the first
    // one that shows it, so the rects below are measured at that very moment and a card still
    // moving into place would be caught.
    for (int i = 0; i < 4 && !back; ++i) {
        step();
        back = tour()->is_open();
    }
    ASSERT_TRUE(back);
    const Rect2 card = screen()->order_card(0)->global_rect();
    EXPECT_TRUE(rect_holds(part("Game/Safe/Layout/Orders")->global_rect(), card));
    EXPECT_TRUE(rect_holds(tour()->spotlight_rect(), card));
    // A spotlight over the whole row of orders would also hold the card and pass the check above;
    // staying under 540 units wide rules that out.
    EXPECT_LT(tour()->spotlight_rect().size.x, 1080 / 2);
}

TEST_F(ScreenTour, SkipEndsTheTourForGoodAndWritesIt) {
    start();
    ASSERT_TRUE(app->tap("GameHost/Main/TutorialLayer/Tutorial/Instruction/Content/Skip"));
    step();
    EXPECT_EQ(screen()->tutorial_step(), BenchScreen::COMPLETE);
    EXPECT_FALSE(tour()->is_open());
    EXPECT_EQ(member(stored_game(), "tutorial_step"), Value(4));
    EXPECT_TRUE(part<Button>("Game/MapButton")->is_enabled());
    // A pause and resume brings a pending step back, so an overlay that stays closed here proves
    // that Skip ended the tour and did not just hide it.
    shell()->request_pause(Name("background"));
    shell()->resume();
    step(3);
    EXPECT_FALSE(tour()->is_open());
}

TEST_F(ScreenTour, AReplayShowsTheStepsAndChangesNothing) {
    boot_and_play();
    step(2);
    ASSERT_FALSE(tour()->is_open());
    // Both readings of the record follow a pause, here and at the end of the test, so they compare
    // records stored at the same kind of moment.
    shell()->request_pause(Name("background"));
    step();
    shell()->resume();
    step();
    // The energy's settling moment moves with the clock whatever happens; the rest must not.
    auto saved = [this] {
        // The field is erased from a copy; the stored record keeps it.
        Value record = stored_game();
        record["energy"].erase("settled_at");
        return record;
    };
    const Value before = saved();
    tap_button("Game/Safe/Layout/Status/Row/Marker/Guide");
    ASSERT_TRUE(screen()->is_tutorial_replaying());
    EXPECT_TRUE(tour()->is_demonstration());
    // Nothing of the game answers while it runs.
    tap_cell(screen()->tutorial_source());
    EXPECT_EQ(game().energy.current(), 60);
    // Continue walks the replay through steps 0 to 3, and the fourth press closes it. The replay
    // has its own step counter, so tutorial_step() stays at COMPLETE throughout.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(screen()->tutorial_replay_step(), i);
        ASSERT_TRUE(app->tap("GameHost/Main/TutorialLayer/Tutorial/Instruction/Content/Continue")) << i;
        step();
    }
    EXPECT_FALSE(screen()->is_tutorial_replaying());
    EXPECT_FALSE(tour()->is_open());
    EXPECT_EQ(screen()->tutorial_step(), BenchScreen::COMPLETE);
    shell()->request_pause(Name("background"));
    EXPECT_EQ(saved(), before);
    shell()->resume();
}

TEST_F(ScreenTour, AReplayPointsAtAPairOnlyWhenThereIsOne) {
    boot_and_play();
    clear_board();
    put({0, 0}, DRIFTWOOD, 0, true);
    put({0, 1}, SHELL, 0, true);
    // One plain item of each chain: no two match, so the replay falls back to the general text and
    // points at these two. The items put with true are not chosen, though each shares its chain
    // with one of them.
    put({3, 3}, DRIFTWOOD, 0);
    put({4, 3}, SHELL, 0);
    settle();
    tap_button("Game/Safe/Layout/Status/Row/Marker/Guide");
    ASSERT_TRUE(app->tap("GameHost/Main/TutorialLayer/Tutorial/Instruction/Content/Continue"));
    step();
    EXPECT_EQ(tour_text(), tr("TUTORIAL_MERGE_SHOWN"));
    EXPECT_EQ(screen()->tutorial_pair(), (std::vector<Cell>{{3, 3}, {4, 3}}));
    // A second driftwood makes a real pair of {3, 3} and {5, 3}. The step shown again must look at
    // the board anew to find it, and its text changes to match.
    put({5, 3}, DRIFTWOOD, 0);
    settle();
    // A change of the motion setting presents the shown step again.
    shell()->set_setting(AppSettings::KEY_REDUCED_MOTION, true);
    step(2);
    EXPECT_EQ(screen()->tutorial_replay_step(), BenchScreen::MERGE);
    EXPECT_EQ(tour_text(), tr("TUTORIAL_MERGE"));
    EXPECT_EQ(screen()->tutorial_pair(), (std::vector<Cell>{{3, 3}, {5, 3}}));
}

TEST_F(ScreenTour, QuittingDuringAReplayGivesTheButtonsBack) {
    boot_and_play();
    tap_button("Game/Safe/Layout/Status/Row/Marker/Guide");
    ASSERT_TRUE(screen()->is_tutorial_replaying());
    // The replay is left open on purpose, so its end has to come from leaving the game and not
    // from Continue.
    shell()->return_to_title();
    step();
    play();
    EXPECT_FALSE(screen()->is_tutorial_replaying());
    EXPECT_FALSE(tour()->is_open());
    for (const char* b : {"Game/MapButton", "Game/CollectionButton", "Game/Safe/Layout/Status/Row/Marker/Guide"})
        EXPECT_TRUE(part<Button>(b)->is_enabled()) << b;
}

TEST_F(ScreenTour, TheStepsTextsFitTheCardInEveryLanguage) {
    for (const char* locale : {"en", "sv"}) {
        // Each language gets an app of its own, and app.reset() takes it down before the next one
        // boots.
        Value settings = Value::object();
        settings["locale"] = locale;
        boot(settings, {}, true);
        play();
        step(2);
        Control* card = part("TutorialLayer/Tutorial/Instruction");
        for (const char* key : {"TUTORIAL_TAP_SOURCE", "TUTORIAL_MERGE", "TUTORIAL_MERGE_SHOWN", "TUTORIAL_DELIVER",
                                "TUTORIAL_MAP"}) {
            // The texts are presented directly, without playing the steps, so the replay's wording
            // is measured as well: five texts in each of two languages.
            ASSERT_TRUE(tour()->present(tr(key), {400, 800, 120, 120}, {}, false, true));
            step(2);
            // A text too long for the card would show as a card taller than its set height.
            EXPECT_NEAR(card->size().y, KWGuidedGestureOverlay::CARD_HEIGHT, 1) << locale << " " << key;
            EXPECT_TRUE(rect_holds({0, 0, 1080, 1920}, card->global_rect())) << locale << " " << key;
        }
        app.reset();
    }
}

// A plain TEST without the fixture: the scene is built on its own, so nothing starts a game or a
// tour.
TEST(ScreenTourAlone, WithoutTheShellNoStepIsEverShown) {
    GameBoot::install();
    TempDir dir;
    AppHarness app({"--data-dir", (dir / "home").string()}, [](AppSession&) { return BenchScene::build(); });
    ASSERT_TRUE(app.booted());
    app.step(10);
    auto* screen = dynamic_cast<BenchScreen*>(app.scene());
    ASSERT_NE(screen, nullptr);
    // Shown by hand, since there is no shell to do it. A hidden game would otherwise be reason
    // enough for the closed overlay.
    screen->get_node_as<Control>("Game")->show();
    app.step(10);
    EXPECT_FALSE(screen->tutorial_overlay()->is_open());
    EXPECT_EQ(screen->tutorial_step(), BenchScreen::COMPLETE);
}

}  // namespace
