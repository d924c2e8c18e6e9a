/*
 * Answers where the tour should point without keeping state between calls. The board searches walk
 * the cells in index order, so the earliest match wins and the same board gives the same answer.
 * An empty chain name means no preference, so the empty result of starter_chain() can be passed on
 * to find_source() or find_merge_pair() as it is.
 */
#include "game/scripts/ui/tour_targets.h"

#include "game/scripts/board_item.h"
#include "game/scripts/merge_board.h"
#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_order.h"
#include "game/scripts/order_book.h"

Name TourTargets::starter_chain(const MergeCatalogue* catalogue) {
    if (!catalogue || catalogue->starting_chains().empty()) return {};
    return catalogue->starting_chains().front();
}

Cell TourTargets::find_source(const MergeBoard& board, Name starter) {
    Cell any = NO_CELL;
    for (int i = 0; i < board.capacity(); ++i) {
        const Cell cell = board.cell_of(i);
        const BoardItem* item = board.item_at(cell);
        if (!item || !item->is_generator) continue;
        if (!starter.empty() && item->chain_id == starter) return cell;
        // Remembered only as a fallback: the scan goes on, since a generator of the starter chain
        // may still follow.
        if (any == NO_CELL) any = cell;
    }
    return any;
}

std::vector<Cell> TourTargets::find_merge_pair(const MergeBoard& board, Name preferred, bool bottom_only) {
    struct Met {
        Name chain;
        int level;
        Cell cell;
    };
    std::vector<Met> met;
    std::vector<Cell> other;
    for (int i = 0; i < board.capacity(); ++i) {
        const Cell cell = board.cell_of(i);
        const BoardItem* item = board.item_at(cell);
        if (!item || item->is_generator || (bottom_only && item->level > 0)) continue;
        // Points into met, which grows only when no match was found, so the pointer is never used
        // after a push_back moves the entries.
        const Met* first = nullptr;
        for (const Met& m : met)
            if (m.chain == item->chain_id && m.level == item->level) {
                first = &m;
                break;
            }
        if (!first) {
            met.push_back({item->chain_id, item->level, cell});
            continue;
        }
        if (preferred.empty() || item->chain_id == preferred) return {first->cell, cell};
        // Kept while the search goes on for the preferred chain. With A0, B0, B0, A0 in cells 0 to
        // 3 and A preferred, cells 1 and 2 wait here, then cells 0 and 3 are returned.
        if (other.empty()) other = {first->cell, cell};
    }
    return other;
}

std::vector<Cell> TourTargets::fallback_pair(const MergeBoard& board, bool replay) {
    std::vector<Cell> out;
    for (int i = 0; i < board.capacity() && out.size() < 2; ++i) {
        const Cell cell = board.cell_of(i);
        const BoardItem* item = board.item_at(cell);
        if (item && !item->is_generator) out.push_back(cell);
    }
    // A lone plain item is not enough: out is dropped and the fixed replay cells or nothing is
    // returned.
    if (out.size() == 2) return out;
    if (replay) return {Cell{1, 0}, Cell{2, 0}};
    return {};
}

int TourTargets::find_order_slot(const OrderBook& orders, const MergeBoard& board, bool replay) {
    if (!replay) return 0;
    // An empty slot gives a null order and is passed over.
    for (int slot = 0; slot < OrderBook::SLOTS; ++slot)
        if (const MergeOrder* order = orders.order_at(slot); order && order->is_fillable(board)) return slot;
    return 0;
}
