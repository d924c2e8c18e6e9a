#pragma once
// A scripted player for screen tests: every move goes through the screen with synthetic input,
// chosen the way a careful player would (pay a step, hand in an order, merge toward the orders,
// sell what no order wants, tap a source).
#include "game/scripts/merge_order.h"
#include "platform/input/app_runner.h"
#include "tests/screen/screen_fixture.h"

class ScreenPlayer : public ScreenFixture {
public:
    // One move; false when nothing can be done before the clock moves on.
    bool play_a_move() {
        MergeGame& g = game();
        Button* restore = restore_button();
        if (restore->is_visible_in_tree() && restore->is_enabled()) {
            app->tap(centre_of(restore));
            step();
            return true;
        }
        for (int slot = 0; slot < 3; ++slot) {
            Button* deliver = screen()->order_card(slot)->deliver_button();
            if (deliver && deliver->is_visible_in_tree() && deliver->is_enabled()) {
                app->tap(centre_of(deliver));
                step();
                return true;
            }
        }
        Cell from = NO_CELL, to = NO_CELL;
        int lowest = 1 << 20;
        for (int i = 0; i < g.board.capacity(); ++i) {
            const Cell a = g.board.cell_of(i);
            const BoardItem* item = g.board.item_at(a);
            if (!item || item->is_generator || item->level >= lowest || !wanted(item->chain_id, item->level, false))
                continue;
            for (int j = i + 1; j < g.board.capacity(); ++j) {
                if (!g.board.can_merge(a, g.board.cell_of(j), g.catalogue.get())) continue;
                from = a;
                to = g.board.cell_of(j);
                lowest = item->level;
                break;
            }
        }
        if (from != NO_CELL) {
            drag_cells(from, to);
            return true;
        }
        if (g.board.free_squares() < 3) {
            for (int i = 0; i < g.board.capacity(); ++i) {
                const Cell c = g.board.cell_of(i);
                const BoardItem* item = g.board.item_at(c);
                if (item && !item->is_generator && !wanted(item->chain_id, item->level, true)) {
                    drag(at(c), centre_of(status()->sell_zone()));
                    return true;
                }
            }
        }
        if (g.energy.current() > 0 && g.board.free_squares() > 0) {
            for (int i = 0; i < g.board.capacity(); ++i) {
                const Cell c = g.board.cell_of(i);
                const BoardItem* item = g.board.item_at(c);
                if (item && item->is_generator && item->is_ready(g.now()) && wanted(item->chain_id, 0, true)) {
                    tap_cell(c);
                    return true;
                }
            }
        }
        return false;
    }
    // Whether an order wants this chain above `level` (or at it, with `or_at`).
    bool wanted(Name chain, int level, bool or_at) const {
        for (int slot = 0; slot < 3; ++slot)
            if (const MergeOrder* o = game().orders.order_at(slot))
                for (const auto& w : o->wants)
                    if (w.chain == chain && (w.level > level || (or_at && w.level == level))) return true;
        return false;
    }
    // The player puts the phone down for a few minutes: energy and charges come back.
    void wait_a_while() {
        app->session().runner().clock()->advance(180);
        step(2);
    }
};
