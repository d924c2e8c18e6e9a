/*
 * Decides whether a board can pay an order, takes the payment, and turns orders into saved values
 * and back. Checking and taking share _needed_first, which gathers repeated wants into one total,
 * so no item is counted for two of them. Taking an order changes the board and leaves the order
 * itself as it was.
 */
#include "game/scripts/merge_order.h"

#include <cmath>
#include <limits>

#include "game/scripts/merge_board.h"
#include "game/scripts/merge_values.h"

bool MergeOrder::wants_rung(Name chain_id, int level) const {
    for (const Want& w : wants)
        if (w.chain == chain_id && w.level == level) return true;
    return false;
}

// The first want of a chain and rung carries the sum and later ones give 0: counts 1 and 2 for the
// same rung answer 3 at index 0 and 0 at index 1.
int64_t MergeOrder::_needed_first(std::size_t index) const {
    const Want& w = wants[index];
    for (std::size_t j = 0; j < index; ++j)
        if (wants[j].chain == w.chain && wants[j].level == w.level) return 0;
    int64_t total = 0;
    for (std::size_t k = index; k < wants.size(); ++k)
        if (wants[k].chain == w.chain && wants[k].level == w.level) total = saturating_add(total, wants[k].needed());
    return total;
}

bool MergeOrder::is_fillable(const MergeBoard& board) const {
    for (std::size_t i = 0; i < wants.size(); ++i) {
        int64_t needed = _needed_first(i);
        if (needed > 0 && board.count_items(wants[i].chain, wants[i].level) < needed) return false;
    }
    return true;
}

bool MergeOrder::take_from(MergeBoard& board) const {
    // Checked before the first removal, so a shortage leaves the board untouched.
    if (!is_fillable(board)) return false;
    for (std::size_t i = 0; i < wants.size(); ++i) {
        int64_t needed = _needed_first(i);
        for (int index = 0; needed > 0 && index < board.capacity(); ++index) {
            Cell cell = board.cell_of(index);
            const BoardItem* item = board.item_at(cell);
            if (item && !item->is_generator && item->chain_id == wants[i].chain && item->level == wants[i].level) {
                board.remove_at(cell);
                --needed;
            }
        }
    }
    return true;
}

int64_t MergeOrder::total_needed() const {
    int64_t total = 0;
    for (const Want& w : wants) total = saturating_add(total, w.needed());
    return total;
}

int64_t MergeOrder::reward_coins(int64_t worth) {
    // A worth of 3 gives 7.5 and so 8 coins.
    const double coins = std::round(static_cast<double>(worth) * 2.5);
    // Converting a double outside int64's range is undefined, so both ends are cut off a little
    // inside it.
    if (coins >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (coins <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(coins);
}

Value MergeOrder::to_save() const {
    Value list = Value::array();
    // The count is saved as written, not as needed() reads it.
    for (const Want& w : wants) list.push_back(Value{{"chain", w.chain.str()}, {"level", w.level}, {"count", w.count}});
    return Value{{"wants", std::move(list)}, {"coins", coins}, {"stars", stars}};
}

std::shared_ptr<MergeOrder> MergeOrder::from_save(const Value& data) {
    if (!data.is_object()) return nullptr;
    std::vector<Want> wants;
    for (const Value& w : read_array(member(data, "wants"))) {
        if (!w.is_object()) continue;
        // Only the three known members are kept, so a record cannot carry extra baggage along.
        Want want;
        want.chain = read_name(member(w, "chain"));
        want.level = read_whole(member(w, "level"), -1);
        want.count = read_whole(member(w, "count"), 1);
        wants.push_back(want);
    }
    if (wants.empty()) return nullptr;
    const int64_t big = std::numeric_limits<int64_t>::max();
    // Negative rewards in the saved data become 0.
    return std::make_shared<MergeOrder>(std::move(wants), read_whole64(member(data, "coins"), 0, 0, big),
                                        read_whole64(member(data, "stars"), 0, 0, big));
}
