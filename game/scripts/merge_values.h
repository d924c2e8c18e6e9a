#pragma once
// Whole-number reading and wallet arithmetic shared by the model's records.
#include <climits>
#include <cstdint>
#include <limits>

#include "platform/core/value.h"

// A whole number from outside data: non-finite values take the fallback, a fraction is dropped,
// and anything outside the bounds is clamped before it is converted.
inline int read_whole(const Value& v, int fallback, int min = INT_MIN, int max = INT_MAX) {
    return static_cast<int>(read_int_clamped(v, fallback, min, max));
}

inline int64_t read_whole64(const Value& v, int64_t fallback, int64_t min, int64_t max) {
    return read_int_clamped(v, fallback, min, max);
}

// Coins and stars never wrap: they stop at the ends of int64.
inline int64_t saturating_add(int64_t a, int64_t b) {
    int64_t out;
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return out;
}

inline int64_t saturating_mul(int64_t a, int64_t b) {
    int64_t out;
    if (__builtin_mul_overflow(a, b, &out))
        return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    return out;
}
