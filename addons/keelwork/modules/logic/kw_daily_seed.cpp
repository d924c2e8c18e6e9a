/*
 * Turns a game id and a date into a 32-bit seed and draws numbers from it. The hash of the joined
 * text becomes the generator's whole state, and each draw moves that state on, so results depend
 * on how many draws came before.
 */
#include "addons/keelwork/modules/logic/kw_daily_seed.h"

#include <utility>

#include "platform/core/log.h"

namespace {
__extension__ typedef unsigned __int128 u128;

constexpr uint32_t FNV_OFFSET_BASIS = 2166136261u;
constexpr uint32_t FNV_PRIME = 16777619u;
constexpr uint32_t MULBERRY_INCREMENT = 0x6D2B79F5u;
}  // namespace

// The casts wrap modulo 2^32: -1 becomes 4294967295, and 2^32 + 5 draws the same sequence as 5.
KWDailySeed::KWDailySeed(int64_t seed) : _state(static_cast<uint32_t>(static_cast<uint64_t>(seed))) {}

std::string KWDailySeed::day_key(const KWDate& date) {
    return format_text("%04d-%02d-%02d", date.year, date.month, date.day);
}

uint32_t KWDailySeed::hash_text(std::string_view text) {
    uint32_t hash = FNV_OFFSET_BASIS;
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= FNV_PRIME;
    }
    return hash;
}

uint32_t KWDailySeed::seed_for(std::string_view game_id) { return seed_for(game_id, KWDate::today()); }

uint32_t KWDailySeed::seed_for(std::string_view game_id, const KWDate& date) {
    std::string text(game_id);
    text += ':';
    text += day_key(date);
    return hash_text(text);
}

KWDailySeed KWDailySeed::for_today(std::string_view game_id) { return KWDailySeed(seed_for(game_id)); }

uint32_t KWDailySeed::next_u32() {
    _state += MULBERRY_INCREMENT;
    uint32_t t = _state;
    t = (t ^ (t >> 15)) * (t | 1u);
    t ^= t + (t ^ (t >> 7)) * (t | 61u);
    return t ^ (t >> 14);
}

double KWDailySeed::next_float() { return static_cast<double>(next_u32()) / 4294967296.0; }

int64_t KWDailySeed::next_int(int64_t low, int64_t high) {
    if (high < low) std::swap(low, high);
    // The span is computed unsigned: INT64_MIN..INT64_MAX would overflow a signed one.
    u128 span = static_cast<u128>(static_cast<uint64_t>(high) - static_cast<uint64_t>(low)) + 1;
    u128 offset;
    // Scaling by multiply and shift replaces a modulo. For 1..6 the span is 6, and a draw of 2^31
    // gives (2^31 * 6) >> 32 = 3, so the result is 4.
    if (span <= (static_cast<u128>(1) << 32)) {
        offset = (static_cast<u128>(next_u32()) * span) >> 32;
    } else {
        uint64_t wide = (static_cast<uint64_t>(next_u32()) << 32) | next_u32();
        offset = (static_cast<u128>(wide) * span) >> 64;
    }
    // Added unsigned so that a negative low wraps to the right answer: low -5 with offset 7 gives
    // 2.
    return static_cast<int64_t>(static_cast<uint64_t>(low) + static_cast<uint64_t>(offset));
}
