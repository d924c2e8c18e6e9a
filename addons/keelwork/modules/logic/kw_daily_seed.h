#pragma once
// The challenge of the day: a seed hashed from a game id and a date (32-bit FNV-1a) and a
// Mulberry32 generator over it. Both are the published algorithms, so any other program that
// follows them draws the same numbers for the same game and day.
#include <cstdint>
#include <string>
#include <string_view>

#include "addons/keelwork/modules/logic/kw_date.h"

class KWDailySeed {
public:
    // The state is the seed taken modulo 2^32; every seed, 0 included, draws a fixed sequence.
    explicit KWDailySeed(int64_t seed = 0);

    // "2026-09-07": the year in four digits, the month and the day in two.
    static std::string day_key(const KWDate& date);
    // 32-bit FNV-1a of the text's bytes (UTF-8).
    static uint32_t hash_text(std::string_view text);
    // hash_text("<game id>:<day key>"); without a date, for the local date today.
    static uint32_t seed_for(std::string_view game_id);
    static uint32_t seed_for(std::string_view game_id, const KWDate& date);
    // Today's generator for a game.
    static KWDailySeed for_today(std::string_view game_id);

    // The next Mulberry32 output.
    uint32_t next_u32();
    // In [0, 1): the next output divided by 2^32.
    double next_float();
    // In [low, high], both ends included (the ends are swapped when given the wrong way round).
    // One draw per number: low + floor(next_float() * span), exact for any span up to 2^32;
    // a wider span takes two draws.
    int64_t next_int(int64_t low, int64_t high);

    uint32_t get_state() const { return _state; }

private:
    uint32_t _state = 0;
};
