// A whole isle played with the mouse, as a player would: Play, the tour skipped, generators
// tapped, items merged and sold, orders delivered, steps paid, travel on; then quit from the pause
// card and start the app again on the same folder to find the game where it was left.
#include "tests/screen/screen_player.h"

#include <algorithm>

#include "addons/keelwork/modules/ui/kw_guided_gesture_overlay.h"
#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_chain.h"
#include "game/scripts/merge_order.h"
#include "game/scripts/ui/isle_map.h"
#include "platform/input/app_runner.h"

namespace {

using ScreenJourney = ScreenPlayer;

TEST_F(ScreenJourney, AWholeIslePlayedWithTheMouseAndFoundAgainAfterARestart) {
    boot();
    play();
    step(2);
    ASSERT_TRUE(app->tap("GameHost/Main/TutorialLayer/Tutorial/Instruction/Content/Skip"));
    step();
    const Name first_isle = game().level_name_key();
    int moves = 0, waits = 0;
    while (game().level == 0 && moves < 900) {
        if (play_a_move()) ++moves;
        else {
            ++waits;
            wait_a_while();
        }
    }
    ASSERT_EQ(game().level, 1) << "the isle was not finished in " << moves << " moves and " << waits << " waits";
    EXPECT_NE(game().level_name_key(), first_isle);
    EXPECT_TRUE(part<IsleMap>("Overlay/IsleMap")->is_open());
    app->back();
    step();
    EXPECT_FALSE(part<IsleMap>("Overlay/IsleMap")->is_open());
    // Play on the new isle a little, then leave from the pause card.
    for (int i = 0; i < 6; ++i)
        if (!play_a_move()) wait_a_while();
    app->back();
    step();
    ASSERT_TRUE(shell()->is_interrupted());
    ASSERT_TRUE(app->tap("UI/PauseOverlay/QuitButton"));
    step();
    EXPECT_FALSE(part("Game")->is_visible_in_tree());
    const Value left = game().to_save();
    const std::string coins = shown("Game/Safe/Layout/Hud/Row/Coins/Value");
    app.reset();

    boot();
    play();
    EXPECT_EQ(game().to_save()["board"], left["board"]);
    EXPECT_EQ(game().to_save()["orders"], left["orders"]);
    EXPECT_EQ(game().level, 1);
    EXPECT_EQ(shown("Game/Safe/Layout/Hud/Row/Coins/Value"), coins);
    EXPECT_FALSE(screen()->tutorial_overlay()->is_open()) << "the skipped tour stays ended";
}

}  // namespace
