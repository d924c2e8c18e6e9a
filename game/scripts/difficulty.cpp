/*
 * Reads a difficulty from a record, with 0 or false standing in for missing requirements.
 */
#include "game/scripts/difficulty.h"

#include "game/scripts/merge_values.h"

std::shared_ptr<Difficulty> Difficulty::from_record(const Value& v) {
    auto d = std::make_shared<Difficulty>();
    d->name_key = read_name(member(v, "name_key"));
    d->choice_key = read_name(member(v, "choice_key"));
    d->top_orders_required = read_whole(member(v, "top_orders_required"), 0, 0, 1'000'000);
    // A depth of 1 on a chain of 8 makes rungs 6 and 7 count as top.
    d->top_order_depth = read_whole(member(v, "top_order_depth"), 0, 0, MAX_TOP_ORDER_DEPTH);
    d->requires_full_collection = read_bool(v, "requires_full_collection", false);
    return d;
}
