#pragma once
// A world's painting and where its isles sit on it. Holds the painting's path only.
#include <memory>
#include <string>
#include <vector>

#include "game/scripts/world_map_isle.h"
#include "platform/core/picture.h"
#include "platform/core/value.h"

class WorldMap {
public:
    static constexpr const char* RECORD_TYPE = "world_map";
    static constexpr double DEFAULT_SOCKET_RADIUS = 28.0 / 941.0;
    static constexpr double MIN_SOCKET_RADIUS = 0.015;
    static constexpr double MAX_SOCKET_RADIUS = 0.06;

    std::string art_path;  // empty: an unpainted placeholder
    std::vector<WorldMapIsle> isles;
    double socket_radius = DEFAULT_SOCKET_RADIUS;

    const WorldMapIsle* isle(int index) const;
    // A null picture for an empty path.
    Picture load_art() const;

    static std::shared_ptr<WorldMap> from_record(const Value& v);
};
