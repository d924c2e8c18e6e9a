/*
 * Works on images pixel by pixel to recolour, outline and shadow them, and draws small shapes
 * through Canvas. The pixel steps read a source row by row as 32-bit words and write a new image
 * of the same size, leaving the source's pixels as they were. Pending drawing is flushed before
 * pixels are read directly, and the result is marked dirty after direct writes, because Cairo may
 * otherwise work from stale contents.
 */
#include "tools/assetgen/art_kit.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/gradient.h"
#include "platform/render/image.h"

static_assert(std::endian::native == std::endian::little, "the art's pixel layout assumes little-endian");

namespace {
// The stride counts bytes and may be larger than four times the width, so it is added before the
// cast to 32-bit pixels.
uint32_t* row(Image& img, int y) { return reinterpret_cast<uint32_t*>(img.data() + static_cast<long>(y) * img.stride()); }
const uint32_t* row(const Image& img, int y) {
    return reinterpret_cast<const uint32_t*>(img.data() + static_cast<long>(y) * img.stride());
}
uint8_t alpha_of(uint32_t p) { return static_cast<uint8_t>(p >> 24); }

// Takes straight colour in 0..1 and multiplies it by alpha before rounding. Opaque red at alpha
// 0.5 gives 0x80800000: 127.5 rounds to 128 for both alpha and red.
uint32_t premultiplied(double r, double g, double b, double a) {
    auto q = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); };
    a = std::clamp(a, 0.0, 1.0);
    return q(a) << 24 | q(r * a) << 16 | q(g * a) << 8 | q(b * a);
}
}  // namespace

void ArtKit::place(Canvas& canvas, const Image& glyph, Vec2 centre, double size, double turn_degrees) {
    const double native = std::max(glyph.width(), glyph.height());
    // A 136 x 128 glyph asked for at 68 px gets scale 0.5 and is drawn 68 x 64; asked for at 200
    // px it keeps scale 1.
    const double scale = std::min(1.0, size / native);
    const Vec2 half(glyph.width() * scale / 2, glyph.height() * scale / 2);
    Canvas::Saved saved(canvas);
    // The origin moves to the centre before the turn, so the glyph turns about its own middle and
    // not about the canvas corner.
    canvas.translate(centre);
    if (turn_degrees != 0.0) canvas.rotate(turn_degrees * std::numbers::pi / 180.0);
    canvas.draw_image(glyph, {-half, half * 2});
}

std::shared_ptr<Image> ArtKit::recolored(const Image& image, const Color& tint, double amount) {
    auto out = Image::create(image.width(), image.height());
    image.flush();
    for (int y = 0; y < image.height(); ++y) {
        const uint32_t* src = row(image, y);
        uint32_t* dst = row(*out, y);
        for (int x = 0; x < image.width(); ++x) {
            const uint32_t p = src[x];
            const double a = alpha_of(p) / 255.0;
            // A fully transparent pixel has no colour to recover, and the division by alpha below
            // would be by zero.
            if (a <= 0) {
                dst[x] = 0;
                continue;
            }
            // Undoes the premultiplication, so lightness is judged on the true colour and not on
            // how transparent the pixel is. Red 64 at alpha 128 comes back as 0.5.
            const double r = ((p >> 16) & 0xFF) / 255.0 / a, g = ((p >> 8) & 0xFF) / 255.0 / a, b = (p & 0xFF) / 255.0 / a;
            const double light = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            // Keeps the picture's modelling under the tint: black takes 0.3 of the tint, middle
            // lightness 0.775 and white 1.25.
            const double shade = 0.3 + 0.95 * light;
            dst[x] = premultiplied(r + (tint.r * shade - r) * amount, g + (tint.g * shade - g) * amount,
                                   b + (tint.b * shade - b) * amount, a);
        }
    }
    out->mark_dirty();
    return out;
}

