#pragma once
// Cheap, seedless noise and pixel helpers shared by the kit's pixel kernels.
#include <algorithm>
#include <cstdint>

namespace kw_fx {

// A well-mixed 32-bit hash of a cell, the same on every machine.
inline uint32_t hash_cell(int32_t x, int32_t y, uint32_t salt = 0) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ salt * 0xcb1ab31fu;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// The hash as a real in [0, 1).
inline double unit_hash(int32_t x, int32_t y, uint32_t salt = 0) {
    return (hash_cell(x, y, salt) >> 8) * (1.0 / 16777216.0);
}

inline double smoothstep(double e0, double e1, double x) {
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

inline uint32_t to_byte(double v) {
    return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5);
}

// A premultiplied ARGB32 word from straight components 0..1.
inline uint32_t pack_premultiplied(double r, double g, double b, double a) {
    a = std::clamp(a, 0.0, 1.0);
    uint32_t ab = to_byte(a);
    if (ab == 0) return 0;
    double af = ab / 255.0;
    return (ab << 24) | (std::min(to_byte(r * af), ab) << 16) | (std::min(to_byte(g * af), ab) << 8) |
           std::min(to_byte(b * af), ab);
}

}  // namespace kw_fx
