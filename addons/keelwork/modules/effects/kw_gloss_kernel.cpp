/*
 * Works out a gloss opacity for each pixel of a panel and blends one colour over the picture by
 * it. look_of reads the parameters once per call and clamps the widths to zero or more; coverage
 * then adds the sheen and the band and fades the sum at the edges. coverage_at goes through the
 * same two functions, so it agrees with what apply paints.
 */
#include "addons/keelwork/modules/effects/kw_gloss_kernel.h"

#include <algorithm>
#include <cmath>

namespace {
inline double smoothstep(double e0, double e1, double x) {
    // Equal edges become a hard step instead of a division by zero, so an edge_fade of 0 means no
    // fading inside the panel.
    if (e1 <= e0) return x < e0 ? 0.0 : 1.0;
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

struct Look {
    double band_half, band_strength, lean, top_sheen, top_falloff, edge_fade, progress;
};

Look look_of(const PixelKernel& k) {
    return {std::max(0.0, k.get_float("band_width")) / 2, k.get_float("band_strength"), k.get_float("band_lean"),
            k.get_float("top_sheen"),                     std::max(0.0, k.get_float("top_falloff")),
            std::max(0.0, k.get_float("edge_fade")),      k.get_float("progress")};
}

// With the default parameters, u = 0.5 and v = 0.19 lie half-way down the falloff: the sheen is
// 0.22 * 0.5 = 0.11, the parked band adds nothing and the edge factor is 1.
double coverage(const Look& l, double u, double v) {
    double sheen = l.top_sheen * (1 - smoothstep(0, l.top_falloff, v));
    // Shifts the band sideways by row: with a lean of -0.35 its centre is at progress - 0.175 on
    // the top edge and progress + 0.175 on the bottom.
    double across = u + l.lean * (v - 0.5);
    double band = l.band_half > 0 ? l.band_strength * (1 - smoothstep(0, l.band_half, std::abs(across - l.progress))) : 0;
    double edge = smoothstep(0, l.edge_fade, std::min(std::min(u, 1 - u), std::min(v, 1 - v)));
    return std::clamp(sheen + band, 0.0, 1.0) * edge;
}
}  // namespace

KWGlossKernel::KWGlossKernel() {
    declare_color("gloss_color", Color(1, 1, 1, 0.6));
    declare_float("band_width", 0.18);
    declare_float("band_strength", 0.55);
    declare_float("band_lean", -0.35);
    declare_float("top_sheen", 0.22);
    declare_float("top_falloff", 0.38);
    declare_float("edge_fade", 0.05);
    declare_float("progress", -2.0);
}

double KWGlossKernel::coverage_at(double u, double v) const { return coverage(look_of(*this), u, v); }

void KWGlossKernel::apply(const PixelBuffer& src, const PixelBuffer& dst, const KernelContext&) const {
    const Look l = look_of(*this);
    const Color c = get_color("gloss_color");
    const double ca = std::clamp(c.a, 0.0, 1.0);
    const double cr = std::clamp(c.r, 0.0, 1.0), cg = std::clamp(c.g, 0.0, 1.0), cb = std::clamp(c.b, 0.0, 1.0);
    const double du = 1.0 / std::max(1, src.width), dv = 1.0 / std::max(1, src.height);
    for (int y = 0; y < src.height; ++y) {
        const uint32_t* in = src.row(y);
        uint32_t* out = dst.row(y);
        double v = (y + 0.5) * dv;
        for (int x = 0; x < src.width; ++x) {
            double a = ca * coverage(l, (x + 0.5) * du, v);
            uint32_t p = in[x];
            if (a <= 0) {
                out[x] = p;
                continue;
            }
            // The gloss laid over what is there, premultiplied.
            double keep = 1 - a;
            // Alpha goes through the same blend with a gloss of 1, so the gloss also shows on
            // clear pixels: an opacity of 0.25 over an empty one gives alpha 64.
            auto ch = [&](int shift, double gloss) {
                double under = ((p >> shift) & 0xFF) / 255.0;
                return static_cast<uint32_t>(std::clamp(gloss * a + under * keep, 0.0, 1.0) * 255 + 0.5) << shift;
            };
            out[x] = ch(24, 1.0) | ch(16, cr) | ch(8, cg) | ch(0, cb);
        }
    }
}
