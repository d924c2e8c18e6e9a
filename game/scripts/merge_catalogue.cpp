/*
 * Turns a catalogue record into loaded chains and answers lookups and colour comparisons over
 * them. from_record feeds add_chain, which fills both an owning list in declared order and an
 * index of raw pointers by id. Lookups by id go through the index, while the id list and the
 * accent queries walk the list. The index owns nothing: its pointers hold because the list keeps
 * the chains and nothing here removes an entry.
 */
#include "game/scripts/merge_catalogue.h"

#include <algorithm>

#include "platform/core/records.h"

void MergeCatalogue::add_chain(std::shared_ptr<const MergeChain> chain) {
    // Must run before the move below, which leaves `chain` null. The key is the id inside the
    // chain's own record, not the name it was loaded by.
    if (chain && !chain->id.empty()) _by_id[chain->id] = chain.get();
    _chains.push_back(std::move(chain));
}

const MergeChain* MergeCatalogue::chain(Name id) const {
    auto it = _by_id.find(id);
    return it == _by_id.end() ? nullptr : it->second;
}

const MergeItem* MergeCatalogue::item(Name id, int level) const {
    const MergeChain* c = chain(id);
    return c ? c->rung(level) : nullptr;
}

std::vector<Name> MergeCatalogue::ids() const {
    std::vector<Name> out;
    for (const auto& c : _chains)
        if (c && !c->id.empty()) out.push_back(c->id);
    return out;
}

std::vector<MergeCatalogue::AccentPair> MergeCatalogue::indistinct_accents(double minimum) const {
    std::vector<AccentPair> out;
    // j starts past i, so a pair is measured once and no chain meets itself: four chains give six
    // comparisons.
    for (std::size_t i = 0; i < _chains.size(); ++i) {
        for (std::size_t j = i + 1; j < _chains.size(); ++j) {
            if (!_chains[i] || !_chains[j]) continue;
            double d = MergeChain::accent_distance(_chains[i]->accent, _chains[j]->accent);
            if (d < minimum) out.push_back({_chains[i]->id, _chains[j]->id, d});
        }
    }
    // Stable, so pairs at equal distance stay in walk order.
    std::stable_sort(out.begin(), out.end(),
                     [](const AccentPair& a, const AccentPair& b) { return a.distance < b.distance; });
    return out;
}

std::optional<MergeCatalogue::AccentPair> MergeCatalogue::closest_accents() const {
    std::optional<AccentPair> best;
    for (std::size_t i = 0; i < _chains.size(); ++i) {
        for (std::size_t j = i + 1; j < _chains.size(); ++j) {
            if (!_chains[i] || !_chains[j]) continue;
            double d = MergeChain::accent_distance(_chains[i]->accent, _chains[j]->accent);
            if (!best || d < best->distance) best = AccentPair{_chains[i]->id, _chains[j]->id, d};
        }
    }
    return best;
}

std::shared_ptr<MergeCatalogue> MergeCatalogue::from_record(const Value& v) {
    auto catalogue = std::make_shared<MergeCatalogue>();
    auto& loader = RecordLoader::instance();
    for (const Value& entry : read_array(member(v, "chains"))) {
        Name id = read_name(entry);
        std::shared_ptr<const MergeChain> chain;
        if (!id.empty()) chain = loader.load<MergeChain>(std::string(CHAIN_FOLDER) + "/" + id.str());
        // A blank entry also leaves an empty slot but is not counted, since it names no record
        // that could have failed.
        if (!id.empty() && !chain) ++catalogue->_unloaded_chains;
        catalogue->add_chain(std::move(chain));
    }
    std::vector<Name> starting;
    for (const Value& entry : read_array(member(v, "starting_chains"))) {
        Name id = read_name(entry);
        if (!id.empty()) starting.push_back(id);
    }
    catalogue->set_starting_chains(std::move(starting));
    return catalogue;
}
