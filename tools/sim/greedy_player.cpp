/*
 * Chooses one action per call from a fixed ladder: finish or advance, restore, deliver, merge,
 * tap, wait, and stuck when nothing applies. The game is read through a const reference, so
 * carrying the action out is left to the caller. Each choice that gets past the finished-level
 * test first rebuilds the demand list and the flag saying whether orders still matter. The helpers
 * that rate items and chains read that list, so they mean nothing until it has been rebuilt for
 * the current game. Selling is no rung of its own: it is the fallback when a restore or a tap
 * needs a free cell.
 */
#include "tools/sim/greedy_player.h"

#include <algorithm>
#include <limits>

namespace {
using Kind = GreedyPlayer::Action::Kind;

GreedyPlayer::Action act(Kind kind) {
    GreedyPlayer::Action a;
    a.kind = kind;
    return a;
}
}  // namespace

void GreedyPlayer::_collect_demands(const MergeGame& game) {
    _demands.clear();
    // Once the track is paid, orders only help while top orders are still owed.
    _orders_matter = !game.track_complete();
    // An unmet top-order requirement switches orders back on even though the track is already
    // paid.
    for (Name n : game.unmet_requirements())
        if (n == MergeGame::REQUIRES_TOP_ORDERS) _orders_matter = true;
    // With orders switched off this loop adds nothing, so no item is reserved and later steps may
    // merge or sell what an open order asks for.
    for (int slot = 0; slot < OrderBook::SLOTS && _orders_matter; ++slot) {
        const MergeOrder* order = game.orders.order_at(slot);
        if (!order) continue;
        for (const auto& w : order->wants) _demands.push_back({w.chain, w.level, w.needed(), true});
    }
    const bool collect = game.difficulty && game.difficulty->requires_full_collection;
    if (collect && game.catalogue) {
        // Only chains whose top rung has not been seen yet are added. Their demands pull merges
        // and taps upward, but with from_order false they reserve nothing.
        for (const auto& chain : game.catalogue->chains())
            if (chain && game.highest_seen(chain->id) < chain->top_level())
                _demands.push_back({chain->id, chain->top_level(), 1, false});
    }
}

// Sums over all orders: if one needs 1 of a rung and another needs 2, the result is 3. Delivery
// and merging compete for the same items, and this count keeps them apart.
int GreedyPlayer::_reserved(Name chain, int level) const {
    int n = 0;
    for (const Demand& d : _demands)
        if (d.from_order && d.chain == chain && d.level == level) n += d.count;
    return n;
}

// The comparison is strict, so an item at the demanded rung itself is not "wanted above".
// Collection demands count here as well as orders.
bool GreedyPlayer::_wanted_above(Name chain, int level) const {
    for (const Demand& d : _demands)
        if (d.chain == chain && d.level > level) return true;
    return false;
}

bool GreedyPlayer::_is_junk(const BoardItem& item) const {
    return !item.is_generator && _reserved(item.chain_id, item.level) == 0 && !_wanted_above(item.chain_id, item.level);
}

