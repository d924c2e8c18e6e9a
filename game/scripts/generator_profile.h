#pragma once
// How a chain's generator works: what a tap costs, its charges, its cooldown and what it drops.
#include "platform/core/name.h"
#include "platform/core/value.h"

class Rng;

struct GeneratorProfile {
    // Outside data is clamped into these so that no formula overflows.
    static constexpr int MAX_TUNING = 1'000'000;
    static constexpr int MAX_LEVEL = 1000;

    Name name_key;
    int energy_cost = 1;
    int charges = 10;
    int charges_per_level = 5;
    double cooldown = 150.0;
    double cooldown_relief = 35.0;
    double min_cooldown = 30.0;
    int max_output_level = 2;
    int max_generator_level = 3;

    int charges_at(int level) const;
    double cooldown_at(int level) const;
    int top_output_at(int level) const;
    // Draws exactly one value from `random`, whatever the level.
    int roll_output(int level, Rng& random) const;

    static GeneratorProfile from_value(const Value& v);
};
