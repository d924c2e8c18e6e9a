/*
 * Runs the isle map overlay in a windowless 1080 x 1920 scene tree and checks its state, its
 * geometry and the signals it sends. A test picks the shipped worlds or a scratch journey, starts
 * a game on them, lets make_map configure and lay out the map, and then hands it the game through
 * open(). From there the queries answer from two positions at once: the world on show, which
 * show_world moves, and the world and isle where the player stands, which the map must leave
 * alone. Translations, the record loader and the theme are process-wide, so tests that change them
 * depend on the set-up and clean-up steps to start from a known state.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/scripts/ui/isle_map.h"
#include "game/scripts/ui/overlay_done_button.h"
#include "game/scripts/world_map.h"
#include "platform/core/files.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/panel.h"
#include "tests/overlays/overlay_fixture.h"

namespace {
using Step = IsleMap::Step;

class IsleMapTest : public ::testing::Test {
protected:
    // Reloads the "strings" table and sets the locale back to English each time, so a test may end
    // in Swedish without upsetting the next one. Tables under other names are not touched here and
    // have to be removed by the test that loaded them.
    void SetUp() override { set_up_app_services(); }
    void TearDown() override { RecordLoader::instance().set_data_root(data_tree()); }

    // The screen owns the new map and `map` only points at it. The frame runs the first layout, so
    // rectangles can be read and buttons tapped afterwards. A second call in one test adds another
    // map beside the first unless the earlier one was freed.
    IsleMap& make_map(std::shared_ptr<const WorldSet> worlds) {
        map = host.screen->make_child<IsleMap>();
        map->configure(std::move(worlds));
        host.frame();
        return *map;
    }
    Button* button(const char* name) const { return find_named<Button>(map, name); }
    Label* label(const char* name) const { return find_named<Label>(map, name); }
    std::string chip() const { return find_named<Label>(find_named(map, "Progress"), "Label")->shown_text(); }

    OverlayTree host;
    IsleMap* map = nullptr;
};

// --- Lifecycle and the painting's lifetime ---

TEST_F(IsleMapTest, OpensOnThePlayersWorldHoldsItsPaintingOnlyWhileOpenAndAsksToClose) {
    auto worlds = shipped_worlds();
    auto game = MergeGame::in_worlds(worlds->playable(), 3);
    game->start_new();
    make_map(worlds);
    EXPECT_FALSE(map->is_open());
    EXPECT_FALSE(map->is_processing());
    EXPECT_TRUE(map->painting().is_null());
    EXPECT_EQ(map->showing_world(), -1);

    map->open(game.get());
    host.frame();
    EXPECT_TRUE(map->is_open());
    EXPECT_TRUE(map->is_processing());
    EXPECT_EQ(map->showing_world(), 0);
    ASSERT_TRUE(map->painting().is_loaded());
    // A weak pointer watches the picture without keeping it alive, so expired() right after
    // close() shows that neither the map nor a cache still holds it. A shared pointer here would
    // defeat the check.
    std::weak_ptr<const PictureData> painting = map->painting().shared_data();

    int asked = 0;
    map->close_requested.connect([&asked] { ++asked; });
    host.tap(button("Done"));
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(map->is_open()) << "the game screen closes the map, not the map itself";

    map->close();
    EXPECT_FALSE(map->is_open());
    EXPECT_FALSE(map->is_processing());
    EXPECT_EQ(map->showing_world(), -1);
    EXPECT_TRUE(painting.expired()) << "the painting stays in memory after closing";
    EXPECT_EQ(game->world, 0);
    EXPECT_EQ(game->level, 0);
}

TEST_F(IsleMapTest, SwitchingWorldsLetsThePreviousPaintingGoAndNeverMovesThePlayer) {
    auto worlds = shipped_worlds();
    auto game = MergeGame::in_worlds(worlds->playable(), 3);
    game->start_new();
    make_map(worlds);
    map->open(game.get());
    // Watched weakly for the same reason: the first painting must be gone once the second world is
    // on show, so two large pictures are not kept side by side.
    std::weak_ptr<const PictureData> first = map->painting().shared_data();
    map->show_world(1);
    EXPECT_EQ(map->showing_world(), 1);
    EXPECT_TRUE(first.expired());
    EXPECT_TRUE(map->painting().is_loaded());
    map->show_world(7);
    EXPECT_EQ(map->showing_world(), 1) << "an index past the last world is clamped";
    // The shipped set has two worlds, so 7 came down to index 1 and -3 comes up to index 0.
    map->show_world(-3);
    EXPECT_EQ(map->showing_world(), 0);
    EXPECT_EQ(game->world, 0);
    EXPECT_TRUE(map->is_open());

    // A closed map shows no world and loads nothing.
    map->close();
    map->show_world(1);
    EXPECT_EQ(map->showing_world(), -1);
    EXPECT_TRUE(map->painting().is_null());
}

TEST_F(IsleMapTest, NeverLoadsAnIslesCatalogue) {
    auto worlds = shipped_worlds();
    auto game = MergeGame::in_worlds(worlds->playable(), 3);
    game->start_new();
    make_map(worlds);
    // Counted after the game and the map exist, so the records they already hold are part of the
    // baseline. Opening, browsing to the other world and three frames may leave no further record
    // alive.
    const int before = RecordLoader::instance().alive_count();
    map->open(game.get());
    map->show_world(1);
    host.frame(3);
    EXPECT_EQ(RecordLoader::instance().alive_count(), before);
}

TEST_F(IsleMapTest, SafeMarginsWidenTheFrameByTheirWholePart) {
    IsleMap loose;
    loose.set_safe_margins({5, 9, 15, 19});  // before configure: nothing, and nothing breaks
    make_map(shipped_worlds());
    auto* frame = find_named<MarginContainer>(map, "Frame");
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->margin(SIDE_LEFT), 24);
    EXPECT_EQ(frame->margin(SIDE_BOTTOM), 40);
    // The four values run left, top, right, bottom and are added to the frame's own margins.
    // Fractions are dropped, not rounded: left is 24 + 5 = 29 from 5.9, and bottom is 40 + 19 = 59
    // from 19.99, where rounding would give 30 and 60.
    map->set_safe_margins({5.9, 9, 15, 19.99});
    EXPECT_EQ(frame->margin(SIDE_LEFT), 29);
    EXPECT_EQ(frame->margin(SIDE_TOP), 41);
    EXPECT_EQ(frame->margin(SIDE_RIGHT), 39);
    EXPECT_EQ(frame->margin(SIDE_BOTTOM), 59);
}

TEST_F(IsleMapTest, DoneIsTheNavigationWidthOnTheCornerButtonsLineInEveryLanguage) {
    auto worlds = shipped_worlds();
    auto game = MergeGame::in_worlds(worlds->playable(), 3);
    game->start_new();
    make_map(worlds);
    map->open(game.get());
    for (const char* locale : {"en", "sv"}) {
        SCOPED_TRACE(locale);
        TranslationServer::instance().set_locale(locale);
        // The new language changes the text widths, so layout has to run again before the
        // rectangle is read.
        host.frame(2);
        Button* done = button("Done");
        const Rect2 r = done->global_rect();
        EXPECT_DOUBLE_EQ(r.size.x, AppConfig::DEFAULT_NAVIGATION_BUTTON_WIDTH);
        EXPECT_DOUBLE_EQ(r.size.y, IsleMap::BACK_BUTTON_HEIGHT);
        EXPECT_LE(done->get_minimum_size().x, r.size.x) << "its text and icon do not fit";
        EXPECT_NEAR(r.bottom(), 1920 - IsleMap::SHELL_BUTTON_INSET, 1);
        // The corner buttons stand symmetrically at the screen's sides, so equal outer gaps centre it.
        EXPECT_NEAR(r.left(), 1080 - r.right(), 2);
    }
    // A bottom inset lifts the button by its full amount: 1920 less the inset of 120 and the
    // frame's own 40 is 1760.
    map->set_safe_margins({0, 96, 0, 120});
    host.frame();
    EXPECT_NEAR(button("Done")->global_rect().bottom(), 1760, 1);
}

// --- The journey on the shipped first world ---

TEST_F(IsleMapTest, SocketsOfThePlayersIsleFollowItsTrack) {
    auto worlds = shipped_worlds();
    auto game = MergeGame::in_worlds(worlds->playable(), 3);
    game->start_new();
    make_map(worlds);
    map->open(game.get());
    auto steps = map->steps_of(0);
    ASSERT_GE(steps.size(), 3u);
    // With no step restored yet, the first socket is the one to build next and those after it lie
    // ahead.
    EXPECT_EQ(steps[0], Step::NEXT);
    EXPECT_EQ(steps[1], Step::AHEAD);

    // Enough stars for restore() to succeed twice. The map stays open meanwhile, so steps_of has
    // to read the game's present state and not a copy taken by open().
    game->stars = 100;
    ASSERT_TRUE(game->restore());
    steps = map->steps_of(0);
    EXPECT_EQ(steps[0], Step::BUILT);
    EXPECT_EQ(steps[1], Step::NEXT);
    // Light falls in the order built, next, ahead: socket 0 is brightest, socket 1 has a weaker
    // light, and socket 2 has exactly none.
    EXPECT_GT(map->restoration_light(0, 0), map->restoration_light(0, 1));
    EXPECT_GT(map->restoration_light(0, 1), map->restoration_light(0, 2));
    EXPECT_EQ(map->restoration_light(0, 2), 0.0);
    EXPECT_EQ(map->travelled_road_light(0, 1), 0.0) << "one built socket lights no road";

    ASSERT_TRUE(game->restore());
    // Road index n is the stretch from socket n - 1 to socket n, and it is lit once both ends are
    // built. With sockets 0 and 1 built, stretch 1 shines and stretch 2 stays dark. Index 0 has no
    // socket before it and the index equal to the socket count has none at its end, so both answer
    // 0.
    EXPECT_GT(map->travelled_road_light(0, 1), 0.0);
    EXPECT_EQ(map->travelled_road_light(0, 2), 0.0);
    EXPECT_EQ(map->travelled_road_light(0, 0), 0.0);
    EXPECT_EQ(map->travelled_road_light(0, static_cast<int>(steps.size())), 0.0);

    // The isles after the player's are veiled and none of their sockets is marked as next, so the
    // world shows a single NEXT at most.
    for (int isle = 1; isle < 4; ++isle) {
        SCOPED_TRACE(isle);
        EXPECT_GT(map->isle_veil_strength(isle), 0.0);
        for (Step s : map->steps_of(isle)) EXPECT_EQ(s, Step::AHEAD);
    }
    EXPECT_EQ(map->isle_veil_strength(0), 0.0);

    // Past the isle, the finished one behind is lit from end to end.
    travel_to(*game, 0, 1);
    // Opened again without a close, now that the player has moved on. Only two of at least three
    // steps were restored on isle 0, so its last sockets count as built because the isle lies
    // behind the player. The veil has also lifted from isle 1, where the player now stands.
    map->open(game.get());
    for (Step s : map->steps_of(0)) EXPECT_EQ(s, Step::BUILT);
    EXPECT_GT(map->travelled_road_light(0, 1), 0.0);
    EXPECT_EQ(map->isle_veil_strength(0), 0.0);
    EXPECT_EQ(map->isle_veil_strength(1), 0.0);
    EXPECT_GT(map->isle_veil_strength(2), 0.0);
}

TEST_F(IsleMapTest, AFullyPaidTrackIsBuiltAndSocketsPastTheTrackStayAhead) {
    ScratchJourney journey({{{2, 3}}});
    // The first isle's track has two steps; give its placement a third socket.
    journey.write("map_1", R"({"type": "world_map", "art_path": "art/world_1.png", "isles": [
        {"steps": [[0.2, 0.3], [0.4, 0.3], [0.6, 0.3]]}, {"steps": [[0.2, 0.6], [0.5, 0.6], [0.8, 0.6]]}]})");
    // The scratch journey loaded its records when it was constructed, so the rewritten map is seen
    // only after reload(). The game and the map are both made from the set it returns.
    auto worlds = journey.reload();
    auto reloaded = MergeGame::in_worlds(worlds->playable(), 5);
    reloaded->start_new();
    make_map(worlds);
    map->open(reloaded.get());
    reloaded->set_completed_steps(2);
    // Two completed steps finish the two-step track. The third socket has no step to stand for, so
    // it is AHEAD and not NEXT.
    EXPECT_EQ(map->steps_of(0), (std::vector<Step>{Step::BUILT, Step::BUILT, Step::AHEAD}));
    // The total counts the sockets placed on the map, 3 + 3 = 6, and not the track steps, which
    // would make 2 + 3 = 5.
    EXPECT_EQ(map->journey_progress(), std::make_pair(2, 6));
}

TEST_F(IsleMapTest, JourneyProgressCountsEveryWorldFromWhereThePlayerStands) {
    ScratchJourney journey({{{4, 4, 4, 4}}, {{4, 4, 4, 4}}});
    auto game = journey.game();
    make_map(journey.set);
    map->open(game.get());
    game->set_completed_steps(2);
    // Progress covers the world on show: four isles of four sockets make 16, with the two
    // completed steps on the player's isle as the built part.
    EXPECT_EQ(map->journey_progress(), std::make_pair(2, 16));
    map->show_world(1);
    // World 1 lies ahead of the player, so nothing in it is built, though its total is counted the
    // same way.
    EXPECT_EQ(map->journey_progress(), std::make_pair(0, 16));
    for (int isle = 0; isle < 4; ++isle)
        for (Step s : map->steps_of(isle)) EXPECT_EQ(s, Step::AHEAD);

    travel_to(*game, 1, 0);
    map->open(game.get());
    // open() lands on the player's world, which is now 1, so the finished world has to be chosen
    // by hand.
    map->show_world(0);
    EXPECT_EQ(map->journey_progress(), std::make_pair(16, 16));
    for (int isle = 0; isle < 4; ++isle) {
        EXPECT_EQ(map->isle_veil_strength(isle), 0.0);
        for (Step s : map->steps_of(isle)) EXPECT_EQ(s, Step::BUILT);
    }
    EXPECT_EQ(chip(), "16/16 built");
}

TEST_F(IsleMapTest, APlacementPastTheWorldsIslesStandsForNoIsle) {
    ScratchJourney journey({{{2}}, {{2}}});
    journey.write("map_1", R"({"type": "world_map", "art_path": "art/world_1.png", "isles": [
        {"steps": [[0.2, 0.3], [0.4, 0.3]]}, {"steps": [[0.2, 0.6], [0.5, 0.6]]}]})");
    auto worlds = journey.reload();
    auto game = MergeGame::in_worlds(worlds->playable(), 5);
    game->start_new();
    travel_to(*game, 1, 0);
    make_map(worlds);
    map->open(game.get());
    map->show_world(0);
    // The map record places two isles with two sockets each, but the world has one isle. Only the
    // first placement counts, giving 2 of 2 and not 2 of 4.
    EXPECT_EQ(map->journey_progress(), std::make_pair(2, 2));
    // An isle index with a placement but no isle behind it gets empty answers, so callers need no
    // range check of their own.
    EXPECT_TRUE(map->steps_of(1).empty());
    EXPECT_TRUE(map->socket_rect(1, 0).empty());
    EXPECT_TRUE(map->label_of(1).empty());
}

TEST_F(IsleMapTest, WithoutAGameEveryQueryAnswersEmpty) {
    make_map(shipped_worlds());
    // Opening without a game is allowed: world 0 counts as shown, but there is no journey to read.
    // Counts are zero, rectangles and lists are empty, and both the cover and the notice stay
    // hidden.
    map->open(nullptr);
    EXPECT_EQ(map->showing_world(), 0);
    EXPECT_EQ(map->journey_progress(), std::make_pair(0, 0));
    EXPECT_TRUE(map->steps_of(0).empty());
    EXPECT_EQ(map->restoration_light(0, 0), 0.0);
    EXPECT_EQ(map->isle_veil_strength(3), 0.0);
    EXPECT_EQ(map->travelled_road_light(0, 1), 0.0);
    EXPECT_TRUE(map->label_of(0).empty());
    EXPECT_TRUE(map->plate_rect(0).empty());
    EXPECT_FALSE(find_named<Panel>(map, "Locked")->is_visible());
    EXPECT_FALSE(label("Unpainted")->is_visible());
    EXPECT_EQ(chip(), "0/0 built");
}

// --- Worlds, the world button, the locked cover and the notice ---

TEST_F(IsleMapTest, AWorldAheadIsLockedAndNamesTheWorldThatOpensItAndAnUnpaintedOneSaysSo) {
    ScratchJourney journey({{{2, 2}}, {{2}, {0, 0}}});
    // Loaded under a name of its own, beside "strings", to give the WORLD_1 and WORLD_2 keys real
    // names. It outlives the test unless it is removed, and would then translate the bare keys
    // other tests expect to see.
    TranslationServer::instance().load_table_text(
        Name("journey"), "keys,en,sv\nWORLD_1,Fjord,Fjorden\nWORLD_2,Delta,Deltat\n", "journey");
    auto game = journey.game();
    make_map(journey.set);
    map->open(game.get());
    Button* world = button("World");
    Panel* locked = find_named<Panel>(map, "Locked");
    Label* notice = label("Unpainted");
    EXPECT_TRUE(world->is_visible());
    EXPECT_EQ(world->shown_text(), "Fjord · World 1 of 2");
    EXPECT_FALSE(notice->is_visible());
    EXPECT_FALSE(locked->is_visible());

    map->show_world(1);
    EXPECT_EQ(map->showing_world(), 1);
    EXPECT_TRUE(locked->is_visible());
    expect_app_cover(*locked);
    // World 2 is both locked and unpainted here. One label serves both notices and the locked text
    // wins; the unpainted text appears once the player stands in that world.
    EXPECT_TRUE(notice->is_visible());
    EXPECT_EQ(notice->shown_text(), "Restore Fjord to open Delta.");
    EXPECT_EQ(world->shown_text(), "Delta · World 2 of 2");

    travel_to(*game, 1, 0);
    map->open(game.get());
    map->show_world(1);
    EXPECT_FALSE(locked->is_visible()) << "the player's own world is never covered";
    EXPECT_EQ(notice->shown_text(), "The map of Delta is not painted yet.");
    EXPECT_EQ(map->journey_progress(), std::make_pair(0, 2)) << "an unpainted map still counts its sockets";

    // No frame runs after the switch: the locale signal alone must bring the notice, the world
    // button and the progress text up to date.
    TranslationServer::instance().set_locale("sv");
    EXPECT_EQ(notice->shown_text(), "Kartan över Deltat är inte målad än.");
    EXPECT_EQ(world->shown_text(), "Deltat · Värld 2 av 2");
    EXPECT_EQ(chip(), "0/2 byggda");
    EXPECT_EQ(label("Title")->shown_text(), "Ökarta");
    EXPECT_EQ(button("Done")->shown_text(), "Klar");
    TranslationServer::instance().remove_table(Name("journey"));
    map->close();
    EXPECT_EQ(map->showing_world(), -1);
}

TEST_F(IsleMapTest, APaintingWhoseFileDidNotLoadIsAnUnpaintedWorld) {
    ScratchJourney journey({ScratchJourney::World{{2}}});
    // The art folder already exists because the constructor saved a painting for this world; an
    // ofstream creates a file but no folders.
    std::ofstream(journey.root() / "art/broken.png") << "not a picture";
    TranslationServer::instance().load_table_text(Name("journey"), "keys,en\nWORLD_1,Fjord\n", "journey");
    // Two ways to fail: a path with no file, and a file that is there but cannot be decoded. Both
    // must end as an unpainted world.
    for (const char* art : {"art/missing.png", "art/broken.png"}) {
        SCOPED_TRACE(art);
        journey.write("map_1", std::string(R"({"type": "world_map", "art_path": ")") + art +
                                   R"(", "isles": [{"steps": [[0.3, 0.5], [0.6, 0.5]]}]})");
        auto worlds = journey.reload();
        auto game = MergeGame::in_worlds(worlds->playable(), 5);
        game->start_new();
        make_map(worlds);
        map->open(game.get());
        EXPECT_FALSE(map->painting().is_loaded());
        Label* notice = label("Unpainted");
        EXPECT_TRUE(notice->is_visible());
        EXPECT_EQ(notice->shown_text(), "The map of Fjord is not painted yet.");
        // With no picture to take proportions from, the art area falls back to the whole visible
        // rectangle, and the sockets are still counted.
        EXPECT_EQ(map->art_rect(), map->visible_rect());
        EXPECT_EQ(map->journey_progress(), std::make_pair(0, 2));
        // Freeing is deferred, so a frame has to run for the map to go. It must be gone before
        // this pass ends, because the game it was opened with is destroyed then and the next pass
        // adds a new map.
        map->queue_free();
        host.frame();
    }
    TranslationServer::instance().remove_table(Name("journey"));
}

TEST_F(IsleMapTest, ATableLoadedLateComposesTheTextsAgainAndDoneFitsTheNewText) {
    ScratchJourney journey({{{2}}, {{2}}});
    auto game = journey.game();
    make_map(journey.set);
    map->open(game.get());
    Button* world = button("World");
    auto* done = find_named<OverlayDoneButton>(map, "Done");
    ASSERT_TRUE(done);
    // No table holds WORLD_1 yet, so the key itself stands in for the name.
    EXPECT_EQ(world->shown_text(), "WORLD_1 · World 1 of 2");
    const double size = done->fitted_font_size();
    // No change of language, only the table replaced: the same notice the text controls follow.
    const auto strings = source_dir() / "game/localization/strings.csv";
    std::string csv = read_file(strings.string(), 1 << 20).data;
    // The leading line break and the trailing comma tie the match to the whole key at the start of
    // a row and to its English column, leaving the Swedish text after it as it is.
    const std::string close = "\nISLE_MAP_CLOSE,Done,";
    // If the row were not found, replace() would be given npos as its position and throw, so the
    // test stops here with a clear failure.
    ASSERT_NE(csv.find(close), std::string::npos);
    csv.replace(csv.find(close), close.size(), "\nISLE_MAP_CLOSE,Put the map away now,");
    csv += "WORLD_1,Fjord,Fjorden\n";
    ASSERT_TRUE(TranslationServer::instance().load_table_text(Name("strings"), csv, "late"));
    UiTranslator::instance().notify_tables_changed();
    EXPECT_EQ(world->shown_text(), "Fjord · World 1 of 2");
    EXPECT_EQ(done->shown_text(), "Put the map away now");
    EXPECT_LT(done->fitted_font_size(), size) << "Done fits the text it shows now";
    TranslationServer::instance().load_table_file(Name("strings"), strings);
    UiTranslator::instance().notify_tables_changed();
    EXPECT_EQ(world->shown_text(), "WORLD_1 · World 1 of 2");
    // The size has to return to exactly its first value. That holds only if each fit starts again
    // from the full size and not from the last, smaller result.
    EXPECT_EQ(done->fitted_font_size(), size);
}

TEST_F(IsleMapTest, TheWorldButtonAsksWithEveryWorldsNameAndTheShownIndex) {
    ScratchJourney journey({{{1}}, {{1}}, {{1}}});
    auto game = journey.game();
    make_map(journey.set);
    std::vector<std::pair<std::vector<std::string>, int>> asked;
    map->world_choice_requested.connect(
        [&asked](std::vector<std::string> options, int current) { asked.emplace_back(std::move(options), current); });
    map->open(game.get());
    map->show_world(2);
    host.frame();
    host.tap(button("World"));
    // One tap raises one question. It carries the names in world order and marks the world on
    // show, 2, although the player stands in world 0.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].first, (std::vector<std::string>{"WORLD_1", "WORLD_2", "WORLD_3"}));
    EXPECT_EQ(asked[0].second, 2);
    EXPECT_EQ(game->world, 0);
}

TEST_F(IsleMapTest, ASingleWorldHidesTheWorldButtonAndAsksNothing) {
    ScratchJourney journey({{{2, 2}}});
    auto game = journey.game();
    make_map(journey.set);
    int asked = 0;
    map->world_choice_requested.connect([&asked](std::vector<std::string>, int) { ++asked; });
    map->open(game.get());
    host.frame();
    EXPECT_FALSE(button("World")->is_visible());
    // No tap can reach a hidden button, so it is activated directly to show that the question is
    // not raised by this route either.
    button("World")->activate();
    EXPECT_EQ(asked, 0);
}

TEST_F(IsleMapTest, WithoutPlayableWorldsItShowsTheGamesOwnMap) {
    auto worlds = shipped_worlds();
    auto game = MergeGame::in_worlds(worlds->playable(), 3);
    game->start_new();
    // An empty world set leaves the map nothing to browse, so it takes its isles and painting from
    // the game it is opened with and shows them as world 0.
    make_map(std::make_shared<WorldSet>());
    map->open(game.get());
    EXPECT_EQ(map->showing_world(), 0);
    EXPECT_FALSE(button("World")->is_visible());
    EXPECT_TRUE(map->painting().is_loaded());
    EXPECT_EQ(map->steps_of(0).front(), Step::NEXT);
    EXPECT_EQ(map->label_of(0).size(), 2u);
}

// --- The pulse and reduced motion ---

TEST_F(IsleMapTest, TheNextSocketPulsesUnlessMotionIsReduced) {
    auto worlds = shipped_worlds();
    auto game = MergeGame::in_worlds(worlds->playable(), 3);
    game->start_new();
    make_map(worlds);
    map->open(game.get());
    // The scale swings between 1.0 and 1.1 and starts at the middle. 27 frames of a quarter period
    // divided by 27 reach the peak at one quarter; 54 more reach the low point at three quarters.
    // The wider tolerance there absorbs the rounding of many small additions.
    EXPECT_NEAR(map->next_pulse_scale(), 1.05, 1e-9);
    host.frame(27, IsleMap::PULSE_PERIOD / 4 / 27);
    EXPECT_NEAR(map->next_pulse_scale(), 1.1, 1e-6);
    host.frame(54, IsleMap::PULSE_PERIOD / 4 / 27);
    EXPECT_NEAR(map->next_pulse_scale(), 1.0, 1e-6);

    map->set_reduced_motion(true);
    EXPECT_TRUE(map->is_motion_reduced());
    EXPECT_FALSE(map->is_processing());
    host.frame(40);
    EXPECT_EQ(map->next_pulse_scale(), 1.0);
    // The setting survives closing and opening. The map processes frames only while it is open and
    // motion is not reduced.
    map->close();
    map->open(game.get());
    EXPECT_FALSE(map->is_processing()) << "a still map spends no frames";
    map->set_reduced_motion(false);
    EXPECT_TRUE(map->is_processing());
    map->close();
    // Turning reduced motion off must not start processing by itself, which is why both changes
    // are made while the map is closed.
    map->set_reduced_motion(true);
    map->set_reduced_motion(false);
    EXPECT_FALSE(map->is_processing()) << "a closed map spends no frames";
}
}  // namespace
