/*
 * Keeps the order slots filled: refill draws an order for each empty slot, deliver empties a slot
 * once the board has paid, and the next refill draws again. Saving writes the slots by position,
 * and loading drops orders that the catalogue or the board's size rules out.
 */
#include "game/scripts/order_book.h"

#include <algorithm>

#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_values.h"

OrderBook::OrderBook(std::shared_ptr<const MergeCatalogue> catalogue, uint64_t seed_value)
    : _catalogue(std::move(catalogue)), _random(seed_value) {}

int OrderBook::refill(const std::vector<Name>& unlocked, int reach) {
    int drawn = 0;
    for (auto& slot : _orders) {
        if (slot) continue;
        slot = _draw(unlocked, reach);
        if (slot) ++drawn;
    }
    return drawn;
}

std::shared_ptr<MergeOrder> OrderBook::_draw(const std::vector<Name>& unlocked, int reach) {
    if (!_catalogue) return nullptr;
    std::vector<const MergeChain*> usable;
    for (Name id : unlocked) {
        const MergeChain* chain = _catalogue->chain(id);
        // Rung 0 is never asked for, so a chain needs a second rung to be usable.
        if (chain && chain->size() >= 2) usable.push_back(chain);
    }
    if (usable.empty()) return nullptr;
    const MergeChain* chain = usable[static_cast<std::size_t>(_random.range_int(0, static_cast<int64_t>(usable.size()) - 1))];
    // Reach 0 or less allows rungs up to 2 and reach 3 up to 5, cut at the chain's top.
    const int ceiling = std::min(chain->top_level(), REACH_BASE + std::max(0, reach));
    const int rung = static_cast<int>(_random.range_int(1, ceiling));
    const int count = rung == 1 && _random.unit() < PAIR_CHANCE ? 2 : 1;
    const MergeItem* item = chain->rung(rung);
    // Two rung-1 items valued 4 are worth 8, which pays 20 coins and 1 star.
    const int64_t worth = saturating_mul(item ? item->value : 1, count);
    return std::make_shared<MergeOrder>(std::vector<MergeOrder::Want>{{chain->id, rung, count}},
                                        MergeOrder::reward_coins(worth), 1 + rung / 2);
}

MergeOrder* OrderBook::order_at(int slot) const {
    if (slot < 0 || slot >= SLOTS) return nullptr;
    return _orders[static_cast<std::size_t>(slot)].get();
}

std::shared_ptr<MergeOrder> OrderBook::shared_order_at(int slot) const {
    if (slot < 0 || slot >= SLOTS) return nullptr;
    return _orders[static_cast<std::size_t>(slot)];
}

bool OrderBook::set_order(int slot, std::shared_ptr<MergeOrder> order) {
    if (slot < 0 || slot >= SLOTS) return false;
    _orders[static_cast<std::size_t>(slot)] = std::move(order);
    return true;
}

std::shared_ptr<MergeOrder> OrderBook::deliver(int slot, MergeBoard& board) {
    if (slot < 0 || slot >= SLOTS) return nullptr;
    auto& order = _orders[static_cast<std::size_t>(slot)];
    if (!order || !order->take_from(board)) return nullptr;
    // The move leaves the slot empty for refill; order is a reference to the slot, not a copy.
    return std::move(order);
}

Value OrderBook::to_save() const {
    Value out = Value::array();
    // An empty slot is written as an empty value, so later orders keep their positions.
    for (const auto& o : _orders) out.push_back(o ? o->to_save() : Value());
    return out;
}

bool OrderBook::_can_show(const MergeOrder& order) const {
    // Reads _catalogue unchecked; from_save tests it first.
    for (const auto& w : order.wants)
        if (!_catalogue->item(w.chain, w.level)) return false;
    return true;
}

void OrderBook::from_save(const Value& data, int max_items) {
    for (auto& o : _orders) o.reset();
    const auto& entries = read_array(data);
    const std::size_t n = std::min<std::size_t>(entries.size(), SLOTS);
    for (std::size_t i = 0; i < n; ++i) {
        auto order = MergeOrder::from_save(entries[i]);
        // An order that could never fit the board would hold its slot for good.
        if (order && _catalogue && _can_show(*order) && order->total_needed() <= max_items) _orders[i] = std::move(order);
    }
}
