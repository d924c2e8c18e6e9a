#pragma once
// The chains of one isle and the ones open on arrival, with a lookup index built once.
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "game/scripts/merge_chain.h"
#include "platform/core/name.h"
#include "platform/core/value.h"

class MergeCatalogue {
public:
    static constexpr const char* RECORD_TYPE = "merge_catalogue";
    static constexpr double MIN_ACCENT_SEPARATION = 0.1;
    // Chain ids name records in this folder.
    static constexpr const char* CHAIN_FOLDER = "game/resources/chains";

    struct AccentPair {
        Name first;
        Name second;
        double distance = 0;
    };

    // Appends a chain (null keeps an empty slot) and indexes it: of two equal ids the later wins.
    void add_chain(std::shared_ptr<const MergeChain> chain);
    void set_starting_chains(std::vector<Name> ids) { _starting_chains = std::move(ids); }

    const std::vector<std::shared_ptr<const MergeChain>>& chains() const { return _chains; }
    const std::vector<Name>& starting_chains() const { return _starting_chains; }
    // How many chains the record names whose own record did not load (a damaged install).
    int unloaded_chains() const { return _unloaded_chains; }

    const MergeChain* chain(Name id) const;
    bool has_chain(Name id) const { return chain(id) != nullptr; }
    const MergeItem* item(Name id, int level) const;
    // Declared order, skipping empty slots and chains without an id.
    std::vector<Name> ids() const;
    // Pairs closer than `minimum`, nearest first.
    std::vector<AccentPair> indistinct_accents(double minimum = MIN_ACCENT_SEPARATION) const;
    // The closest pair (the first in walk order among equals); none with fewer than two chains.
    std::optional<AccentPair> closest_accents() const;

    // Loads every named chain from CHAIN_FOLDER; a chain that does not load leaves an empty slot.
    static std::shared_ptr<MergeCatalogue> from_record(const Value& v);

private:
    std::vector<std::shared_ptr<const MergeChain>> _chains;
    std::vector<Name> _starting_chains;
    std::unordered_map<Name, const MergeChain*> _by_id;
    int _unloaded_chains = 0;
};
