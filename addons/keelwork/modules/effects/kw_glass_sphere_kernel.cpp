/*
 * Lights a flat picture as if it were the front of a glass ball, pixel by pixel. light_of turns
 * the parameters into unit vectors and sines once per call, so shade needs no trigonometry for
 * each pixel. Pixel centres are mapped to -1 to 1 across the buffer, shade gives the light's terms
 * there, and apply multiplies the picture's colour by the body light and adds white on top. The
 * swirl does not depend on the light, so it comes from a table kept between calls.
 */
#include "addons/keelwork/modules/effects/kw_glass_sphere_kernel.h"

#include <algorithm>
#include <cmath>

#include "addons/keelwork/modules/effects/kw_contact_shadow.h"

namespace {
struct Light {
    double lx, ly, lz;  // toward the light
    double hx, hy, hz;  // half-way to the viewer
    double cos_body, sin_body;
    double cos_swirl, sin_swirl;
    double sheen_center;
};

struct Shade {
    double diffuse, specular, sheen, rim;
};

// Raises by repeated squaring: for n = 48 only x^32 and x^16 are multiplied in, over six rounds. n
// must not be negative, or the loop would not end.
inline double pow_n(double x, int n) {
    double r = 1;
    while (n) {
        if (n & 1) r *= x;
        x *= x;
        n >>= 1;
    }
    return r;
}

// The whole factor 3 on the angle gives three streaks and hides the jump of atan2 from pi to -pi.
// The factor 4r(1 - r) is 0 at the centre and the rim and 1 at r = 0.5; beyond the rim it turns
// negative, but apply does not light those pixels.
double swirl_at(const Light& l, double cx, double cy) {
    double qx = l.cos_swirl * cx - l.sin_swirl * cy;
    double qy = l.sin_swirl * cx + l.cos_swirl * cy;
    double r = std::hypot(qx, qy);
    // Streaks curling out from the middle, strongest half-way out: nothing gathers at the centre.
    double band = 0.5 + 0.5 * std::sin(3 * std::atan2(qy, qx) + 7.5 * r);
    return band * band * 4 * r * (1 - r);
}

// The light's part of the look; the swirl is swirl_at's.
Shade shade(const Light& l, double cx, double cy) {
    // Back into the screen's frame: the drawing turned this point by the body's rotation.
    double px = l.cos_body * cx - l.sin_body * cy;
    double py = l.sin_body * cx + l.cos_body * cy;
    // Height of the unit sphere above this point; the clamp keeps rounding at the rim from giving
    // the root a negative number.
    double z = std::sqrt(std::max(0.0, 1 - px * px - py * py));
    Shade s{};
    s.diffuse = std::max(0.0, px * l.lx + py * l.ly + z * l.lz);
    s.specular = pow_n(std::max(0.0, px * l.hx + py * l.hy + z * l.hz), 48);
    // Rises steeply at the edge: 0 in the middle, about 0.002 half-way out and 1 at the rim.
    s.rim = pow_n(1 - z, 3);
    double d = (px + py) - l.sheen_center;
    s.sheen = std::exp(-d * d * 9.0) * (0.35 + 0.65 * z);
    return s;
}

Light light_of(const PixelKernel& k) {
    Vec2 d = k.get_vec2("light_direction");
    // The floor keeps len above zero even for a zero direction, so the divisions below hold.
    double h = std::max(1e-3, k.get_float("light_height"));
    double len = std::sqrt(d.x * d.x + d.y * d.y + h * h);
    Light l{};
    l.lx = d.x / len, l.ly = d.y / len, l.lz = h / len;
    double hx = l.lx, hy = l.ly, hz = l.lz + 1;
    double hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    l.hx = hx / hl, l.hy = hy / hl, l.hz = hz / hl;
    double b = k.get_float("body_rotation"), t = k.get_float("swirl_tilt");
    l.cos_body = std::cos(b), l.sin_body = std::sin(b);
    l.cos_swirl = std::cos(t), l.sin_swirl = std::sin(t);
    // The sheen rests toward the light and drifts along the diagonal with its phase.
    l.sheen_center = -0.55 + 0.3 * std::sin(k.get_float("sheen_phase"));
    return l;
}

inline uint32_t channel(double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 1.0) * 255 + 0.5); }
}  // namespace

