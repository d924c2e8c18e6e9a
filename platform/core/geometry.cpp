/*
 * Turns Value arrays into vectors and colours and back, and works out a colour's luminance by
 * making each clamped channel linear before weighting it.
 */
#include "platform/core/geometry.h"

namespace {
// Undoes the sRGB curve, straight near black and a power above; 0.5 becomes about 0.214.
double linear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
}  // namespace

double Color::luminance() const {
    return 0.2126 * linear(std::clamp(r, 0.0, 1.0)) + 0.7152 * linear(std::clamp(g, 0.0, 1.0)) +
           0.0722 * linear(std::clamp(b, 0.0, 1.0));
}

Vec2 read_vec2(const Value& v, Vec2 fallback) {
    const auto& a = read_array(v);
    if (a.size() != 2 || !is_number(a[0]) || !is_number(a[1])) return fallback;
    return {read_real(a[0], 0.0), read_real(a[1], 0.0)};
}

Color read_color(const Value& v, Color fallback) {
    const auto& a = read_array(v);
    if (a.size() != 3 && a.size() != 4) return fallback;
    // One member that is not a number refuses the whole colour, so array and fallback never mix.
    for (const auto& c : a)
        if (!is_number(c)) return fallback;
    auto ch = [&a](size_t i) { return read_real_clamped(a[i], 0.0, 0.0, 1.0); };
    return {ch(0), ch(1), ch(2), a.size() == 4 ? ch(3) : 1.0};
}

Value vec2_to_value(Vec2 v) { return Value::array({v.x, v.y}); }
Value color_to_value(const Color& c) { return Value::array({c.r, c.g, c.b, c.a}); }