// Grows the motif's alpha by stamping a disc at each pixel that is not fully transparent, fills
// the grown shape with the colour and draws the motif on top. The result has the motif's size, so
// a motif closer to the edge than the radius has its outline cut there.
std::shared_ptr<Image> ArtKit::outlined(const Image& motif, double radius, const Color& color) {
    const int w = motif.width(), h = motif.height();
    const int reach = static_cast<int>(std::ceil(radius)) + 1;
    // Antialiased disc weights.
    std::vector<std::pair<Vec2i, double>> disc;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            // With radius 5, a distance of 4 weighs 1, a distance of 5 weighs 0.5 and a distance
            // of 6 weighs 0, which gives the outline a soft edge one pixel wide.
            const double weight = std::clamp(radius + 0.5 - std::hypot(dx, dy), 0.0, 1.0);
            if (weight > 0) disc.push_back({{dx, dy}, weight});
        }
    motif.flush();
    std::vector<double> mask(static_cast<size_t>(w) * h, 0.0);
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = row(motif, y);
        for (int x = 0; x < w; ++x) {
            const double a = alpha_of(src[x]) / 255.0;
            if (a <= 0) continue;
            for (const auto& [d, weight] : disc) {
                const int px = x + d.x, py = y + d.y;
                if (px < 0 || py < 0 || px >= w || py >= h) continue;
                double& m = mask[static_cast<size_t>(py) * w + px];
                // The strongest stamp wins. Adding them up would turn overlapping faint edges
                // solid.
                m = std::max(m, a * weight);
            }
        }
    }
    auto out = Image::create(w, h);
    for (int y = 0; y < h; ++y) {
        uint32_t* dst = row(*out, y);
        for (int x = 0; x < w; ++x) dst[x] = premultiplied(color.r, color.g, color.b, color.a * mask[static_cast<size_t>(y) * w + x]);
    }
    // The direct writes have to be announced before a Canvas draws on the same image.
    out->mark_dirty();
    {
        Canvas c(*out);
        c.draw_image(motif, {0, 0, static_cast<double>(w), static_cast<double>(h)});
    }
    return out;
}

std::shared_ptr<Image> ArtKit::shadow_of(const Image& image, int radius, const Color& color) {
    const int w = image.width(), h = image.height();
    image.flush();
    std::vector<double> a(static_cast<size_t>(w) * h), tmp(a.size());
    for (int y = 0; y < h; ++y) {
        const uint32_t* src = row(image, y);
        for (int x = 0; x < w; ++x) a[static_cast<size_t>(y) * w + x] = alpha_of(src[x]) / 255.0;
    }
    // Three box passes each way come close to a Gaussian.
    const int r = std::max(1, radius / 2);
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                // Past the border the edge pixel is repeated, so the divisor stays the same
                // everywhere. The horizontal pass goes into tmp and the vertical pass reads tmp
                // back into a, since blurring in place would mix in values already blurred.
                for (int k = -r; k <= r; ++k) sum += a[static_cast<size_t>(y) * w + std::clamp(x + k, 0, w - 1)];
                tmp[static_cast<size_t>(y) * w + x] = sum / (2 * r + 1);
            }
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                double sum = 0;
                for (int k = -r; k <= r; ++k) sum += tmp[static_cast<size_t>(std::clamp(y + k, 0, h - 1)) * w + x];
                a[static_cast<size_t>(y) * w + x] = sum / (2 * r + 1);
            }
    }
    auto out = Image::create(w, h);
    for (int y = 0; y < h; ++y) {
        uint32_t* dst = row(*out, y);
        for (int x = 0; x < w; ++x) dst[x] = premultiplied(color.r, color.g, color.b, color.a * a[static_cast<size_t>(y) * w + x]);
    }
    out->mark_dirty();
    return out;
}

void ArtKit::sparkle(Canvas& canvas, Vec2 c, double radius, const Color& color) {
    // The curves' control points sit this close to the centre, which pulls the four sides inward
    // and leaves thin tips.
    const double waist = radius * 0.22;
    canvas.begin_path();
    canvas.move_to({c.x, c.y - radius});
    canvas.quad_to({c.x + waist, c.y - waist}, {c.x + radius, c.y});
    canvas.quad_to({c.x + waist, c.y + waist}, {c.x, c.y + radius});
    canvas.quad_to({c.x - waist, c.y + waist}, {c.x - radius, c.y});
    canvas.quad_to({c.x - waist, c.y - waist}, {c.x, c.y - radius});
    canvas.close_path();
    canvas.fill_path(color);
}

std::vector<Vec2> ArtKit::star_points(Vec2 centre, double outer, double inner, int points) {
    std::vector<Vec2> out;
    for (int i = 0; i < 2 * points; ++i) {
        // Canvas y grows downward, so -pi/2 points up. Four points give eight corners 45 degrees
        // apart, even ones at outer and odd ones at inner; zero points give an empty list.
        double a = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        out.push_back(centre + Vec2(std::cos(a), std::sin(a)) * (i % 2 ? inner : outer));
    }
    return out;
}

void ArtKit::glow(Canvas& canvas, Vec2 centre, double radius, const Color& color) {
    Gradient g = Gradient::radial(centre, radius,
                                  {{0.0, color}, {0.55, color.with_alpha(color.a * 0.45)}, {1.0, color.with_alpha(0)}},
                                  true);
    canvas.fill_circle(centre, radius, Paint(g));
}

int ArtKit::visible_pixels(const Image& image) {
    image.flush();
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uint32_t* src = row(image, y);
        for (int x = 0; x < image.width(); ++x) n += alpha_of(src[x]) >= 128;
    }
    return n;
}
