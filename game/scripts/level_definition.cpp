/*
 * Describes a level by paths and ids, so levels can be listed without loading their records.
 * from_value fills the fields and then stores the result of check_playable; is_playable returns
 * that, or looks at the disk on each call for a definition not made by from_value. Loading goes
 * through the shared RecordLoader and gives null for an empty path.
 */
#include "game/scripts/level_definition.h"

#include <filesystem>
#include <system_error>

#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_chain.h"
#include "game/scripts/restoration_track.h"
#include "platform/core/records.h"

namespace {
bool record_exists(const std::string& path) {
    if (path.empty()) return false;
    auto file = RecordLoader::instance().resolve(path);
    std::error_code ec;
    // The error_code overload answers false when the disk query fails, where the other would
    // throw.
    return file && std::filesystem::is_regular_file(*file, ec);
}
}  // namespace

int LevelDefinition::rung_total() const { return static_cast<int>(chain_ids.size()) * MergeChain::RUNGS; }

std::shared_ptr<const MergeCatalogue> LevelDefinition::load_catalogue() const {
    if (catalogue_path.empty()) return nullptr;
    return RecordLoader::instance().load<MergeCatalogue>(catalogue_path);
}

std::shared_ptr<const RestorationTrack> LevelDefinition::load_track() const {
    if (track_path.empty()) return nullptr;
    return RecordLoader::instance().load<RestorationTrack>(track_path);
}

bool LevelDefinition::is_playable() const { return _playable_when_read ? *_playable_when_read : check_playable(); }

bool LevelDefinition::check_playable() const {
    // Tests only that the files exist, not that their contents load.
    return !name_key.empty() && record_exists(catalogue_path) && record_exists(track_path);
}

std::shared_ptr<LevelDefinition> LevelDefinition::from_value(const Value& v) {
    auto level = std::make_shared<LevelDefinition>();
    level->name_key = read_name(member(v, "name_key"));
    level->catalogue_path = read_string(v, "catalogue_path", "");
    level->track_path = read_string(v, "track_path", "");
    for (const Value& id : read_array(member(v, "chain_ids"))) level->chain_ids.push_back(read_name(id));
    // Comes last because the check reads the name and both paths; changing those later leaves the
    // stored answer as it is.
    level->_playable_when_read = level->check_playable();
    return level;
}
