/*
 * Mixes the style's fields byte by byte into a 64-bit hash. Field order affects the result; the
 * bool and enums are widened to ints, so the flags array has no padding bytes to hash.
 */
#include "platform/render/text_style.h"

#include <cstring>

uint64_t TextStyle::hash() const {
    uint64_t h = 1469598103934665603ull;
    auto bytes = [&h](const void* p, size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) {
            h ^= c[i];
            h *= 1099511628211ull;
        }
    };
    bytes(family.data(), family.size());
    bytes(&size, sizeof size);
    bytes(&weight, sizeof weight);
    int flags[5] = {italic ? 1 : 0, static_cast<int>(align), static_cast<int>(wrap), static_cast<int>(ellipsis), max_lines};
    bytes(flags, sizeof flags);
    bytes(&line_spacing, sizeof line_spacing);
    return h;
}
