/*
 * Recolours a premultiplied ARGB buffer pixel by pixel: it blends towards the frost colour, raises
 * the alpha near the edges, then adds grain. from_values() fills the parameters from a record, and
 * apply() clamps the three strengths to 0..1 at each run, so a record may hold values outside that
 * range.
 */
#include "app/scripts/ui/app_frosted_dim_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
const Name P_COLOR(AppFrostedDimKernel::FROST_COLOR);
const Name P_FROST(AppFrostedDimKernel::FROST);
const Name P_GRAIN(AppFrostedDimKernel::GRAIN);
const Name P_VIGNETTE(AppFrostedDimKernel::VIGNETTE);

// A repeatable value in -1 .. 1 for a pixel.
double grain_at(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // The low 16 bits map 0 to -1 and 65535 to 1.
    return (h & 0xFFFF) / 32767.5 - 1.0;
}

double channel(uint32_t px, int shift) { return ((px >> shift) & 0xFF) / 255.0; }
uint32_t byte(double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }
}  // namespace

AppFrostedDimKernel::AppFrostedDimKernel() {
    declare_color(P_COLOR, Color(0.80, 0.89, 0.96, 1));
    declare_float(P_FROST, 0.16);
    declare_float(P_GRAIN, 0.05);
    declare_float(P_VIGNETTE, 0.3);
}

void AppFrostedDimKernel::apply(const PixelBuffer& src, const PixelBuffer& dst, const KernelContext&) const {
    const Color frost_color = get_color(P_COLOR);
    const double frost = std::clamp(get_float(P_FROST), 0.0, 1.0);
    const double grain = std::clamp(get_float(P_GRAIN), 0.0, 1.0);
    const double vignette = std::clamp(get_float(P_VIGNETTE), 0.0, 1.0);
    const double w = std::max(1, src.width), h = std::max(1, src.height);
    for (int y = 0; y < src.height; ++y) {
        const uint32_t* in = src.row(y);
        uint32_t* out = dst.row(y);
        const double v = (y + 0.5) / h;
        // The blend falls with height: a frost of 0.16 starts near 0.16 at the top and ends near
        // 0.053 at the foot.
        const double f = frost * (1.0 - 0.67 * v);
        for (int x = 0; x < src.width; ++x) {
            const uint32_t px = in[x];
            double a = channel(px, 24);
            // A fully clear pixel stays clear; without this the vignette below would give it alpha
            // and darken what the cover doesn't touch.
            if (a <= 0) {
                out[x] = 0;
                continue;
            }
            double r = channel(px, 16), g = channel(px, 8), b = channel(px, 0);
            // Premultiplied: the frost's colour at this pixel's coverage.
            r += (frost_color.r * a - r) * f;
            g += (frost_color.g * a - g) * f;
            b += (frost_color.b * a - b) * f;
            const double u = (x + 0.5) / w - 0.5, vv = v - 0.5;
            // Reaches 1 at a corner (0.25 + 0.25, doubled) and 0.5 at the middle of a side.
            const double edge = std::min(1.0, (u * u + vv * vv) * 2.0);
            // Raising the alpha without the colours lets less of the background through. At a
            // corner, alpha 0.66 with vignette 0.3 becomes 0.66 + 0.34 * 0.3 = 0.762.
            a += (1.0 - a) * vignette * edge;
            const double n = grain * grain_at(x, y) * a * 0.5;
            // One n for all three channels keeps the grain grey, and the upper bound a keeps the
            // pixel validly premultiplied.
            r = std::clamp(r + n, 0.0, a);
            g = std::clamp(g + n, 0.0, a);
            b = std::clamp(b + n, 0.0, a);
            out[x] = byte(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
        }
    }
}

std::shared_ptr<AppFrostedDimKernel> AppFrostedDimKernel::from_values(const Value& record) {
    auto kernel = std::make_shared<AppFrostedDimKernel>();
    if (has_member(record, FROST_COLOR)) kernel->set_param(P_COLOR, read_color(member(record, FROST_COLOR), kernel->get_color(P_COLOR)));
    for (Name p : {P_FROST, P_GRAIN, P_VIGNETTE})
        if (is_number(member(record, p.str()))) kernel->set_param(p, read_real(member(record, p.str()), 0.0));
    return kernel;
}
