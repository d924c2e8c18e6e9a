/*
 * Reads an isle's steps from a record and tells which chains a number of finished steps has
 * opened. Entries that are not maps keep their place, so indexes still match the record, and step
 * answers null for them as it does outside the range.
 */
#include "game/scripts/restoration_track.h"

#include <algorithm>

const RestorationStep* RestorationTrack::step(int index) const {
    if (index < 0 || index >= size()) return nullptr;
    const auto& s = steps[static_cast<std::size_t>(index)];
    return s ? &*s : nullptr;
}

std::vector<Name> RestorationTrack::chains_unlocked_by(int completed) const {
    std::vector<Name> out;
    // A count below 0 opens nothing, and one past the end counts the whole track.
    const int n = std::clamp(completed, 0, size());
    for (int i = 0; i < n; ++i) {
        const RestorationStep* s = step(i);
        if (s && !s->unlocks_chain.empty()) out.push_back(s->unlocks_chain);
    }
    return out;
}

std::shared_ptr<RestorationTrack> RestorationTrack::from_record(const Value& v) {
    auto track = std::make_shared<RestorationTrack>();
    for (const Value& entry : read_array(member(v, "steps"))) {
        if (entry.is_object())
            track->steps.emplace_back(RestorationStep::from_value(entry));
        else
            track->steps.emplace_back(std::nullopt);
    }
    return track;
}
