/*
 * Builds a world from a record and answers which of its levels can be played. from_value() loads
 * the level set and the map, then stores the list of playable levels; a world put together in code
 * has no stored list and works it out from levels on each call.
 */
#include "game/scripts/world_definition.h"

#include <algorithm>

#include "platform/core/records.h"

std::vector<std::shared_ptr<const LevelDefinition>> WorldDefinition::playable_levels() const {
    if (_playable_when_read) return *_playable_when_read;
    return levels ? levels->playable() : std::vector<std::shared_ptr<const LevelDefinition>>{};
}

bool WorldDefinition::is_playable() const {
    if (!map) return false;
    // A stored but empty list still counts as an answer, so a world read without levels is not
    // playable.
    if (_playable_when_read) return !_playable_when_read->empty();
    return levels && std::any_of(levels->levels.begin(), levels->levels.end(),
                                 [](const auto& level) { return level && level->is_playable(); });
}

std::shared_ptr<WorldDefinition> WorldDefinition::from_value(const Value& v) {
    auto world = std::make_shared<WorldDefinition>();
    auto& loader = RecordLoader::instance();
    world->name_key = read_name(member(v, "name_key"));
    std::string levels = read_string(v, "levels", "");
    if (!levels.empty()) world->levels = loader.load<LevelSet>(levels);
    std::string map = read_string(v, "map", "");
    if (!map.empty()) world->map = loader.load<WorldMap>(map);
    // Must come after levels is set. The optional is still empty here, so playable_levels()
    // computes the list afresh instead of returning the stored one.
    world->_playable_when_read = world->playable_levels();
    return world;
}
