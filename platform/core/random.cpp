/*
 * Steps a 64-bit state through a fixed mixing function and maps the results to bounded integers,
 * reals and weighted choices. Generators hold their own state without locking, while the app seed
 * and its sequence are shared behind a mutex. Generators seeded with 0 take the next value of that
 * sequence, so a repeatable run must seed them in the same order.
 */
#include "platform/core/random.h"

#include <mutex>
#include <random>

namespace {
__extension__ typedef unsigned __int128 u128;
// SplitMix64: tiny, fast, passes BigCrush, and its output is fixed by its definition.
uint64_t splitmix64(uint64_t& state) {
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct AppSeed {
    std::mutex mutex;
    uint64_t seed = 0;
    uint64_t sequence = 0;
};
AppSeed& app_seed_state() {
    static AppSeed s;
    return s;
}
}  // namespace

void set_app_seed(uint64_t seed) {
    auto& s = app_seed_state();
    std::lock_guard lock(s.mutex);
    s.seed = seed;
    // Setting the same seed again restarts the sequence from its beginning.
    s.sequence = seed;
}

uint64_t app_seed() {
    auto& s = app_seed_state();
    std::lock_guard lock(s.mutex);
    return s.seed;
}

uint64_t fresh_seed() {
    auto& s = app_seed_state();
    {
        std::lock_guard lock(s.mutex);
        if (s.seed != 0) {
            // Zero is skipped because Rng::seed reads it as a request for a fresh seed.
            uint64_t v = 0;
            while (v == 0) v = splitmix64(s.sequence);
            return v;
        }
    }
    std::random_device rd;
    uint64_t v = 0;
    while (v == 0) v = (static_cast<uint64_t>(rd()) << 32) ^ rd();
    return v;
}

Rng::Rng(uint64_t seed_value) { seed(seed_value); }

void Rng::seed(uint64_t seed_value) {
    _seed = seed_value == 0 ? fresh_seed() : seed_value;
    _state = _seed;
}

uint64_t Rng::next_u64() { return splitmix64(_state); }

uint64_t Rng::below(uint64_t bound) {
    if (bound == 0) return 0;
    // Lemire's method with rejection: unbiased, and the same on every platform.
    uint64_t x = next_u64();
    u128 m = static_cast<u128>(x) * bound;
    uint64_t low = static_cast<uint64_t>(m);
    // Only a low half under the bound can need rejecting, so the costly modulo is usually skipped.
    // For bound 6 the threshold is 2^64 mod 6 = 4, and draws with a low half under 4 are repeated.
    if (low < bound) {
        uint64_t threshold = (0 - bound) % bound;
        while (low < threshold) {
            x = next_u64();
            m = static_cast<u128>(x) * bound;
            low = static_cast<uint64_t>(m);
        }
    }
    return static_cast<uint64_t>(m >> 64);
}

int64_t Rng::range_int(int64_t lo, int64_t hi) {
    if (hi <= lo) return lo;
    uint64_t span = static_cast<uint64_t>(hi) - static_cast<uint64_t>(lo);
    // For the full range span + 1 would wrap to 0, and below(0) would give only lo.
    if (span == UINT64_MAX) return static_cast<int64_t>(next_u64());
    return static_cast<int64_t>(static_cast<uint64_t>(lo) + below(span + 1));
}

double Rng::unit() { return static_cast<double>(next_u64() >> 11) * 0x1.0p-53; }

int Rng::weighted_index(const std::vector<double>& weights) {
    double total = 0;
    for (double w : weights)
        if (w > 0) total += w;
    if (!(total > 0)) return -1;
    // With weights {1, 0, 3} and unit() at 0.5, pick is 2; index 0 takes off 1, index 1 is
    // skipped, and the remaining 1 is under 3, so the answer is 2.
    double pick = unit() * total;
    int last = -1;
    for (size_t i = 0; i < weights.size(); ++i) {
        if (!(weights[i] > 0)) continue;
        last = static_cast<int>(i);
        if (pick < weights[i]) return last;
        pick -= weights[i];
    }
    return last;  // rounding left a sliver past the end
}
