#pragma once
// The isles of one world, in order; entries may be missing.
#include <memory>
#include <vector>

#include "game/scripts/level_definition.h"
#include "platform/core/value.h"

class LevelSet {
public:
    static constexpr const char* RECORD_TYPE = "level_set";

    std::vector<std::shared_ptr<const LevelDefinition>> levels;

    std::vector<std::shared_ptr<const LevelDefinition>> playable() const;

    static std::shared_ptr<LevelSet> from_record(const Value& v);
};
