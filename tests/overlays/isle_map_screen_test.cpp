// The isle map in the running app, rendered headless at 1080 x 1920 and held to goldens.
#include <gtest/gtest.h>

#include "game/scripts/ui/isle_map.h"
#include "platform/render/image.h"
#include "platform/ui/button.h"
#include "platform/ui/panel.h"
#include "tests/overlays/overlay_screen_host.h"
#include "tests/support/golden.h"

namespace {
// Mounts the map in the booted app, puts the game into a state, opens the map and compares the
// screen with a stored picture. Still pictures are taken under reduced motion, so that the pulse
// cannot make them depend on the moment of the shot; the flight is instead stopped after a set
// number of steps.
class IsleMapScreen : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(shell.app.booted());
        map = shell.host->mount<IsleMap>();
        game = shell.host->game.get();
        shell.app.step();
    }
    void TearDown() override { TranslationServer::instance().set_locale("en"); }

    // The canvas point of a share of the painting.
    Vec2 on_screen(Vec2 share) const {
        const Rect2 art = map->art_rect();
        const Vec2 canvas = find_named(map, "Canvas")->global_rect().position;
        return canvas + art.position + Vec2(share.x * art.size.x, share.y * art.size.y);
    }
    Color pixel_at(const Image& shot, Vec2 p) const {
        return shot.color_at(static_cast<int>(p.x), static_cast<int>(p.y));
    }
    // Each payment is asserted, since a refused one would leave fewer built sockets than the
    // golden shows. Stars left over stay with the game.
    void pay(int steps) {
        game->stars += 100;
        for (int i = 0; i < steps; ++i) ASSERT_TRUE(game->restore());
    }
    void expect_golden(const char* name) {
        auto shot = shell.app.screenshot();
        ASSERT_TRUE(shot);
        EXPECT_TRUE(matches_golden(*shot, std::string("tests/overlays/goldens/") + name + ".png"));
    }

    OverlayApp shell;
    IsleMap* map = nullptr;
    MergeGame* game = nullptr;
};

TEST_F(IsleMapScreen, FirstWorldWithBuiltNextAndAheadSockets) {
    // Isle 1 with two steps paid puts a finished isle behind the player and untouched ones ahead,
    // so one picture holds all three kinds of socket.
    travel_to(*game, 0, 1);
    pay(2);
    map->set_reduced_motion(true);
    map->open(game);
    shell.app.step(2);
    expect_golden("map_world1_built_next_ahead");

    // An isle ahead lies under its veil: darker than its painting; the isle behind is not.
    auto shot = shell.app.screenshot();
    const auto* painting = dynamic_cast<const Image*>(map->painting().data());
    ASSERT_TRUE(painting);
    // Compares one spot on the source painting with the same spot on the screen; a positive result
    // means the screen is darker. Painted 0.6 against 0.5 shown gives 0.1, enough for the 0.05
    // asked of a veiled isle. The offset from the veil's centre keeps the sample clear of sockets
    // and labels.
    auto darkening = [&](int isle, Vec2 off_the_marks) {
        const Vec2 share = game->world_map()->isle(isle)->veil_center + off_the_marks;
        const Color painted = painting->color_at(static_cast<int>(share.x * painting->width()),
                                                 static_cast<int>(share.y * painting->height()));
        return painted.luminance() - pixel_at(*shot, on_screen(share)).luminance();
    };
    EXPECT_GT(darkening(3, {-0.02, -0.06}), 0.05);
    // Scaling alone can shift a colour a little, so the uncovered isle is allowed a small
    // difference either way.
    EXPECT_LT(std::abs(darkening(0, {0.0, 0.075})), 0.03);
}

TEST_F(IsleMapScreen, SecondWorldAheadIsLockedAndSaysWhichWorldOpensIt) {
    map->set_reduced_motion(true);
    map->open(game);
    map->show_world(1);
    shell.app.step(2);
    EXPECT_TRUE(find_named<Panel>(map, "Locked")->is_visible_in_tree());
    expect_golden("map_world2_locked");
}

TEST_F(IsleMapScreen, SecondWorldWhereThePlayerStandsInSwedish) {
    travel_to(*game, 1, 2);
    pay(3);
    TranslationServer::instance().set_locale("sv");
    map->set_reduced_motion(true);
    map->open(game);
    shell.app.step(2);
    expect_golden("map_world2_here_sv");
}

TEST_F(IsleMapScreen, TravelFlightMidWay) {
    travel_to(*game, 0, 1);
    pay(1);
    game->unlocked_for_testing = true;
    ASSERT_TRUE(game->advance_level());
    game->unlocked_for_testing = false;
    map->open_travel(game, 1);
    shell.app.step();
    ASSERT_TRUE(map->is_travelling());
    // Taken while Done is hidden and compared again after landing: the layout must keep the
    // button's room during the flight, or the painting would jump.
    const Rect2 art = map->art_rect();
    EXPECT_FALSE(find_named<Button>(map, "Done")->is_visible_in_tree()) << "the flight shows no control";
    // Sixty steps make a second. The cast drops any fraction and one step has already run, so
    // progress is checked within a band around one half.
    shell.app.step(static_cast<int>(IsleMap::FLIGHT_SECONDS * 60 / 2));
    EXPECT_GT(map->travel_progress(), 0.4);
    EXPECT_LT(map->travel_progress(), 0.6);
    expect_golden("map_travel_flight");
    shell.app.step(static_cast<int>(IsleMap::FLIGHT_SECONDS * 60));
    EXPECT_FALSE(map->is_travelling());
    EXPECT_TRUE(find_named<Button>(map, "Done")->is_visible_in_tree());
    EXPECT_EQ(map->art_rect(), art) << "the painting moved when Done came back";
}
TEST_F(IsleMapScreen, PlacementsFarOffThePaintingAreHeldToIt) {
    // Points far outside the painting are drawn on its edge, and nothing on the way to the screen
    // overflows.
    ScratchJourney journey({ScratchJourney::World{{3}}});
    // 1e308 is close to the largest double, so multiplying it by a painting's size in pixels gives
    // infinity, and 1e10 does not fit a 32-bit integer. The shares therefore have to be limited
    // before they are scaled or turned into pixels.
    journey.write("map_1", R"({"type": "world_map", "art_path": "art/world_1.png", "isles": [
        {"label_at": [1e10, -1e308], "veil_center": [-1e308, 1e10], "veil_radius": [1e10, 1e10],
         "steps": [[1e10, 0.5], [-1e308, 1e308], [0.5, -1e10]]}]})");
    auto worlds = journey.reload();
    auto g = MergeGame::in_worlds(worlds->playable(), 3);
    g->start_new();

    auto* scratch = shell.host->make_child<IsleMap>();
    scratch->configure(worlds);
    scratch->set_reduced_motion(true);
    scratch->open(g.get());
    shell.app.step(2);
    const Rect2 art = scratch->art_rect();
    const Rect2 socket = scratch->socket_rect(0, 0);
    // The first step's x of 1e10 is held to 1, the right edge, with one pixel of tolerance.
    EXPECT_NEAR(socket.center().x, art.right(), 1) << "the socket stands on the painting's right edge";
    EXPECT_TRUE(shell.app.screenshot());
}

}  // namespace
