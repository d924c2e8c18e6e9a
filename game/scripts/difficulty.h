#pragma once
// What the player's difficulty asks beyond the paid track before an isle counts as finished.
#include <memory>

#include "platform/core/name.h"
#include "platform/core/value.h"

class Difficulty {
public:
    static constexpr const char* RECORD_TYPE = "difficulty";
    static constexpr int MAX_TOP_ORDER_DEPTH = 5;

    Name name_key;
    Name choice_key;  // empty: name_key serves
    int top_orders_required = 0;
    int top_order_depth = 0;
    bool requires_full_collection = false;

    bool counts_as_top(int rung, int chain_size) const { return rung >= chain_size - 1 - top_order_depth; }
    Name choice_or_name_key() const { return choice_key.empty() ? name_key : choice_key; }

    static std::shared_ptr<Difficulty> from_record(const Value& v);
};
