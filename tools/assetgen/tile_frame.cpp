// The frame drawn over every tile (assets/game/art/tile_frame.png): a light bevel along the
// card's rounded edge and a little depth at its foot, clear in the middle so the picture shows.
#include "platform/render/canvas.h"
#include "platform/render/gradient.h"
#include "platform/render/image.h"
#include "tools/assetgen/asset_registry.h"

namespace {
bool make_tile_frame(AssetOutput& out) {
    constexpr double S = 256;
    // The card's own measures at this size: inset 3, corners 25.
    const Rect2 card{3, 3, S - 6, S - 6};
    const CornerRadii corners(25);
    auto image = Image::create(256, 256);
    if (!image) return false;
    {
        Canvas c(*image);
        c.save();
        c.clip_rounded_rect(card, corners);
        // Depth at the foot and a faint sheen at the head.
        c.fill_rect(card, Paint(Gradient::linear({0, 176}, {0, S - 3}, {{0, Color(0, 0, 0, 0)}, {1, Color(0, 0, 0, 0.22)}})));
        c.fill_rect(card, Paint(Gradient::linear({0, 3}, {0, 70}, {{0, Color(1, 1, 1, 0.12)}, {1, Color(1, 1, 1, 0)}})));
        c.restore();
        // The bevel: bright along the top edge, fading down the sides.
        const Rect2 bevel = card.grow(-3.5);
        c.stroke_rounded_rect(bevel, CornerRadii(22),
                              Paint(Gradient::linear({0, 6}, {0, S - 6},
                                                     {{0, Color(1, 1, 1, 0.42)}, {0.45, Color(1, 1, 1, 0.1)},
                                                      {1, Color(1, 1, 1, 0.04)}})),
                              3.0);
        // A dark hairline just inside it, so the bevel reads on light cards too.
        c.stroke_rounded_rect(card.grow(-6.5), CornerRadii(19), Color(0, 0, 0, 0.12), 1.5);
    }
    return out.write_png("assets/game/art/tile_frame.png", *image);
}
}  // namespace

ASSETGEN_FAMILY(tile_frame, "the frame drawn over every tile (assets/game/art/tile_frame.png)", make_tile_frame);
