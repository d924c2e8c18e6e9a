/*
 * Compares two pictures pixel by pixel on their premultiplied channels, alpha included, and paints
 * a picture of the result: red where they differ, dim grey elsewhere. Pictures of different sizes
 * are not compared at all.
 */
#include "platform/render/image_diff.h"

#include <algorithm>
#include <cstdlib>

#include "platform/render/image.h"

ImageDiff ImageDiff::compare(const Image& actual, const Image& expected, int tolerance) {
    ImageDiff d;
    int w = actual.width(), h = actual.height();
    d.same_size = w == expected.width() && h == expected.height();
    if (!d.same_size) return d;
    d.pixels = static_cast<long long>(w) * h;
    // This may be null; the counting below then goes on without a picture.
    d.picture = Image::create(w, h);
    actual.flush();
    expected.flush();
    for (int y = 0; y < h; ++y) {
        const auto* a = reinterpret_cast<const uint32_t*>(actual.data() + static_cast<long>(y) * actual.stride());
        const auto* e = reinterpret_cast<const uint32_t*>(expected.data() + static_cast<long>(y) * expected.stride());
        uint32_t* out = d.picture ? reinterpret_cast<uint32_t*>(d.picture->data() + static_cast<long>(y) * d.picture->stride())
                                  : nullptr;
        for (int x = 0; x < w; ++x) {
            int worst = 0;
            for (int shift = 0; shift < 32; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((a[x] >> shift) & 0xFF) - static_cast<int>((e[x] >> shift) & 0xFF)));
            // Recorded even within the tolerance: a worst difference of 2 at tolerance 2 shows up
            // here but does not count as a differing pixel.
            d.max_channel_difference = std::max(d.max_channel_difference, worst);
            bool differs = worst > tolerance;
            if (differs) ++d.differing_pixels;
            if (out) {
                if (differs) {
                    out[x] = 0xFFFF0000u;
                } else {
                    // A quarter-bright grey of the expected pixel's luminance.
                    uint32_t p = e[x];
                    // The weights add up to 256, so the shift by 8 divides them out. White gives
                    // 255, then 63 after the quartering, so matching areas stay dark beside the
                    // red.
                    uint32_t lum = (((p >> 16) & 0xFF) * 54 + ((p >> 8) & 0xFF) * 183 + (p & 0xFF) * 19) >> 8;
                    uint32_t g = lum / 4;
                    out[x] = 0xFF000000u | (g << 16) | (g << 8) | g;
                }
            }
        }
    }
    if (d.picture) d.picture->mark_dirty();
    return d;
}
