/*
 * Reads JSON values without trusting their kind. The numeric readers go through as_real or
 * as_whole, which answer nothing for an unsuitable value, and each reader then applies its own
 * bounds or fallback. Text readers check length first and UTF-8 second. Absent members and
 * non-arrays are answered with shared static empties, so the results can be returned by reference
 * and lookups can be chained.
 */
#include "platform/core/value.h"

#include <cmath>

namespace {
const Value& null_value() {
    static const Value v;
    return v;
}
const Value::array_t& empty_array() {
    static const Value::array_t a;
    return a;
}

// A number as a double if it is one and finite.
std::optional<double> as_real(const Value& v) {
    // Integers beyond 2^53 may be rounded here, which is why whole numbers are read through
    // as_whole first.
    switch (v.type()) {
    case Value::value_t::number_integer: return static_cast<double>(v.get_ref<const Value::number_integer_t&>());
    case Value::value_t::number_unsigned: return static_cast<double>(v.get_ref<const Value::number_unsigned_t&>());
    case Value::value_t::number_float: {
        double d = v.get_ref<const Value::number_float_t&>();
        if (!std::isfinite(d)) return std::nullopt;
        return d;
    }
    default: return std::nullopt;
    }
}

// A whole number as int64, or nothing. Reals count when integral and in range.
std::optional<int64_t> as_whole(const Value& v) {
    switch (v.type()) {
    case Value::value_t::number_integer: return v.get_ref<const Value::number_integer_t&>();
    case Value::value_t::number_unsigned: {
        auto u = v.get_ref<const Value::number_unsigned_t&>();
        // The parser may store a positive number as unsigned, and one above the int64 maximum
        // would change its value in the cast.
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    case Value::value_t::number_float: {
        double d = v.get_ref<const Value::number_float_t&>();
        // 3.0 passes and 3.5 does not.
        if (!std::isfinite(d) || d != std::floor(d)) return std::nullopt;
        // 2^63 is exactly representable; anything at or past it does not fit.
        if (d < -9223372036854775808.0 || d >= 9223372036854775808.0) return std::nullopt;
        return static_cast<int64_t>(d);
    }
    default: return std::nullopt;
    }
}
}  // namespace

const Value& member(const Value& v, std::string_view key) {
    if (!v.is_object()) return null_value();
    // The result refers into v, so it is valid only while v lives and that member is not removed.
    const auto& obj = v.get_ref<const Value::object_t&>();
    auto it = obj.find(key);  // heterogeneous lookup: no string is built
    return it == obj.end() ? null_value() : it->second;
}

bool has_member(const Value& v, std::string_view key) {
    if (!v.is_object()) return false;
    const auto& obj = v.get_ref<const Value::object_t&>();
    return obj.find(key) != obj.end();
}

bool is_number(const Value& v) { return as_real(v).has_value(); }
bool is_whole(const Value& v) { return as_whole(v).has_value(); }
bool is_object(const Value& v) { return v.is_object(); }

int64_t read_int(const Value& v, int64_t fallback, int64_t min, int64_t max) {
    auto w = as_whole(v);
    if (!w || *w < min || *w > max) return fallback;
    return *w;
}

int64_t read_int_clamped(const Value& v, int64_t fallback, int64_t min, int64_t max) {
    // Whole numbers are clamped as int64, which keeps them exact where a double would round.
    if (auto w = as_whole(v)) return std::clamp(*w, min, max);
    // A huge or fractional finite real clamps too, after rounding toward zero.
    auto r = as_real(v);
    if (!r) return fallback;
    double t = std::trunc(*r);
    if (t <= static_cast<double>(min)) return min;
    // The int64 maximum becomes 2^63 as a double, so this test also stops values whose cast below
    // would overflow. With bounds 0 and 5, 3.9 gives 3 and 7.9 gives 5.
    if (t >= static_cast<double>(max)) return max;
    return static_cast<int64_t>(t);
}

double read_real(const Value& v, double fallback, double min, double max) {
    auto r = as_real(v);
    if (!r || *r < min || *r > max) return fallback;
    return *r;
}

double read_real_clamped(const Value& v, double fallback, double min, double max) {
    auto r = as_real(v);
    if (!r) return fallback;
    return std::clamp(*r, min, max);
}

bool read_bool(const Value& v, bool fallback) {
    return v.is_boolean() ? v.get<bool>() : fallback;
}

std::string read_string(const Value& v, std::string_view fallback, std::size_t max_bytes) {
    if (!v.is_string()) return std::string(fallback);
    const auto& s = v.get_ref<const std::string&>();
    // The size test comes first, so overlong text is refused without being scanned.
    if (s.size() > max_bytes || !is_valid_utf8(s)) return std::string(fallback);
    return s;
}

Name read_name(const Value& v, Name fallback) {
    if (!v.is_string()) return fallback;
    const auto& s = v.get_ref<const std::string&>();
    // Interned text is never freed, so length and encoding are checked before a Name is made.
    if (s.size() > 4096 || !is_valid_utf8(s)) return fallback;
    return Name(s);
}

const Value::array_t& read_array(const Value& v) {
    return v.is_array() ? v.get_ref<const Value::array_t&>() : empty_array();
}

namespace {
// Continuation bytes have the form 10xxxxxx; any other byte starts a code point.
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

int count_code_points(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if (!is_continuation(c)) ++n;
    return n;
}

std::string_view first_code_points(std::string_view s, int n) {
    size_t i = 0;
    int seen = 0;
    while (i < s.size()) {
        if (!is_continuation(static_cast<unsigned char>(s[i]))) {
            // Stopping at the next lead byte, not right after the n-th, keeps that code point's
            // trailing bytes. For "aéb" and n = 2, the walk passes the bytes of "a" and "é" and
            // stops at "b", giving 3 bytes.
            if (seen == n) break;
            ++seen;
        }
        ++i;
    }
    return s.substr(0, i);
}

bool is_valid_utf8(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        unsigned c = *p;
        int extra;
        uint32_t cp;
        if (c < 0x80) { ++p; continue; }
        // The lead byte tells how many bytes follow and supplies the top bits. E2 82 AC starts
        // with 2, becomes 0x82 and then 0x20AC.
        if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
        else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
        else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
        else return false;
        // A sequence needs extra + 1 bytes, so one cut off by the end of the text fails before the
        // loop reads past it.
        if (end - p <= extra) return false;
        for (int i = 1; i <= extra; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are invalid.
        static constexpr uint32_t least[] = {0, 0x80, 0x800, 0x10000};
        // The least value for each length catches overlong forms: C0 AF decodes to 0x2F, below the
        // 0x80 that two bytes must reach.
        if (cp < least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        p += extra + 1;
    }
    return true;
}

int value_depth(const Value& v) {
    if (!v.is_array() && !v.is_object()) return 0;
    // Iterative, so a hostile value built in code cannot overflow the stack here.
    int deepest = 0;
    // The outermost container counts as 1 and scalars are not pushed, so [[1]] gives 2.
    std::vector<std::pair<const Value*, int>> stack{{&v, 1}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, depth);
        // Past 256 levels the answer is the depth reached so far, which may be less than the real
        // one.
        if (depth > MAX_VALUE_DEPTH * 4) return depth;  // deep enough to refuse; stop walking
        for (const auto& child : *node)
            if (child.is_array() || child.is_object()) stack.push_back({&child, depth + 1});
    }
    return deepest;
}
