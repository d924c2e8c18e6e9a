#pragma once
// The shipped records and art, read from the source tree with pictures decoded, and the build's
// fonts: what the game's views draw in play.
#include <memory>
#include <vector>

#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_chain.h"
#include "game/scripts/world_set.h"

class ShippedData {
public:
    // Points the record loader at the source tree, installs the picture loader, loads the fonts.
    static void use();
    static std::shared_ptr<const WorldSet> worlds();
    // The catalogue of every playable isle, in journey order.
    static std::vector<std::shared_ptr<const MergeCatalogue>> catalogues();
    // Every chain of every playable isle, once each, in first-seen order.
    static std::vector<const MergeChain*> chains();
};
