// The travel flight, the isle labels and the painting's fit, on the map laid out at 1080 x 1920.
#include <gtest/gtest.h>

#include <cmath>

#include "game/scripts/restoration_track.h"
#include "game/scripts/ui/isle_map.h"
#include "game/scripts/world_map.h"
#include "platform/render/text_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tests/overlays/overlay_fixture.h"

namespace {
using Step = IsleMap::Step;

// Drives the map in a bare overlay tree instead of the running app, so time passes when a test
// asks for frames. Game and map are built from the same world set, which is what lets one isle
// index mean the same isle in both. For a flight the order is fixed: the game moves on first
// through travel_from, then open_travel is told which isle was left.
class IsleMapJourney : public ::testing::Test {
protected:
    void SetUp() override {
        set_up_app_services();
        worlds = shipped_worlds();
        game = MergeGame::in_worlds(worlds->playable(), 3);
        game->start_new();
        map = host.screen->make_child<IsleMap>();
        map->configure(worlds);
        host.frame();
    }
    // The locale and the data root sit in shared instances that outlive the fixture. Both are put
    // back whether or not the test changed them, so no test depends on the one before it.
    void TearDown() override {
        TranslationServer::instance().set_locale("en");
        RecordLoader::instance().set_data_root(data_tree());
    }

    // Finishes isle `from` of world 0 and moves on, as the travel press does.
    void travel_from(int from) {
        travel_to(*game, 0, from);
        game->unlocked_for_testing = true;
        ASSERT_TRUE(game->advance_level());
        game->unlocked_for_testing = false;
    }
    // Placements are stored as shares of the painting, so they are scaled by its drawn size and
    // moved by its corner. A step at (0.5, 0.25) on a 1000 x 800 painting drawn at (10, 20) lands
    // at (510, 220).
    Vec2 socket_point(int isle, int step) const {
        const Rect2 art = map->art_rect();
        const Vec2 p = game->world_map()->isle(isle)->steps[static_cast<std::size_t>(step)];
        return art.position + Vec2(p.x * art.size.x, p.y * art.size.y);
    }
    bool done_shown() const { return find_named<Button>(map, "Done")->is_visible(); }

