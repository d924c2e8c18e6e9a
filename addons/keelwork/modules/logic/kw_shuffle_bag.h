#pragma once
// Deals a set of entries so that each comes once per cycle and none comes twice in a row, not
// even where one cycle ends and the next begins. Entries are compared by value; one that stands
// in the list twice is dealt twice per cycle.
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/random.h"

template <class T>
class KWShuffleBag {
public:
    // Seed 0 draws a fresh seed (from the app seed when one is set).
    explicit KWShuffleBag(std::vector<T> entries = {}, uint64_t seed = 0)
        : _entries(std::move(entries)), _rng(seed) {}

    // The next entry, or none from an empty bag.
    std::optional<T> draw() {
        if (_entries.empty()) return std::nullopt;
        if (_next >= _cycle.size()) begin_cycle();
        const T& entry = _cycle[_next++];
        _last = entry;
        return entry;
    }

    // The new entries alone; the next draw begins a cycle of them. The entry drawn last is
    // remembered, so a refill that keeps it does not deal it twice in a row either.
    void fill(std::vector<T> entries) {
        _entries = std::move(entries);
        _cycle.clear();
        _next = 0;
    }

    bool is_empty() const { return _entries.empty(); }
    std::size_t size() const { return _entries.size(); }
    const std::vector<T>& entries() const { return _entries; }
    void seed(uint64_t seed) { _rng.seed(seed); }

private:
    void begin_cycle() {
        _cycle = _entries;
        _next = 0;
        _rng.shuffle(_cycle);
        std::size_t n = _cycle.size();
        if (n < 2 || !_last || !(_cycle[0] == *_last)) return;
        // One swap with an entry that differs, from a random place on; a bag of equal entries
        // has none and is left as it is.
        std::size_t start = static_cast<std::size_t>(_rng.below(n - 1));
        for (std::size_t k = 0; k < n - 1; ++k) {
            std::size_t j = 1 + (start + k) % (n - 1);
            if (!(_cycle[j] == *_last)) {
                std::swap(_cycle[0], _cycle[j]);
                return;
            }
        }
    }

    std::vector<T> _entries;
    std::vector<T> _cycle;
    std::size_t _next = 0;
    std::optional<T> _last;
    Rng _rng;
};
