#pragma once
// A greedy player: reads the model and picks the next action a sensible player would take.
#include <vector>

#include "game/scripts/merge_game.h"

class GreedyPlayer {
public:
    struct Action {
        enum class Kind { ADVANCE, RESTORE, DELIVER, DROP, TAP, SELL, WAIT, FINISHED, STUCK };
        Kind kind = Kind::STUCK;
        Cell from = NO_CELL;
        Cell to = NO_CELL;
        int slot = -1;
        double until = 0;  // WAIT: the moment something becomes possible
    };

    // `isles_left` counts the isles still to finish; on the last one the player stops once it is done.
    Action choose(const MergeGame& game, double now, int isles_left);

private:
    // What is wanted of one chain and rung, from orders or, under a full-collection demand, the top.
    struct Demand {
        Name chain;
        int level;
        int count;
        bool from_order;
    };

    void _collect_demands(const MergeGame& game);
    int _reserved(Name chain, int level) const;
    bool _wanted_above(Name chain, int level) const;
    bool _is_junk(const BoardItem& item) const;
    bool _chain_needs_production(const MergeGame& game, Name chain, bool orders_only) const;
    Cell _cheapest_sale(const MergeGame& game) const;
    Cell _source_of(const MergeGame& game, Name chain) const;

    std::vector<Demand> _demands;
    bool _orders_matter = true;
};