    std::shared_ptr<const WorldSet> worlds;
    std::unique_ptr<MergeGame> game;
    OverlayTree host;
    IsleMap* map = nullptr;
};

// --- The travel flight ---

TEST_F(IsleMapJourney, TravellingOnFliesFromTheFinishedIsleToTheNextAndLands) {
    travel_from(0);
    // The second argument is the isle just left, not the goal: the game already stands on isle 1
    // here.
    map->open_travel(game.get(), 0);
    host.frame();
    EXPECT_TRUE(map->is_open());
    EXPECT_TRUE(map->is_travelling());
    EXPECT_TRUE(map->is_processing());
    EXPECT_FALSE(done_shown());
    // The game is on isle 1 by now, but the map holds back that news until landing: the isle still
    // reads as ahead, veil and label included.
    EXPECT_EQ(map->steps_of(1).front(), Step::AHEAD);
    EXPECT_GT(map->isle_veil_strength(1), 0.0);
    for (Step s : map->steps_of(0)) EXPECT_EQ(s, Step::BUILT);
    EXPECT_EQ(map->label_of(0)[1], "Restored");
    EXPECT_EQ(map->label_of(1)[1], "Still ahead");
    const auto during = map->journey_progress();
    EXPECT_EQ(during.first, 3) << "the chip counts the finished isle, as the game has moved";

    const Rect2 art = map->art_rect();
    const int last = static_cast<int>(game->world_map()->isle(0)->steps.size()) - 1;
    // The flight point takes a share of the route from 0 to 1. Its ends must meet the last socket
    // of the isle left and the first socket of the next one, whatever the number of steps.
    const Vec2 start = map->_flight_point(0, art), end = map->_flight_point(1, art);
    EXPECT_NEAR(start.x, socket_point(0, last).x, 1e-9);
    EXPECT_NEAR(start.y, socket_point(0, last).y, 1e-9);
    EXPECT_NEAR(end.x, socket_point(1, 0).x, 1e-9);
    EXPECT_NEAR(end.y, socket_point(1, 0).y, 1e-9);
    // Compared with the middle of the straight line between the ends; on a painting 1032 wide the
    // bow must exceed 51.6.
    const Vec2 mid = map->_flight_point(0.5, art);
    const Vec2 chord = (start + end) * 0.5;
    EXPECT_GT(mid.distance_to(chord), 0.05 * art.size.x) << "the route bows away from the straight line";

    // The 66 frames add up to half a flight whatever FLIGHT_SECONDS is. The tolerance leaves room
    // for the frame already taken after opening.
    host.frame(66, IsleMap::FLIGHT_SECONDS / 2 / 66);
    EXPECT_GT(map->travel_progress(), 0.0);
    EXPECT_LT(map->travel_progress(), 1.0);
    EXPECT_NEAR(map->travel_progress(), 0.5, 0.02);
    EXPECT_LT(map->travel_trail_progress(), map->travel_progress());

    // Another whole flight's time on top of the half already flown, so the clock runs well past
    // the end. Progress must still be exactly 1, which shows it is held there and does not run
    // over.
    host.frame(132, IsleMap::FLIGHT_SECONDS / 132);
    EXPECT_FALSE(map->is_travelling());
    EXPECT_EQ(map->travel_progress(), 1.0) << "a landed flight keeps its route on the painting";
    EXPECT_EQ(map->steps_of(1).front(), Step::NEXT);
    EXPECT_EQ(map->isle_veil_strength(1), 0.0);
    EXPECT_TRUE(done_shown());
    EXPECT_TRUE(map->is_processing()) << "the pulse takes over";
    EXPECT_EQ(map->label_of(1)[1], "Here · step 1 of 4");
    EXPECT_EQ(game->level, 1) << "the flight only shows what the game did";

    // Progress tells the two resting states apart: 1 after a landing, 0 when there is no flight to
    // show.
    map->open(game.get());
    EXPECT_EQ(map->travel_progress(), 0.0) << "opening again ends the flight";
}

// No frame is run after open_travel, so the landed state has to be set by that call itself.
// Processing stays off as well, since the pulse that normally follows a landing is also motion.
TEST_F(IsleMapJourney, UnderReducedMotionTheJourneyShowsItsEndAtOnce) {
    travel_from(0);
    map->set_reduced_motion(true);
    map->open_travel(game.get(), 0);
    EXPECT_FALSE(map->is_travelling());
    EXPECT_EQ(map->travel_progress(), 1.0);
    EXPECT_EQ(map->steps_of(1).front(), Step::NEXT);
    EXPECT_TRUE(done_shown());
    EXPECT_FALSE(map->is_processing());
}

TEST_F(IsleMapJourney, ReducingMotionDuringAFlightLandsIt) {
    travel_from(0);
    map->open_travel(game.get(), 0);
    host.frame(10);
    ASSERT_TRUE(map->is_travelling());
    // The checks follow without a frame in between, so the setter must land the flight itself and
    // not leave it to the next update.
    map->set_reduced_motion(true);
    EXPECT_FALSE(map->is_travelling());
    EXPECT_EQ(map->travel_progress(), 1.0);
    EXPECT_TRUE(done_shown());
    EXPECT_FALSE(map->is_processing());
}

TEST_F(IsleMapJourney, ChoosingAWorldOrClosingEndsAFlightWithoutLanding) {
    travel_from(0);
    map->open_travel(game.get(), 0);
    host.frame(10);
    // World 0 is the one already on show, and choosing it still ends the flight. Progress drops to
    // 0 instead of 1, so no route is left on the painting, while isle 1 reads NEXT because the
    // game stands there.
    map->show_world(0);
    EXPECT_FALSE(map->is_travelling());
    EXPECT_EQ(map->travel_progress(), 0.0);
    EXPECT_TRUE(done_shown());
    EXPECT_EQ(map->steps_of(1).front(), Step::NEXT);

    map->open_travel(game.get(), 0);
    map->close();
    EXPECT_FALSE(map->is_travelling());
    EXPECT_EQ(map->travel_progress(), 0.0);
}

TEST_F(IsleMapJourney, NoFlightUnlessTheGameMovedOneIsleOnInTheSameWorld) {
    struct Case {
        const char* what;
        int world, isle, from;
    };
    // A flight needs the game to stand on isle from + 1 of the same world. From 3, the last of
    // world 0's four isles, that would be isle 4, but the game is on isle 0 of world 1. The others
    // give 0 against 1, 1 against 2 and 2 against 1, so none matches.
    for (const Case& c : {Case{"crossing into the next world", 1, 0, 3}, Case{"no isle left", 0, 1, -1},
                          Case{"two isles on", 0, 2, 0}, Case{"standing still", 0, 1, 1}}) {
        SCOPED_TRACE(c.what);
        // A new game each round keeps one case's position from deciding the next.
        game->start_new();
        travel_to(*game, c.world, c.isle);
        map->open_travel(game.get(), c.from);
        EXPECT_TRUE(map->is_open());
        EXPECT_FALSE(map->is_travelling());
        EXPECT_EQ(map->travel_progress(), 0.0);
        EXPECT_TRUE(done_shown());
        EXPECT_EQ(map->showing_world(), c.world);
    }
}

// --- Isle labels ---

TEST_F(IsleMapJourney, EveryIsleIsNamedInCapitalsAndSaysWhereThePlayerStands) {
    map->open(game.get());
    const int size = game->track->size();
    const auto levels = worlds->playable()[0]->playable_levels();
    for (int isle = 0; isle < 4; ++isle) {
        SCOPED_TRACE(isle);
        const auto lines = map->label_of(isle);
        ASSERT_EQ(lines.size(), 2u);
        const std::string name = tr(levels[static_cast<std::size_t>(isle)]->name_key.str());
        EXPECT_NE(lines[0].find(std::to_string(isle + 1)), std::string::npos);
        // The table's own spelling must not turn up in the line. This proves capitals as long as
        // the name has lower-case letters in the table.
        EXPECT_EQ(lines[0].find(name), std::string::npos) << "the name is not in capitals";
        EXPECT_FALSE(map->plate_rect(isle).empty());
    }
    EXPECT_EQ(map->label_of(0)[0], "1 · DRIFTWOOD COVE");
    EXPECT_EQ(map->label_of(0)[1], "Here · step 1 of " + std::to_string(size));
    EXPECT_EQ(map->label_of(1)[1], "Still ahead");
    EXPECT_TRUE(map->label_of(4).empty()) << "past the world's last isle";
    // An index outside the world gives an empty label instead of a failure, at both ends of the
    // range.
    EXPECT_TRUE(map->label_of(-1).empty());

    game->stars = 1000;
    // restore() pays one step and returns false once nothing more can be paid, which ends the
    // loop. The map is not reopened afterwards, so label_of must read the game at the time of the
    // call.
    while (game->restore()) {
    }
    EXPECT_EQ(map->label_of(0)[1], "Ready to sail on");
    game->difficulty = RecordLoader::instance().load<Difficulty>("game/resources/difficulty/hard");
    // With every step paid there is no next one to count, so the number stops at the track's size
    // instead of going one past it.
    EXPECT_EQ(map->label_of(0)[1], "Here · step " + std::to_string(size) + " of " + std::to_string(size))
        << "a paid track still waiting for the difficulty's demands";

    TranslationServer::instance().set_locale("sv");
    // The name must follow the new locale without the map being reopened, and it holds a capital
    // letter outside ASCII.
    EXPECT_EQ(map->label_of(3)[0], "4 · MÅSUDDEN");
}

TEST_F(IsleMapJourney, AFinishedIsleIsTickedAndItsBoxMakesRoomForTheTick) {
    // One world of two isles with a single step each; standing on the second makes the first a
    // finished one.
    ScratchJourney journey({{{1, 1}}});
    // The short name matters: "1 · AI" is narrower than "Restored", so the state line alone sets
    // the width of the box measured below. The table goes into the shared translation server and
    // is taken out again at the end.
    TranslationServer::instance().load_table_text(Name("journey"), "keys,en,sv\nISLE_1_1,Ai,Ai\n", "journey");
    auto short_game = journey.game();
    travel_to(*short_game, 0, 1);
    map->configure(journey.set);
    map->open(short_game.get());
    host.frame();
    ASSERT_EQ(map->label_of(0), (std::vector<std::string>{"1 · AI", "Restored"}));
    const Rect2 art = map->art_rect();
    // Letter sizes as the label should derive them from the drawn width. A painting 1032 wide
    // gives 43.344, so 43 for the name and floor(33.54) = 33 for the state line. Below a width of
    // about 476 the minimum of 20 takes over.
    const int s = static_cast<int>(std::floor(std::max(20.0, art.size.x * 0.042)));
    const double f = std::floor(s * 0.78);
    TextStyle state;
    const ThemeFont font = map->theme().font(Name("Label"), Name("Label"));
    state.family = font.family;
    state.weight = font.weight;
    state.size = f;
    const double text = TextLayout::make("Restored", state)->size().x;
    // The tick adds 0.95 of the state line's size to the width of the text: 31.35 at size 33. The
    // plate then adds 0.9 of the name's size around the box, 38.7 at size 43.
    EXPECT_NEAR(map->label_rect(0).size.x, 0.95 * f + text, 0.01);
    EXPECT_NEAR(map->plate_rect(0).size.x, map->label_rect(0).size.x + 0.9 * s, 0.01);
    TranslationServer::instance().remove_table(Name("journey"));
}

TEST_F(IsleMapJourney, LabelLettersFollowThePaintingsDrawnWidth) {
    map->open(game.get());
    host.frame();
    const Rect2 art = map->art_rect();
    // An ASSERT, because the pixel figures below hold at this width and no other.
    ASSERT_NEAR(art.size.x, 1032, 0.5) << "the shipped painting is drawn across the whole canvas";
    const Rect2 box = map->label_rect(0);
    const Vec2 anchor = art.position + Vec2(game->world_map()->isle(0)->label_at.x * art.size.x,
                                            game->world_map()->isle(0)->label_at.y * art.size.y);
    EXPECT_NEAR(box.top(), anchor.y, 1e-9);
    EXPECT_NEAR(box.bottom(), anchor.y + 90.37, 0.01);
    // The plate starts 0.45 of the name's size above the box: floor(1032 * 0.042) = 43, and 0.45 *
    // 43 = 19.35.
    EXPECT_NEAR(map->plate_rect(0).top(), anchor.y - 19.35, 0.01);
    EXPECT_EQ(map->theme_font(), map->theme().font(Name("Label"), Name("Label")))
        << "both lines are set in one face in the shipped theme";
}

// --- Fitting the painting ---

class PaintingFit : public ::testing::Test {
protected:
    void SetUp() override { set_up_app_services(); }