// Whether the board lacks, in rung-0 units, what the demands on this chain ask for.
bool GreedyPlayer::_chain_needs_production(const MergeGame& game, Name chain, bool orders_only) const {
    // An item of level n weighs 2^n. If an order needs 2 of level 3 and the board holds one, need
    // is 8; three level 1 items give have = 6, and since 6 < 8 the chain must produce more.
    double need = 0;
    int top_wanted = -1;
    for (const Demand& d : _demands) {
        if (d.chain != chain || (orders_only && !d.from_order)) continue;
        const int have_exact = game.board.count_items(chain, d.level);
        const int missing = std::max(0, d.count - have_exact);
        need += missing * static_cast<double>(1LL << std::clamp(d.level, 0, 40));
        top_wanted = std::max(top_wanted, d.level);
    }
    // Also covers a chain without any matching demand, where top_wanted is still -1.
    if (need <= 0) return false;
    double have = 0;
    for (int i = 0; i < game.board.capacity(); ++i) {
        // Items at or above top_wanted are left out: they cannot climb toward a lower rung, and
        // exact matches have already reduced need.
        const BoardItem* item = game.board.item_at(game.board.cell_of(i));
        if (!item || item->is_generator || item->chain_id != chain || item->level >= top_wanted) continue;
        // Items an order wants as they are do not count toward higher rungs.
        have += static_cast<double>(1LL << std::clamp(item->level, 0, 40));
    }
    // With one level 1 and one level 3 ordered and a single level 1 on the board, need is 8 and
    // have is 2 - 2 = 0. The min keeps the deduction to items actually present.
    for (const Demand& d : _demands)
        if (d.from_order && d.chain == chain && d.level < top_wanted)
            have -= std::min(d.count, game.board.count_items(chain, d.level)) * static_cast<double>(1LL << d.level);
    return have < need;
}

Cell GreedyPlayer::_source_of(const MergeGame& game, Name chain) const {
    for (int i = 0; i < game.board.capacity(); ++i) {
        const Cell c = game.board.cell_of(i);
        const BoardItem* item = game.board.item_at(c);
        if (item && item->is_generator && item->chain_id == chain) return c;
    }
    return NO_CELL;
}

// Junk first, then what no order wants as it is, then anything plain; the cheapest of each.
Cell GreedyPlayer::_cheapest_sale(const MergeGame& game) const {
    // The added millions form bands, which holds while rung values stay below a million. Junk
    // worth 40 scores 40, an item useful for merging worth 5 scores 1,000,005 and a reserved one
    // worth 3 scores 2,000,003, so the junk goes first. A board with nothing but sources yields
    // NO_CELL, which choose tests through from.x.
    Cell best = NO_CELL;
    long long best_score = std::numeric_limits<long long>::max();
    for (int i = 0; i < game.board.capacity(); ++i) {
        const Cell c = game.board.cell_of(i);
        const BoardItem* item = game.board.item_at(c);
        if (!item || item->is_generator) continue;
        const MergeItem* rung = game.catalogue ? game.catalogue->item(item->chain_id, item->level) : nullptr;
        long long score = rung ? rung->value : 1;
        if (!_is_junk(*item)) score += _reserved(item->chain_id, item->level) > 0 ? 2'000'000 : 1'000'000;
        if (score < best_score) {
            best_score = score;
            best = c;
        }
    }
    return best;
}

