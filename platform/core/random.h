#pragma once
// A seedable generator with our own mappings, so a seed draws the same values on every machine
// and toolchain (standard distributions differ between libraries).
#include <cstdint>
#include <cstddef>
#include <utility>
#include <vector>

class Rng {
public:
    // Seed 0 asks for a fresh seed: random, or the next one of the app seed when one is set.
    explicit Rng(uint64_t seed = 0);

    void seed(uint64_t seed);
    uint64_t get_seed() const { return _seed; }
    // The full state, so a generator can be saved and resumed exactly.
    uint64_t get_state() const { return _state; }
    void set_state(uint64_t state) { _state = state; }

    uint64_t next_u64();
    uint32_t next_u32() { return static_cast<uint32_t>(next_u64() >> 32); }
    // Uniform in [0, bound) without modulo bias; 0 for bound 0.
    uint64_t below(uint64_t bound);
    // Uniform in [lo, hi] inclusive; lo when hi < lo.
    int64_t range_int(int64_t lo, int64_t hi);
    // Uniform in [0, 1) with 53 random bits.
    double unit();
    double range_real(double lo, double hi) { return lo + (hi - lo) * unit(); }
    bool chance(double p) { return unit() < p; }
    // An index drawn by non-negative weights; -1 when every weight is 0 or the list is empty.
    int weighted_index(const std::vector<double>& weights);

    template <class T>
    void shuffle(std::vector<T>& items) {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(below(i));
            std::swap(items[i - 1], items[j]);
        }
    }

private:
    uint64_t _seed = 0;
    uint64_t _state = 0;
};

// The app seed (--seed, or 1 under --headless): every Rng seeded with 0 then draws its seed
// from this sequence, so a whole run is reproducible. 0 turns it off (random seeds).
void set_app_seed(uint64_t seed);
uint64_t app_seed();
// A fresh non-zero seed: from the app seed's sequence when set, otherwise from the OS.
uint64_t fresh_seed();