    // A one-isle world whose painting has this size and sockets at these points.
    Rect2 fit(Vec2i painting, const std::string& steps, const std::string& more = "") {
        journey = std::make_unique<ScratchJourney>(std::vector<ScratchJourney::World>{{{2}, painting}});
        // A width of 0 leaves the path empty, which makes the world an unpainted one.
        const std::string art = painting.x > 0 ? "art/world_1.png" : "";
        journey->write("map_1", R"({"type": "world_map", "art_path": ")" + art + R"(", )" + more + R"("isles": [{"steps": )" +
                                    steps + "}]}");
        // The record was written after the journey was built, so the worlds are loaded again to
        // take it in.
        auto worlds = journey->reload();
        game = MergeGame::in_worlds(worlds->playable(), 5);
        game->start_new();
        map = host.screen->make_child<IsleMap>();
        map->configure(worlds);
        map->open(game.get());
        host.frame();
        return map->art_rect();
    }

    OverlayTree host;
    std::unique_ptr<ScratchJourney> journey;
    std::unique_ptr<MergeGame> game;
    IsleMap* map = nullptr;
};

TEST_F(PaintingFit, ATallerPaintingCoversTheCanvasWhenItsSocketsFit) {
    const Rect2 art = fit({600, 1200}, "[[0.3, 0.3], [0.6, 0.7]]");
    const Rect2 v = map->visible_rect();
    ASSERT_FALSE(v.empty());
    // The larger ratio makes the painting cover the canvas and the smaller would make it fit
    // inside. On a 1032 x 1600 canvas the ratios are 1.72 and 1.33, so the painting is drawn 1032
    // x 2064 and spills 232 over both top and bottom.
    const double fill = std::max(v.size.x / 600, v.size.y / 1200);
    EXPECT_NEAR(art.size.x, 600 * fill, 1e-6);
    EXPECT_NEAR(art.size.y, 1200 * fill, 1e-6);
    EXPECT_LT(art.top(), 0.0);
    EXPECT_NEAR(art.center().y, v.center().y, 1e-6);
    EXPECT_NEAR(art.center().x, v.center().x, 1e-6);
}

TEST_F(PaintingFit, SocketsThatWouldNotFitShrinkThePaintingUntilTheFarthestTouchesTheEdge) {
    const Rect2 art = fit({600, 1200}, "[[0.3, 0.1], [0.6, 0.9]]");
    const Rect2 v = map->visible_rect();
    EXPECT_LT(art.size.x, v.size.x) << "ground shows at the sides";
    // The second socket, at 0.9 of the height, is the one that limits the scale: its whole area,
    // not just its centre, has to stay in view.
    const Rect2 lowest = map->socket_rect(0, 1);
    EXPECT_NEAR(lowest.bottom(), v.bottom(), 1e-6);
    EXPECT_NEAR(art.center().y, v.center().y, 1e-6);
}

TEST_F(PaintingFit, NeverBelowNineTenthsOfTheFittingScale) {
    // Placements are shares of the painting, so the floor binds only where the painting has nearly
    // the canvas's own shape and the widest sockets stand on both its edges.
    fit({600, 1200}, "[[0.5, 0.5]]");
    const Rect2 v = map->visible_rect();
    host.screen->remove_child(map);
    game.reset();
    journey.reset();
    const int w = 1500;
    // Makes the painting 0.2% wider in shape than the canvas, so width decides the fitting scale.
    // For a 1032 x 1600 canvas h is 2321, the ratios are 0.688 and 0.689, and the floor gives a
    // height of 2321 * 0.9 * 0.688, about 1437.
    const int h = static_cast<int>(std::lround(w / (v.size.x / v.size.y * 1.002)));
    const Rect2 art = fit({w, h}, "[[0.3, 0.0], [0.6, 1.0]]", R"("socket_radius": 0.06, )");
    // The height was worked out from the first map's area, so the result means nothing unless the
    // second map has the same one.
    ASSERT_EQ(map->visible_rect(), v);
    const double contain = std::min(v.size.x / w, v.size.y / h);
    EXPECT_NEAR(art.size.y, h * 0.9 * contain, 1e-6);
}

TEST_F(PaintingFit, SocketAreasAndTheFadeMakeRoomForEachOther) {
    fit({600, 1200}, "[[0.3, 0.0], [0.6, 0.5]]");
    EXPECT_GE(map->fade_depth(), 0.0);
    EXPECT_EQ(map->fade_depth(), 0.0) << "a socket at the painting's edge leaves no room for a fade";
    // The world has one isle with two steps, so step 2 and isle 1 are the first indices past the
    // end; both give an empty rectangle.
    EXPECT_TRUE(map->socket_rect(0, 2).empty());
    EXPECT_TRUE(map->socket_rect(1, 0).empty());
    const Rect2 r = map->socket_rect(0, 1);
    EXPECT_NEAR(r.size.y / r.size.x, 1.3, 1e-9) << "the area holds the tick hung under a built socket";
}

TEST_F(PaintingFit, AnUnpaintedWorldDrawsOverTheWholeCanvasAndStillPlacesItsSockets) {
    // Without a painting there is no shape to keep, so the shares are taken of the whole canvas.
    const Rect2 art = fit({0, 0}, "[[0.3, 0.3], [0.6, 0.5]]");
    EXPECT_EQ(art, map->visible_rect());
    EXPECT_FALSE(map->socket_rect(0, 0).empty());
    EXPECT_TRUE(find_named<Label>(map, "Unpainted")->is_visible());
}
}  // namespace
