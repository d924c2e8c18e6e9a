/*
 * Loads the shipped data on first request and keeps it in function statics, so tests in one
 * process share a single copy. chains() builds on catalogues(), which builds on worlds(), which
 * calls use() first.
 */
#include "tests/game/shipped_data.h"

#include <set>

#include "game/scripts/level_definition.h"
#include "game/scripts/world_definition.h"
#include "platform/core/records.h"
#include "platform/render/font_system.h"
#include "platform/res/resource_loader.h"
#include "tests/support/test_paths.h"

void ShippedData::use() {
    RecordLoader::instance().set_data_root(source_dir());
    ResourceLoader::install_picture_loader();
    // A static initialiser runs once, so repeated calls do not start the fonts again.
    static bool fonts = FontSystem::instance().init(binary_dir() / "data");
    (void)fonts;
}

std::shared_ptr<const WorldSet> ShippedData::worlds() {
    // Must precede the load, which needs the data root.
    use();
    static std::shared_ptr<const WorldSet> kept = RecordLoader::instance().load<WorldSet>(WorldSet::SHIPPED_PATH);
    return kept;
}

std::vector<std::shared_ptr<const MergeCatalogue>> ShippedData::catalogues() {
    static std::vector<std::shared_ptr<const MergeCatalogue>> kept = [] {
        std::vector<std::shared_ptr<const MergeCatalogue>> all;
        if (auto w = worlds())
            for (const auto& world : w->playable())
                for (const auto& level : world->playable_levels())
                    if (auto c = level->load_catalogue()) all.push_back(c);
        return all;
    }();
    return kept;
}

// The plain pointers stay valid because catalogues() keeps the owners.
std::vector<const MergeChain*> ShippedData::chains() {
    std::vector<const MergeChain*> out;
    std::set<Name> seen;
    for (const auto& catalogue : catalogues())
        for (const auto& chain : catalogue->chains())
            if (chain && seen.insert(chain->id).second) out.push_back(chain.get());
    return out;
}
