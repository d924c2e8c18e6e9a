#pragma once
// One isle: its name and the paths of its catalogue and track, which load on demand.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/name.h"
#include "platform/core/value.h"

class MergeCatalogue;
class RestorationTrack;

class LevelDefinition {
public:
    Name name_key;
    std::string catalogue_path;
    std::string track_path;
    std::vector<Name> chain_ids;  // the catalogue's ids, known without loading it

    int rung_total() const;
    std::shared_ptr<const MergeCatalogue> load_catalogue() const;
    std::shared_ptr<const RestorationTrack> load_track() const;
    // Named, with a catalogue and a track on disk. A definition read from a record answers from
    // what was on disk when it was read, so asking costs nothing (the game asks per redraw).
    bool is_playable() const;

    static std::shared_ptr<LevelDefinition> from_value(const Value& v);

private:
    bool check_playable() const;
    std::optional<bool> _playable_when_read;
};
