#pragma once
// The isle's three order slots, drawn at random from the open chains.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "game/scripts/merge_board.h"
#include "game/scripts/merge_order.h"
#include "platform/core/name.h"
#include "platform/core/random.h"
#include "platform/core/value.h"

class MergeCatalogue;

class OrderBook {
public:
    static constexpr int SLOTS = 3;
    static constexpr int REACH_BASE = 2;
    // Draw odds of a second item for a rung-1 order.
    static constexpr double PAIR_CHANCE = 0.4;

    explicit OrderBook(std::shared_ptr<const MergeCatalogue> catalogue = nullptr, uint64_t seed_value = 0);

    // Draws an order for every empty slot; answers how many were drawn.
    int refill(const std::vector<Name>& unlocked, int reach);
    MergeOrder* order_at(int slot) const;
    std::shared_ptr<MergeOrder> shared_order_at(int slot) const;
    bool set_order(int slot, std::shared_ptr<MergeOrder> order);
    // The delivered order, its items taken from the board; none and nothing changed otherwise.
    std::shared_ptr<MergeOrder> deliver(int slot, MergeBoard& board);

    Value to_save() const;
    // Keeps only orders the catalogue can show and that ask for at most `max_items` items.
    void from_save(const Value& data, int max_items = MergeBoard::DEFAULT_COLUMNS * MergeBoard::DEFAULT_ROWS);

    const std::shared_ptr<const MergeCatalogue>& catalogue() const { return _catalogue; }

private:
    std::shared_ptr<MergeOrder> _draw(const std::vector<Name>& unlocked, int reach);
    bool _can_show(const MergeOrder& order) const;

    std::array<std::shared_ptr<MergeOrder>, SLOTS> _orders;
    std::shared_ptr<const MergeCatalogue> _catalogue;
    Rng _random;
};
