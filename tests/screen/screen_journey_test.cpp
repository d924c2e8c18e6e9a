// A whole isle played with the mouse, as a player would: Play, the tour skipped, generators
// tapped, items merged and sold, orders delivered, steps paid, travel on; then quit from the pause
// card and start the app again on the same folder to find the game where it was left.
#include "tests/screen/screen_fixture.h"

#include <algorithm>

#include "addons/keelwork/modules/ui/kw_guided_gesture_overlay.h"
#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_chain.h"
#include "game/scripts/merge_order.h"
#include "game/scripts/ui/isle_map.h"
#include "platform/input/app_runner.h"

namespace {

class ScreenJourney : public ScreenFixture {
public:
    // Plays one move the way a careful player would; false when nothing can be done now.
    bool play_a_move() {
        MergeGame& g = game();
        // Pay a step, or travel, when the row offers it.
        if (restore_button()->is_visible_in_tree() && restore_button()->is_enabled()) {
            app->tap(centre_of(restore_button()));
            step();
            return true;
        }
        // Hand in an order the board can fill.
        for (int slot = 0; slot < 3; ++slot) {
            Button* deliver = screen()->order_card(slot)->deliver_button();
            if (deliver && deliver->is_enabled()) {
                app->tap(centre_of(deliver));
                step();
                return true;
            }
        }
        // Merge toward what the orders want: the lowest pair first.
        Cell best_from = NO_CELL, best_to = NO_CELL;
        int best_level = 1 << 20;
        for (int i = 0; i < g.board.capacity(); ++i) {
            for (int j = i + 1; j < g.board.capacity(); ++j) {
                const Cell a = g.board.cell_of(i), b = g.board.cell_of(j);
                const BoardItem* item = g.board.item_at(a);
                if (!item || item->is_generator || !g.board.can_merge(a, b, g.catalogue.get())) continue;
                if (wanted_above(item->chain_id, item->level) && item->level < best_level) {
                    best_level = item->level;
                    best_from = a;
                    best_to = b;
                }
            }
        }
        if (best_from != NO_CELL) {
            drag(at(best_from), at(best_to));
            return true;
        }
        // Room: sell what no order can use.
        if (g.board.free_squares() < 3) {
            for (int i = 0; i < g.board.capacity(); ++i) {
                const Cell c = g.board.cell_of(i);
                const BoardItem* item = g.board.item_at(c);
                if (item && !item->is_generator && !wanted_at_or_above(item->chain_id, item->level)) {
                    drag(at(c), centre_of(status()->sell_zone()));
                    return true;
                }
            }
        }
        // Make something new with a chain the orders ask for.
        if (g.energy.current() > 0 && g.board.free_squares() > 0) {
            for (int i = 0; i < g.board.capacity(); ++i) {
                const Cell c = g.board.cell_of(i);
                const BoardItem* item = g.board.item_at(c);
                if (item && item->is_generator && item->is_ready(g.now()) && wanted_at_or_above(item->chain_id, 0)) {
                    tap_cell(c);
                    return true;
                }
            }
        }
        return false;
    }
    bool wanted_above(Name chain, int level) const { return wanted(chain, [level](int want) { return want > level; }); }
    bool wanted_at_or_above(Name chain, int level) const {
        return wanted(chain, [level](int want) { return want >= level; });
    }
    template <class F>
    bool wanted(Name chain, F&& fits) const {
        for (int slot = 0; slot < 3; ++slot)
            if (const MergeOrder* o = game().orders.order_at(slot))
                for (const auto& w : o->wants)
                    if (w.chain == chain && fits(w.level)) return true;
        return false;
    }
    // The player waits: energy and charges come back with the clock.
    void wait_a_while() {
        app->session().runner().clock()->advance(180);
        step(2);
    }
};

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
