#pragma once
// One world: its name, its isles and its painted map.
#include <memory>
#include <optional>
#include <vector>

#include "game/scripts/level_set.h"
#include "game/scripts/world_map.h"
#include "platform/core/name.h"
#include "platform/core/value.h"

class WorldDefinition {
public:
    Name name_key;
    std::shared_ptr<const LevelSet> levels;
    std::shared_ptr<const WorldMap> map;

    // A world read from a record keeps these from when it was read (see LevelDefinition).
    std::vector<std::shared_ptr<const LevelDefinition>> playable_levels() const;
    bool is_playable() const;

    // "levels" and "map" are record paths, loaded here: both records hold paths only.
    static std::shared_ptr<WorldDefinition> from_value(const Value& v);

private:
    std::optional<std::vector<std::shared_ptr<const LevelDefinition>>> _playable_when_read;
};
