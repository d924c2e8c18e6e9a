/*
 * Builds chains, catalogues and board items in memory, so tests need no record files. Chains made
 * first are handed to make_catalogue, and items then refer to them by id alone, which lets a test
 * also place an item of a chain the catalogue lacks.
 */
#pragma once
// Small chains and catalogues built in code, so each test shows its own data.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_chain.h"

// Rung r is worth max(1, r): rung 3 of value 3, rung 1 of value 1.
inline std::shared_ptr<MergeChain> make_chain(Name id, int rungs = MergeChain::RUNGS, bool generator = true,
                                              Color accent = MergeChain::DEFAULT_ACCENT) {
    auto chain = std::make_shared<MergeChain>();
    chain->id = id;
    chain->name_key = Name("CHAIN_" + id.str());
    for (int r = 0; r < rungs; ++r) {
        MergeItem item;
        item.name_key = Name(id.str() + "_" + std::to_string(r));
        item.value = r < 1 ? 1 : r;
        chain->rungs.push_back(item);
    }
    chain->accent = accent;
    // Without this a chain has rungs but no generator profile, so code that reads the profile
    // needs the default.
    if (generator) chain->generator = GeneratorProfile{};
    return chain;
}

inline std::shared_ptr<MergeCatalogue> make_catalogue(std::initializer_list<std::shared_ptr<const MergeChain>> chains,
                                                      std::vector<Name> starting = {}) {
    auto catalogue = std::make_shared<MergeCatalogue>();
    for (const auto& c : chains) catalogue->add_chain(c);
    catalogue->set_starting_chains(std::move(starting));
    return catalogue;
}

inline std::shared_ptr<BoardItem> plain(Name chain, int level) { return std::make_shared<BoardItem>(chain, level); }
// Differs from plain by the generator flag and its charges; pass 0 charges for a spent one.
inline std::shared_ptr<BoardItem> source(Name chain, int level = 0, int charges = 10) {
    return std::make_shared<BoardItem>(chain, level, true, charges);
}
