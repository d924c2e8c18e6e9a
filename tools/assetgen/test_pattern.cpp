// A test pattern: colour bars, a grey ramp, soft and hard edges, circles and a grid, so a change
// in the drawing stack shows as a changed committed file.
#include <cmath>
#include <numbers>

#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "tools/assetgen/asset_registry.h"

namespace {
// Draws one 256 by 256 image in horizontal bands and hands it to the output as a PNG. Top to
// bottom come eight colour bars, sixteen grey steps, a three-colour gradient and a translucent
// grid with curved shapes laid over it. The canvas lives in an inner scope, so it is gone before
// the image is written. Returns false if the image cannot be created or the write fails.
bool make_test_pattern(AssetOutput& out) {
    constexpr int W = 256, H = 256;
    auto image = Image::create(W, H);
    if (!image) return false;
    {
        Canvas c(*image);
        c.fill_rect({0, 0, W, H}, Color::hex(0x101010));
        const unsigned bars[] = {0xFFFFFF, 0xFFFF00, 0x00FFFF, 0x00FF00, 0xFF00FF, 0xFF0000, 0x0000FF, 0x000000};
        for (int i = 0; i < 8; ++i) c.fill_rect({i * 32.0, 0, 32, 96}, Color::hex(bars[i]));
        // Dividing by 15, not 16, makes the last of the sixteen steps pure white: i = 0 gives 0
        // and i = 15 gives 1.
        for (int i = 0; i < 16; ++i) c.fill_rect({i * 16.0, 96, 16, 32}, Color(i / 15.0, i / 15.0, i / 15.0, 1));
        Gradient ramp = Gradient::linear({0, 0}, {W, 0}, {{0, Color(1, 0, 0, 1)}, {0.5, Color(0, 1, 0, 1)}, {1, Color(0, 0, 1, 1)}});
        c.fill_rect({0, 128, W, 24}, Paint(ramp));
        for (int i = 0; i <= 8; ++i) {
            c.draw_line({i * 32.0, 160}, {i * 32.0, H}, Color(1, 1, 1, 0.35), Stroke(1));
            c.draw_line({0, 160 + i * 12.0}, {W, 160 + i * 12.0}, Color(1, 1, 1, 0.35), Stroke(1));
        }
        c.fill_circle({64, 208}, 36, Color(1, 0.6, 0.2, 0.8));
        c.stroke_circle({192, 208}, 36, Color(0.4, 0.8, 1, 1), Stroke(6));
        c.draw_arc({192, 208}, 22, 0, std::numbers::pi * 1.5, Color(1, 1, 1, 1), Stroke(4, LineCap::Round));
        c.fill_rounded_rect({112, 176, 32, 64}, CornerRadii(12), Color(0.9, 0.9, 0.9, 0.5));
    }
    return out.write_png("assets/platform/test_pattern.png", *image);
}
}  // namespace

ASSETGEN_FAMILY(test_pattern, "a test pattern of the drawing stack (assets/platform/test_pattern.png)",
                make_test_pattern);
