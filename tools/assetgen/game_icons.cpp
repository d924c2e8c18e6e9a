// The game's icons: 128 x 128 glyphs on a transparent canvas (energy, coin, star, information,
// build, travel, map and compass), from colour emoji at their own
// strike size or drawn as vectors, each with a soft shadow.
#include <cmath>
#include <numbers>
#include <string>

#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "tools/assetgen/art_kit.h"
#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/emoji_strike.h"

namespace {
constexpr int SIDE = 128;

void info_glyph(Canvas& c) {
    const Color ink(0.93, 0.96, 1.0, 1);
    c.stroke_circle({64, 64}, 46, ink, Stroke(10));
    c.fill_circle({64, 38}, 8, ink);
    c.fill_rounded_rect({56, 54, 16, 44}, CornerRadii(6), ink);
}

// The glyph with a soft shadow beneath, on the icon canvas.
std::shared_ptr<Image> finish(const Image& glyph_layer) {
    auto shade = ArtKit::shadow_of(glyph_layer, 6, Color(0, 0.02, 0.08, 0.5));
    auto out = Image::create(SIDE, SIDE);
    Canvas c(*out);
    c.draw_image(*shade, {0, 3, SIDE, SIDE});
    c.draw_image(glyph_layer, {0, 0, SIDE, SIDE});
    return out;
}

bool make_icon(AssetOutput& out, EmojiStrike& emoji, const std::string& path, char32_t glyph, double size,
               double turn = 0.0) {
    auto g = emoji.glyph(glyph);
    if (!g) return false;
    auto layer = Image::create(SIDE, SIDE);
    {
        Canvas c(*layer);
        ArtKit::place(c, *g, {64, 62}, size, turn);
    }
    return out.write_png(path, *finish(*layer));
}

bool make_game_icons(AssetOutput& out) {
    EmojiStrike emoji;
    if (!emoji.ok()) return false;
    const std::string dir = "assets/game/art/icons/";
    bool ok = true;
    ok &= make_icon(out, emoji, dir + "energy.png", 0x26A1, 108);
    ok &= make_icon(out, emoji, dir + "coin.png", 0x1FA99, 104);
    ok &= make_icon(out, emoji, dir + "star.png", 0x2B50, 108);
    ok &= make_icon(out, emoji, dir + "build.png", 0x1F528, 104);
    // The aircraft's nose points up and to the right, 45 degrees above the horizontal.
    ok &= make_icon(out, emoji, dir + "travel.png", 0x2708, 104);
    ok &= make_icon(out, emoji, dir + "map.png", 0x1F5FA, 108);
    ok &= make_icon(out, emoji, dir + "compass.png", 0x1F9ED, 108);
    auto info = Image::create(SIDE, SIDE);
    {
        Canvas c(*info);
        info_glyph(c);
    }
    ok &= out.write_png(dir + "info.png", *finish(*info));
    return ok;
}
}  // namespace

ASSETGEN_FAMILY(game_icons, "the game's 128 x 128 icons (assets/game/art/icons/*.png)",
                make_game_icons);
