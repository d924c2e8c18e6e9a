#pragma once
// The ordered restoration steps of one isle.
#include <memory>
#include <optional>
#include <vector>

#include "game/scripts/restoration_step.h"
#include "platform/core/name.h"
#include "platform/core/value.h"

class RestorationTrack {
public:
    static constexpr const char* RECORD_TYPE = "restoration_track";

    // An entry that is not a map stays as a missing step.
    std::vector<std::optional<RestorationStep>> steps;

    int size() const { return static_cast<int>(steps.size()); }
    const RestorationStep* step(int index) const;
    bool is_complete(int completed) const { return completed >= size(); }
    std::vector<Name> chains_unlocked_by(int completed) const;

    static std::shared_ptr<RestorationTrack> from_record(const Value& v);
};