GreedyPlayer::Action GreedyPlayer::choose(const MergeGame& game, double now, int isles_left) {
    if (game.is_level_complete()) {
        if (isles_left <= 1 || !game.has_next_level()) return act(Kind::FINISHED);
        return act(Kind::ADVANCE);
    }
    _collect_demands(game);
    const MergeBoard& board = game.board;

    // Restore as soon as the stars allow, making room for an opened source first.
    if (const RestorationStep* step = game.track ? game.track->step(game.completed_steps()) : nullptr) {
        if (game.stars >= step->stars) {
            // A step that unlocks a chain puts its source on the board and so needs a free cell;
            // other steps can be restored on a full board.
            if (step->unlocks_chain.empty() || !board.is_full()) return act(Kind::RESTORE);
            Action sell = act(Kind::SELL);
            sell.from = _cheapest_sale(game);
            if (sell.from.x >= 0) return sell;
        }
    }

    // Hand in what can be handed in, top orders first.
    int best_slot = -1;
    // Starting below zero lets an order worth no stars still be chosen. On equal scores the lower
    // slot wins.
    int64_t best_stars = -1;
    for (int slot = 0; slot < OrderBook::SLOTS && _orders_matter; ++slot) {
        const MergeOrder* order = game.orders.order_at(slot);
        if (!order || !order->is_fillable(board)) continue;
        int64_t score = order->stars;
        if (game.difficulty && game.difficulty->top_orders_required > 0 && game.catalogue) {
            for (const auto& w : order->wants) {
                const MergeChain* chain = game.catalogue->chain(w.chain);
                // Each want that counts as top adds 100, so an order of 3 stars with one top want
                // scores 103 and goes before a plain one of 5 stars.
                if (chain && game.difficulty->counts_as_top(w.level, chain->size())) score += 100;
            }
        }
        if (score > best_stars) {
            best_stars = score;
            best_slot = slot;
        }
    }
    if (best_slot >= 0) {
        Action a = act(Kind::DELIVER);
        a.slot = best_slot;
        return a;
    }

    // Merge a pair that climbs toward something wanted, never one an order wants as it is.
    for (int level = 0; level < 64; ++level) {
        bool any = false;
        for (int i = 0; i < board.capacity(); ++i) {
            const BoardItem* a = board.item_at(board.cell_of(i));
            if (!a || a->is_generator || a->level != level) continue;
            any = true;
            if (!_wanted_above(a->chain_id, level)) continue;
            // Two items must remain after reservations: 3 on the board with 1 reserved may merge,
            // 2 with 1 reserved may not.
            if (board.count_items(a->chain_id, level) - _reserved(a->chain_id, level) < 2) continue;
            for (int j = i + 1; j < board.capacity(); ++j) {
                if (board.can_merge(board.cell_of(i), board.cell_of(j), game.catalogue.get())) {
                    Action m = act(Kind::DROP);
                    m.from = board.cell_of(i);
                    m.to = board.cell_of(j);
                    return m;
                }
            }
        }
        // A gap among the low levels does not end the scan, since higher items may lie above it;
        // from level 7 on, the first level without a plain item does.
        if (!any && level > 6) break;
    }

    // Tap the source of a chain that is short, orders before the collection.
    double soonest = std::numeric_limits<double>::infinity();
    for (bool orders_only : {true, false}) {
        for (const Demand& d : _demands) {
            if (orders_only && !d.from_order) continue;
            if (!_chain_needs_production(game, d.chain, orders_only)) continue;
            const Cell source = _source_of(game, d.chain);
            const BoardItem* g = board.item_at(source);
            const MergeChain* chain = game.catalogue ? game.catalogue->chain(d.chain) : nullptr;
            const GeneratorProfile* profile = MergeBoard::generator_profile_for(chain);
            // Without a source or a profile the demand is passed over and adds nothing to the
            // waiting time.
            if (!g || !profile) continue;
            const bool energy_ok = game.energy.can_spend(profile->energy_cost);
            // A spent source whose time has come recovers on the tap itself.
            const bool ready = g->is_ready(now) || (g->charges_left <= 0 && g->recharge_at <= now);
            if (ready && energy_ok) {
                // The tapped item needs a free cell, so a sale comes first and the tap follows in
                // a later call.
                if (board.is_full()) {
                    Action sell = act(Kind::SELL);
                    sell.from = _cheapest_sale(game);
                    if (sell.from.x >= 0) return sell;
                    continue;
                }
                Action t = act(Kind::TAP);
                t.from = source;
                return t;
            }
            double at = now;
            // Both obstacles must clear, hence the later time: at now = 10, a recharge at 50 and
            // energy at 30 give 50. Across demands the earliest such time is kept.
            if (!ready) at = std::max(at, g->recharge_at);
            if (!energy_ok) at = std::max(at, now + game.energy.seconds_to_next(now));
            soonest = std::min(soonest, at);
        }
    }
    if (soonest < std::numeric_limits<double>::infinity()) {
        Action w = act(Kind::WAIT);
        // The small step keeps the wait strictly ahead of now, so time moves on even when the
        // computed moment is not later.
        w.until = std::max(soonest, now + 0.001);
        return w;
    }
    return act(Kind::STUCK);
}
