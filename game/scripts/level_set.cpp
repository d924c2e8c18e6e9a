/*
 * Reads levels in record order and picks out the playable ones.
 */
#include "game/scripts/level_set.h"

std::vector<std::shared_ptr<const LevelDefinition>> LevelSet::playable() const {
    std::vector<std::shared_ptr<const LevelDefinition>> out;
    // Skipped entries close up, so positions here can differ from those in levels.
    for (const auto& l : levels)
        if (l && l->is_playable()) out.push_back(l);
    return out;
}

std::shared_ptr<LevelSet> LevelSet::from_record(const Value& v) {
    auto set = std::make_shared<LevelSet>();
    // A damaged entry becomes null, so later ones keep their index.
    for (const Value& entry : read_array(member(v, "levels")))
        set->levels.push_back(entry.is_object() ? LevelDefinition::from_value(entry) : nullptr);
    return set;
}
