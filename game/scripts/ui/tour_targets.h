#pragma once
// Where the guided tour points on the board: the source to tap, the pair to merge, the order to
// deliver. Read from the game alone, the same for the live tour and a replay except where a rule
// says otherwise.
#include <vector>

#include "game/scripts/cell.h"
#include "platform/core/name.h"

class MergeBoard;
class MergeCatalogue;
class OrderBook;

class TourTargets {
public:
    // The first of the isle's starting chains; none without a catalogue or a starting chain.
    static Name starter_chain(const MergeCatalogue* catalogue);
    // In board order: the first generator of the starter chain, else the first of any chain,
    // else NO_CELL.
    static Cell find_source(const MergeBoard& board, Name starter);
    // Two plain items of one chain and rung, (earlier cell, later cell): the first pair of the
    // preferred chain at once (or simply the first with none preferred), else the first pair
    // found of another chain; empty without a pair. `bottom_only` looks at rung 0 alone.
    static std::vector<Cell> find_merge_pair(const MergeBoard& board, Name preferred, bool bottom_only);
    // The first two plain items whatever they are; with fewer, a replay shows (1, 0) and (2, 0)
    // and the live tour has none.
    static std::vector<Cell> fallback_pair(const MergeBoard& board, bool replay);
    // The live tour delivers slot 0 (the starter order); a replay the first slot the board can
    // fill now, else 0.
    static int find_order_slot(const OrderBook& orders, const MergeBoard& board, bool replay);
};
