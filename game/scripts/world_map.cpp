/*
 * Reads a world's map record and hands out its isles and painting. The picture is loaded on each
 * load_art() call and not kept here.
 */
#include "game/scripts/world_map.h"

// Null for an index out of range. The pointer goes into isles, so adding or removing isles can
// invalidate it.
const WorldMapIsle* WorldMap::isle(int index) const {
    if (index < 0 || index >= static_cast<int>(isles.size())) return nullptr;
    return &isles[static_cast<std::size_t>(index)];
}

Picture WorldMap::load_art() const {
    if (art_path.empty()) return {};
    return Picture::load(art_path);
}

std::shared_ptr<WorldMap> WorldMap::from_record(const Value& v) {
    auto map = std::make_shared<WorldMap>();
    map->art_path = read_string(v, "art_path", "");
    for (const Value& entry : read_array(member(v, "isles"))) map->isles.push_back(WorldMapIsle::from_value(entry));
    // The default of 28/941, about 0.030, lies inside the allowed 0.015 to 0.06.
    map->socket_radius =
        read_real_clamped(member(v, "socket_radius"), DEFAULT_SOCKET_RADIUS, MIN_SOCKET_RADIUS, MAX_SOCKET_RADIUS);
    return map;
}
