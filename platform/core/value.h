#pragma once
// The "any value" of settings and records, and checked readers that never throw.
//
// Every reader takes a fallback and answers it for a missing member, a value of the wrong kind,
// a non-finite or out-of-range number or text that is not valid UTF-8. Whole numbers read from a
// real are accepted when the real is integral; bounds clamp nothing: a value outside them reads as
// the fallback unless the reader's name says it clamps.
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/name.h"

using Value = nlohmann::json;

// Maximum nesting accepted anywhere outside data can reach (files, the network, records).
inline constexpr int MAX_VALUE_DEPTH = 64;

// A member of an object, or a shared null when `v` is not an object or has no such key.
const Value& member(const Value& v, std::string_view key);
bool has_member(const Value& v, std::string_view key);

bool is_number(const Value& v);   // finite int, unsigned or real
bool is_whole(const Value& v);    // a number with no fractional part that fits int64

int64_t read_int(const Value& v, int64_t fallback,
                 int64_t min = std::numeric_limits<int64_t>::min(),
                 int64_t max = std::numeric_limits<int64_t>::max());
// Like read_int, but a finite number outside the bounds is clamped into them.
int64_t read_int_clamped(const Value& v, int64_t fallback, int64_t min, int64_t max);
double read_real(const Value& v, double fallback,
                 double min = -std::numeric_limits<double>::max(),
                 double max = std::numeric_limits<double>::max());
double read_real_clamped(const Value& v, double fallback, double min, double max);
bool read_bool(const Value& v, bool fallback);
// Text longer than max_bytes or not valid UTF-8 reads as the fallback.
std::string read_string(const Value& v, std::string_view fallback = {},
                        std::size_t max_bytes = 1 << 20);
Name read_name(const Value& v, Name fallback = {});
// The elements of an array (empty for anything else); readers of elements stay checked.
const Value::array_t& read_array(const Value& v);
bool is_object(const Value& v);

// Member shorthands: read_int(member(v, key), ...).
inline int64_t read_int(const Value& obj, std::string_view key, int64_t fallback,
                        int64_t min = std::numeric_limits<int64_t>::min(),
                        int64_t max = std::numeric_limits<int64_t>::max()) {
    return read_int(member(obj, key), fallback, min, max);
}
inline double read_real(const Value& obj, std::string_view key, double fallback,
                        double min = -std::numeric_limits<double>::max(),
                        double max = std::numeric_limits<double>::max()) {
    return read_real(member(obj, key), fallback, min, max);
}
inline bool read_bool(const Value& obj, std::string_view key, bool fallback) {
    return read_bool(member(obj, key), fallback);
}
inline std::string read_string(const Value& obj, std::string_view key, std::string_view fallback) {
    return read_string(member(obj, key), fallback);
}

bool is_valid_utf8(std::string_view text);
// Code points of UTF-8 text, told by their lead bytes.
int count_code_points(std::string_view text);
// The first `n` code points of UTF-8 text, never split inside one.
std::string_view first_code_points(std::string_view text, int n);
// Depth of nesting of arrays and objects (a scalar is 0).
int value_depth(const Value& v);
