/*
 * Lays a slanted band of light over a picture and can dissolve it grain by grain, in one pass over
 * its pixels. apply() reads the parameters once, answers the two plain cases with a copy or a
 * clear, and otherwise works out each pixel's dissolve phase and its light from band_at(). Colours
 * are mixed in straight form, light first and ember second, then packed back to premultiplied.
 */
#include "addons/keelwork/modules/fx/kw_shine_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "addons/keelwork/modules/fx/kw_pixel_noise.h"

namespace {
const Name P_PROGRESS(KWShineKernel::PROGRESS);
const Name P_BAND(KWShineKernel::BAND_STRENGTH);
const Name P_DISSOLVE(KWShineKernel::DISSOLVE);
const Name P_ALPHA_ONLY(KWShineKernel::ALPHA_ONLY);

// The band leans this much: its axis runs x + SLANT * y.
constexpr double SLANT = 0.45;
// Half the band's width and the reach past both ends, in units of the axis.
constexpr double HALF_WIDTH = 0.10;
// Larger than HALF_WIDTH, so the band is wholly off the picture at progress 0 and 1, with its
// centre at -0.16 and 1.16.
constexpr double REACH = HALF_WIDTH * 1.6;
// The dissolve's grains, in layout units, and the width of their glowing phase.
constexpr double GRAIN_UNITS = 6.0;
constexpr double EMBER_BAND = 0.18;
}  // namespace

KWShineKernel::KWShineKernel() {
    declare_float(P_PROGRESS, 0.0);
    declare_float(P_BAND, 0.0);
    declare_float(P_DISSOLVE, 0.0);
    declare_float(P_ALPHA_ONLY, 0.0);
}

double KWShineKernel::band_at(double axis, double progress) {
    double centre = -REACH + std::clamp(progress, 0.0, 1.0) * (1.0 + 2 * REACH);
    double d = std::abs(axis - centre) / HALF_WIDTH;
    if (d >= 1) return 0;
    // A wide soft lobe plus a narrow bright core: at d = 0.5 the core is almost gone and the
    // result is about 0.55 * 0.5625 = 0.31.
    double soft = (1 - d * d) * (1 - d * d);
    double core = std::exp(-d * d * 28.0);
    return std::min(1.0, 0.55 * soft + 0.45 * core);
}

void KWShineKernel::apply(const PixelBuffer& src, const PixelBuffer& dst, const KernelContext& context) const {
    double strength = std::clamp(get_float(P_BAND), 0.0, 1.0);
    double dissolve = std::clamp(get_float(P_DISSOLVE), 0.0, 1.0);
    double progress = get_float(P_PROGRESS);
    bool alpha_only = get_float(P_ALPHA_ONLY) > 0.5;
    // Nothing to do means an exact copy, without the rounding of unpacking and packing.
    if (strength <= 0 && dissolve <= 0) {
        for (int y = 0; y < src.height; ++y) std::memcpy(dst.row(y), src.row(y), static_cast<size_t>(src.width) * 4);
        return;
    }
    if (dissolve >= 1) {
        for (int y = 0; y < dst.height; ++y) std::memset(dst.row(y), 0, static_cast<size_t>(dst.width) * 4);
        return;
    }
    double scale = context.pixel_scale > 0 ? context.pixel_scale : 1.0;
    // At least 1, because the pixel coordinates are divided by it.
    int grain = std::max(1, static_cast<int>(std::lround(GRAIN_UNITS * scale)));
    // Scales the axis so that the top left corner is 0 and the far corner just under 1.
    double axis_span = src.width + SLANT * src.height;
    const Color light = LIGHT_COLOR, ember = EMBER_COLOR;

    for (int y = 0; y < src.height; ++y) {
        const uint32_t* in = src.row(y);
        uint32_t* out = dst.row(y);
        double v = src.height > 0 ? static_cast<double>(y) / src.height : 0;
        for (int x = 0; x < src.width; ++x) {
            uint32_t p = in[x];
            uint32_t a8 = p >> 24;
            // Must come before the colours are divided by alpha below.
            if (a8 == 0) {
                out[x] = 0;
                continue;
            }
            double a = a8 / 255.0;
            double fade = 1.0, glow = 0.0;
            if (dissolve > 0) {
                // Grains go from the top down, each at its own moment.
                double death = 0.4 * v + 0.6 * kw_fx::unit_hash(x / grain, y / grain, 3);
                // Phase of the grain: 0 or less is intact, 1 or more is gone. Stretching dissolve
                // by the band's width lets even the latest grain finish as dissolve nears 1. With
                // dissolve 0.5 and death 0.5, s = (0.59 - 0.5) / 0.18 = 0.5: half faded and in
                // full glow.
                double s = (dissolve * (1.0 + EMBER_BAND) - death) / EMBER_BAND;
                if (s >= 1) {
                    out[x] = 0;
                    continue;
                }
                if (s > 0) {
                    fade = 1.0 - s;
                    glow = kw_fx::smoothstep(0.0, 0.5, s);
                }
            }
            double k = strength > 0 ? strength * band_at((x + SLANT * y) / axis_span, progress) : 0.0;
            // Pixels that neither effect touches keep their exact word.
            if (k <= 0 && fade >= 1) {
                out[x] = p;
                continue;
            }
            double r = ((p >> 16) & 0xFF) / 255.0 / a, g = ((p >> 8) & 0xFF) / 255.0 / a, b = (p & 0xFF) / 255.0 / a;
            if (k > 0) {
                // Masked by alpha alone the light reaches dark facets as well; otherwise it
                // follows the picture's own brightness.
                if (!alpha_only) k *= 0.25 + 0.75 * std::max({r, g, b});
                r += (light.r - r) * k;
                g += (light.g - g) * k;
                b += (light.b - b) * k;
            }
            if (glow > 0) {
                // Mixed after the light, so a grain in full glow shows the ember colour whatever
                // the band adds.
                r += (ember.r - r) * glow;
                g += (ember.g - g) * glow;
                b += (ember.b - b) * glow;
            }
            out[x] = kw_fx::pack_premultiplied(r, g, b, a * fade);
        }
    }
}
