/*
 * Reads the list of worlds and filters it down to those that can be played, keeping their order.
 */
#include "game/scripts/world_set.h"

std::vector<std::shared_ptr<const WorldDefinition>> WorldSet::playable() const {
    std::vector<std::shared_ptr<const WorldDefinition>> out;
    for (const auto& w : worlds)
        if (w && w->is_playable()) out.push_back(w);
    return out;
}

std::shared_ptr<WorldSet> WorldSet::from_record(const Value& v) {
    auto set = std::make_shared<WorldSet>();
    // A null keeps the place of a bad entry, so later worlds keep their index in worlds.
    for (const Value& entry : read_array(member(v, "worlds")))
        set->worlds.push_back(entry.is_object() ? WorldDefinition::from_value(entry) : nullptr);
    return set;
}
