/*
 * Derives a generator's charges, cooldown and drops from its tuning numbers and level, counting a
 * level below 0 as 0. from_value starts from the member defaults and passes each as its own
 * fallback.
 */
#include "game/scripts/generator_profile.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "game/scripts/merge_values.h"
#include "platform/core/random.h"

int GeneratorProfile::charges_at(int level) const {
    // Summed in 64 bits so the product can't overflow an int. With the defaults, level 2 gives 10
    // + 5 * 2 = 20.
    int64_t n = static_cast<int64_t>(charges) + static_cast<int64_t>(charges_per_level) * std::max(0, level);
    return static_cast<int>(std::clamp<int64_t>(n, INT_MIN, INT_MAX));
}

double GeneratorProfile::cooldown_at(int level) const {
    // With the defaults, level 3 gives 150 - 105 = 45 seconds; level 4 would give 10 and is held
    // at 30.
    return std::max(min_cooldown, cooldown - cooldown_relief * std::max(0, level));
}

int GeneratorProfile::top_output_at(int level) const { return std::clamp(level, 0, std::max(0, max_output_level)); }

int GeneratorProfile::roll_output(int level, Rng& random) const {
    const int top = top_output_at(level);
    double total = 0;
    double weight = 1;
    for (int r = 0; r <= top; ++r, weight *= 0.5) total += weight;
    // Each rung weighs half the one below. For top 2 the weights 1, 0.5 and 0.25 total 1.75; a
    // draw of 0.8 becomes 1.4, and taking off 1 and then 0.5 passes zero at rung 1.
    double roll = random.unit() * total;
    weight = 1;
    for (int r = 0; r <= top; ++r, weight *= 0.5) {
        roll -= weight;
        if (roll <= 0) return r;
    }
    return 0;
}

GeneratorProfile GeneratorProfile::from_value(const Value& v) {
    GeneratorProfile p;
    p.name_key = read_name(member(v, "name_key"));
    p.energy_cost = read_whole(member(v, "energy_cost"), p.energy_cost, -MAX_TUNING, MAX_TUNING);
    p.charges = read_whole(member(v, "charges"), p.charges, -MAX_TUNING, MAX_TUNING);
    p.charges_per_level = read_whole(member(v, "charges_per_level"), p.charges_per_level, -MAX_TUNING, MAX_TUNING);
    p.cooldown = read_real_clamped(member(v, "cooldown"), p.cooldown, 0.0, 1e9);
    // Relief may be negative, which makes higher levels recharge more slowly.
    p.cooldown_relief = read_real_clamped(member(v, "cooldown_relief"), p.cooldown_relief, -1e9, 1e9);
    p.min_cooldown = read_real_clamped(member(v, "min_cooldown"), p.min_cooldown, 0.0, 1e9);
    p.max_output_level = read_whole(member(v, "max_output_level"), p.max_output_level, 0, MAX_LEVEL);
    p.max_generator_level = read_whole(member(v, "max_generator_level"), p.max_generator_level, 0, MAX_LEVEL);
    return p;
}
