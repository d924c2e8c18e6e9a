#include "addons/keelwork/modules/fx/kw_disintegrate_kernel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "addons/keelwork/modules/fx/kw_pixel_noise.h"

namespace {
const Name P_PROGRESS(KWDisintegrateKernel::PROGRESS);
const Name P_GRAIN(KWDisintegrateKernel::GRAIN);
const Name P_EMBER(KWDisintegrateKernel::EMBER_WIDTH);
const Name P_DRIFT(KWDisintegrateKernel::DRIFT);

// Everything one apply needs, worked out once from the parameters and the buffer.
struct Front {
    int w = 1, h = 1;
    int cell = 1;
    double progress = 0;
    double band = 0.1;  // width of the burning phase, in units of progress
    double edge = 0.6;  // how far ahead of the front the glow reaches, in units of the phase
    double drift_px = 0;

    // The phase of a cell: <= 0 intact, 0..1 breaking, >= 1 gone.
    double phase(int cx, int cy) const {
        double u = (cx + 0.5) * cell / w, v = (cy + 0.5) * cell / h;
        // 0 at the top right, 1 at the bottom left; the corners of a picture are mostly empty
        // canvas, so the sweep spans its middle and the front reaches the mark early.
        double sweep = (((1.0 - u) + v) * 0.5 - 0.2) / 0.6;
        double death = 0.55 * std::clamp(sweep, 0.0, 1.0) + 0.45 * kw_fx::unit_hash(cx, cy);
        return (progress * (1.0 + band) - death) / band;
    }
    // The phase between cell centres, so the glow ahead of the front is smooth, not blocky.
    double smooth_phase(int x, int y) const {
        double gx = (x + 0.5) / cell - 0.5, gy = (y + 0.5) / cell - 0.5;
        int x0 = static_cast<int>(std::floor(gx)), y0 = static_cast<int>(std::floor(gy));
        double fx = gx - x0, fy = gy - y0;
        double top = phase(x0, y0) * (1 - fx) + phase(x0 + 1, y0) * fx;
        double bottom = phase(x0, y0 + 1) * (1 - fx) + phase(x0 + 1, y0 + 1) * fx;
        return top * (1 - fy) + bottom * fy;
    }
    // How far a breaking piece has moved: up and to the right, each at its own angle.
    void offset(int cx, int cy, double s, double& dx, double& dy) const {
        if (s <= 0 || drift_px <= 0) {
            dx = dy = 0;
            return;
        }
        double turn = (kw_fx::unit_hash(cx, cy, 7) - 0.5) * 1.1;
        double ax = 0.6, ay = -0.8;
        double c = std::cos(turn), sn = std::sin(turn);
        double amount = drift_px * s * s;
        dx = (ax * c - ay * sn) * amount;
        dy = (ax * sn + ay * c) * amount;
    }
};

int floor_div(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

KWDisintegrateKernel::KWDisintegrateKernel() {
    declare_float(P_PROGRESS, 0.0);
    declare_float(P_GRAIN, 0.5);
    declare_float(P_EMBER, 0.5);
    declare_float(P_DRIFT, 0.5);
}

void KWDisintegrateKernel::apply(const PixelBuffer& src, const PixelBuffer& dst, const KernelContext& context) const {
    double progress = std::clamp(get_float(P_PROGRESS), 0.0, 1.0);
    if (progress <= 0) {
        for (int y = 0; y < src.height; ++y) std::memcpy(dst.row(y), src.row(y), static_cast<size_t>(src.width) * 4);
        return;
    }
    if (progress >= 1) {
        for (int y = 0; y < dst.height; ++y) std::memset(dst.row(y), 0, static_cast<size_t>(dst.width) * 4);
        return;
    }
    double scale = context.pixel_scale > 0 ? context.pixel_scale : 1.0;
    Front f;
    f.w = std::max(1, src.width);
    f.h = std::max(1, src.height);
    f.progress = progress;
    f.cell = std::max(1, static_cast<int>(std::lround((3.0 + 15.0 * std::clamp(get_float(P_GRAIN), 0.0, 1.0)) * scale)));
    f.band = 0.04 + 0.3 * std::clamp(get_float(P_EMBER), 0.0, 1.0);
    f.edge = 0.35 + 1.2 * std::clamp(get_float(P_EMBER), 0.0, 1.0);
    f.drift_px = 70.0 * std::clamp(get_float(P_DRIFT), 0.0, 2.0) * scale;
    const Color ember = EMBER_COLOR;

    for (int y = 0; y < src.height; ++y) {
        const uint32_t* in = src.row(y);
        uint32_t* out = dst.row(y);
        int cy0 = y / f.cell;
        for (int x = 0; x < src.width; ++x) {
            int cx0 = x / f.cell;
            double own = f.phase(cx0, cy0);
            if (own <= -f.edge) {
                out[x] = in[x];
                continue;
            }
            if (own <= 0) {
                // Just ahead of the front the picture glows where it is about to break.
                uint32_t p = in[x];
                uint32_t a8 = p >> 24;
                if (a8 == 0) {
                    out[x] = 0;
                    continue;
                }
                double near = std::min(0.0, f.smooth_phase(x, y));
                double heat = 0.8 * std::max(0.0, 1.0 + near / f.edge);
                heat *= heat * heat;
                double a = a8 / 255.0;
                double r = ((p >> 16) & 0xFF) / 255.0 / a, g = ((p >> 8) & 0xFF) / 255.0 / a, b = (p & 0xFF) / 255.0 / a;
                out[x] = kw_fx::pack_premultiplied(r + (ember.r - r) * heat, g + (ember.g - g) * heat,
                                                   b + (ember.b - b) * heat, a);
                continue;
            }
            // This spot's own piece has left; find the piece that drifted here, if any.
            double qx = x, qy = y;
            int cx = cx0, cy = cy0;
            double s = 0;
            for (int k = 0; k < 2; ++k) {
                s = f.phase(cx, cy);
                double dx, dy;
                f.offset(cx, cy, s, dx, dy);
                qx = x - dx;
                qy = y - dy;
                cx = floor_div(static_cast<int>(std::floor(qx)), f.cell);
                cy = floor_div(static_cast<int>(std::floor(qy)), f.cell);
            }
            s = f.phase(cx, cy);
            int sx = static_cast<int>(std::floor(qx)), sy = static_cast<int>(std::floor(qy));
            if (s <= 0 || s >= 1 || sx < 0 || sy < 0 || sx >= src.width || sy >= src.height) {
                out[x] = 0;
                continue;
            }
            // The piece shrinks towards its centre as it burns.
            double lx = (qx - cx * f.cell) / f.cell - 0.5, ly = (qy - cy * f.cell) / f.cell - 0.5;
            double half = 0.5 * (1.0 - 0.7 * s);
            if (std::max(std::abs(lx), std::abs(ly)) > half) {
                out[x] = 0;
                continue;
            }
            uint32_t p = src.row(sy)[sx];
            uint32_t a8 = p >> 24;
            if (a8 == 0) {
                out[x] = 0;
                continue;
            }
            double a = a8 / 255.0;
            double r = ((p >> 16) & 0xFF) / 255.0 / a, g = ((p >> 8) & 0xFF) / 255.0 / a, b = (p & 0xFF) / 255.0 / a;
            double glow = kw_fx::smoothstep(0.0, 0.3, s);
            r += (ember.r - r) * glow;
            g += (ember.g - g) * glow;
            b += (ember.b - b) * glow;
            // A hot core early on, cooling as the piece fades.
            double heat = glow * (1.0 - s) * 0.5;
            r += (1 - r) * heat;
            g += (1 - g) * heat;
            b += (1 - b) * heat;
            out[x] = kw_fx::pack_premultiplied(r, g, b, a * (1.0 - s * s));
        }
    }
}