KWGlassSphereKernel::KWGlassSphereKernel() {
    declare_vec2("light_direction", KWContactShadow::LIGHT_DIRECTION);
    declare_float("light_height", KWContactShadow::LIGHT_HEIGHT);
    declare_float("body_rotation", 0);
    declare_float("swirl_tilt", 0);
    declare_float("sheen_phase", 0);
}

// Uses the same specular and sheen weights as apply, without rim and swirl; change them in both
// places together.
double KWGlassSphereKernel::highlight_at(Vec2 body_point) const {
    Shade s = shade(light_of(*this), body_point.x, body_point.y);
    return 0.9 * s.specular + 0.22 * s.sheen;
}

void KWGlassSphereKernel::apply(const PixelBuffer& src, const PixelBuffer& dst, const KernelContext&) const {
    const Light l = light_of(*this);
    const double sx = 2.0 / std::max(1, src.width), sy = 2.0 / std::max(1, src.height);
    double tilt = get_float("swirl_tilt");
    // Size and tilt are all that swirl_at's result depends on here, so a change of light, body
    // rotation or sheen phase keeps the table. Anything new that swirl_at reads must join this
    // test.
    if (_swirl_w != src.width || _swirl_h != src.height || _swirl_tilt != tilt) {
        _swirl.assign(static_cast<size_t>(src.width) * static_cast<size_t>(std::max(0, src.height)), 0.0f);
        for (int y = 0; y < src.height; ++y)
            for (int x = 0; x < src.width; ++x)
                _swirl[static_cast<size_t>(y) * static_cast<size_t>(src.width) + static_cast<size_t>(x)] =
                    static_cast<float>(swirl_at(l, (x + 0.5) * sx - 1, (y + 0.5) * sy - 1));
        _swirl_w = src.width, _swirl_h = src.height, _swirl_tilt = tilt;
    }
    for (int y = 0; y < src.height; ++y) {
        const uint32_t* in = src.row(y);
        uint32_t* out = dst.row(y);
        double cy = (y + 0.5) * sy - 1;
        for (int x = 0; x < src.width; ++x) {
            uint32_t p = in[x];
            uint32_t a = p >> 24;
            double cx = (x + 0.5) * sx - 1;
            // Clear pixels are copied before the division by alpha, and pixels outside the unit
            // circle keep their colour unlit.
            if (a == 0 || cx * cx + cy * cy > 1) {
                out[x] = p;
                continue;
            }
            // Takes the premultiplied colour back to plain 0 to 1: alpha 128 with red 64 gives
            // 0.5. mix multiplies by alpha again, and alpha itself is written back unchanged, so
            // the outline stays.
            double inv = 1.0 / a;
            double r = ((p >> 16) & 0xFF) * inv, g = ((p >> 8) & 0xFF) * inv, b = (p & 0xFF) * inv;
            Shade s = shade(l, cx, cy);
            double swirl = _swirl[static_cast<size_t>(y) * static_cast<size_t>(src.width) + static_cast<size_t>(x)];
            double body = (0.38 + 0.72 * s.diffuse) * (1 + 0.3 * swirl);
            double white = 0.9 * s.specular + 0.22 * s.sheen + 0.3 * s.rim + 0.06 * swirl;
            double alpha = a / 255.0;
            auto mix = [&](double c) { return (c * body + white) * alpha; };
            out[x] = (a << 24) | (channel(mix(r)) << 16) | (channel(mix(g)) << 8) | channel(mix(b));
        }
    }
}
