#pragma once
// One order: the plain items it wants and what it pays.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/name.h"
#include "platform/core/value.h"

class MergeBoard;

class MergeOrder {
public:
    struct Want {
        Name chain;
        int level = 0;
        int count = 1;  // as written; a count below 1 asks for one item

        int needed() const { return count < 1 ? 1 : count; }
        bool operator==(const Want&) const = default;
    };

    MergeOrder() = default;
    explicit MergeOrder(std::vector<Want> requirements, int64_t coin_reward = 0, int64_t star_reward = 0)
        : wants(std::move(requirements)), coins(coin_reward), stars(star_reward) {}

    std::vector<Want> wants;
    int64_t coins = 0;
    int64_t stars = 0;

    bool wants_rung(Name chain_id, int level) const;
    // Wants that name the same chain and rung add up; generators never count.
    bool is_fillable(const MergeBoard& board) const;
    // All or nothing: the matching plain items with the lowest board indexes go.
    bool take_from(MergeBoard& board) const;
    // Items the order asks for in all, saturating.
    int64_t total_needed() const;

    // A worth's coin reward: × 2.5, rounded to the nearest whole number, halves away from zero.
    static int64_t reward_coins(int64_t worth);

    Value to_save() const;
    // None unless a map whose "wants" holds at least one map; a want without a level names rung -1.
    static std::shared_ptr<MergeOrder> from_save(const Value& data);

private:
    // Total wanted of the want at `index`'s chain and rung, or 0 when an earlier want named them.
    int64_t _needed_first(std::size_t index) const;
};
