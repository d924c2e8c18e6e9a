#pragma once
// The journey: the worlds in order; entries may be missing.
#include <memory>
#include <vector>

#include "game/scripts/world_definition.h"
#include "platform/core/value.h"

class WorldSet {
public:
    static constexpr const char* RECORD_TYPE = "world_set";
    static constexpr const char* SHIPPED_PATH = "game/resources/levels/worlds";

    std::vector<std::shared_ptr<const WorldDefinition>> worlds;

    std::vector<std::shared_ptr<const WorldDefinition>> playable() const;

    static std::shared_ptr<WorldSet> from_record(const Value& v);
};
