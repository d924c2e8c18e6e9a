// The producer's mark: a candle medallion over the lettered name, on a transparent canvas, for
// the kit's producer card.
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/text_layout.h"
#include "tools/assetgen/art_kit.h"
#include "tools/assetgen/asset_registry.h"

namespace {
constexpr double PI = std::numbers::pi;
constexpr int SIDE = 800;
// Above the middle of the 800-pixel canvas, which leaves the lower part to the name: the
// medallion's shadow ends at 300 + 8 + 236 = 544 and the lettering starts at 548.
const Vec2 CENTRE(400, 300);

const Color GOLD_LIGHT = Color::hex(0xF6DA8E);
const Color GOLD = Color::hex(0xD8A646);
const Color GOLD_DEEP = Color::hex(0x9C6A22);
const Color INK_LIGHT = Color::hex(0x26305A);
const Color INK = Color::hex(0x141A36);
const Color INK_DEEP = Color::hex(0x0B0F22);
const Color IVORY = Color::hex(0xF4EBD6);
const Color WAX_SHADE = Color::hex(0xCDBE9E);

TextStyle lettering(double size) {
    TextStyle s;
    s.family = "Quicksand";
    s.weight = 700;
    s.size = size;
    s.wrap = TextWrap::None;
    return s;
}

// Letters set one by one with extra room between them, centred on `centre_x`.
void draw_tracked(Canvas& c, const std::string& text, double size, double tracking, double centre_x, double top,
                  const Paint& paint) {
    // Works in two passes, because the full width must be known before the first letter can be
    // placed. Each letter is laid out alone, so the font's kerning between pairs plays no part.
    TextStyle style = lettering(size);
    std::vector<double> advances;
    double total = 0;
    // Takes one byte as one letter, so `text` must be plain ASCII; a UTF-8 letter of several bytes
    // would be split.
    for (char ch : text) {
        double w = TextLayout::make(std::string(1, ch), style)->size().x;
        advances.push_back(w);
        total += w;
    }
    // There is one gap fewer than there are letters: the eight of PELLWICK at a tracking of 10 add
    // 70.
    total += tracking * static_cast<double>(text.size() - 1);
    double x = centre_x - total / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        c.draw_text(std::string(1, text[i]), style, {x, top}, paint);
        x += advances[i] + tracking;
    }
}

// A four-pointed sparkle.
void sparkle(Canvas& c, Vec2 at, double r, const Color& color) {
    c.fill_polygon(ArtKit::star_points(at, r, r * 0.22, 4), color);
}

// A flame from its tip down to a round base.
void flame_path(Canvas& c, Vec2 tip, Vec2 base, double half_width) {
    // Leaves the outline as the canvas's current path, so the caller must fill it before beginning
    // another. The side handles reach 1.25 half widths out, but the curve itself stays inside
    // them. The two handles at the tip differ, 0.35 against 0.55, which keeps the flame from being
    // a mirror image of itself.
    double h = base.y - tip.y;
    c.begin_path();
    c.move_to(tip);
    c.curve_to(tip + Vec2(half_width * 0.35, h * 0.35), base + Vec2(half_width * 1.25, -h * 0.42),
               base + Vec2(half_width * 0.02, 0));
    c.curve_to(base + Vec2(-half_width * 1.25, -h * 0.42), tip + Vec2(-half_width * 0.55, h * 0.45), tip);
    c.close_path();
}

// Paints from back to front, each layer covering part of the one before: shadow, rim, face, beads,
// glow, dish, candle, flame. Moving a step changes what hides what.
void draw_emblem(Canvas& c) {
    // Soft shadow under the medallion so it sits on any ground.
    c.fill_circle(CENTRE + Vec2(0, 8), 236,
                  Paint(Gradient::radial(CENTRE + Vec2(0, 8), 236,
                                         {{0.88, Color(0, 0, 0, 0.35)}, {1.0, Color(0, 0, 0, 0)}}, true)));
    // Rim and face.
    Gradient rim = Gradient::linear(CENTRE + Vec2(-160, -200), CENTRE + Vec2(160, 200),
                                    {{0, GOLD_LIGHT}, {0.45, GOLD}, {1, GOLD_DEEP}});
    c.fill_circle(CENTRE, 226, Paint(rim));
    Gradient face = Gradient::radial(CENTRE + Vec2(0, -40), 230, {{0, INK_LIGHT}, {0.65, INK}, {1, INK_DEEP}}, true);
    // Smaller than the rim disc under it, so a gold band 226 - 210 = 16 pixels wide stays visible.
    c.fill_circle(CENTRE, 210, Paint(face));
    c.stroke_circle(CENTRE, 194, GOLD.with_alpha(0.45), Stroke(2.5));
    // Small beads on the inner ring, like a struck seal.
    for (int i = 0; i < 36; ++i) {
        double a = i * 2 * PI / 36;
        // Beads sit every 10 degrees. Numbers 0, 9, 18 and 27 are left out, since those are the
        // four quarter points where the next loop puts its sparkles at the same radius.
        if (i % 9 == 0) continue;
        c.fill_circle(CENTRE + Vec2(std::cos(a), std::sin(a)) * 181, 2.6, GOLD.with_alpha(0.55));
    }
    for (int i = 0; i < 4; ++i) {
        double a = i * PI / 2;
        sparkle(c, CENTRE + Vec2(std::cos(a), std::sin(a)) * 181, 9, GOLD_LIGHT.with_alpha(0.9));
    }

    {
        // The glow reaches up to y = 226 - 170 = 56 while the face ends at 300 - 210 = 90, so
        // without the clip it would spill over the rim. `keep` holds the clip to this block; left
        // in force, it would cut away the lettering, which lies below the circle.
        Canvas::Saved keep(c);
        c.begin_path();
        c.add_circle(CENTRE, 210);
        c.clip_path();
        // Warm light around the flame.
        Vec2 glow_at(400, 226);
        c.fill_circle(glow_at, 170,
                      Paint(Gradient::radial(glow_at, 170,
                                             {{0, Color(1.0, 0.78, 0.36, 0.42)},
                                              {0.45, Color(1.0, 0.62, 0.2, 0.16)},
                                              {1, Color(1.0, 0.5, 0.1, 0)}},
                                             true)));
    }

    // Holder: a shallow gold dish.
    c.fill_ellipse({400, 428}, {92, 20}, Paint(Gradient::linear({308, 0}, {492, 0},
                                                                 {{0, GOLD_DEEP}, {0.45, GOLD_LIGHT}, {1, GOLD_DEEP}})));
    c.fill_ellipse({400, 421}, {78, 13}, GOLD_DEEP);
    c.fill_ellipse({400, 420}, {70, 10}, Color::hex(0x6E4716));

    // The candle, lit from the flame above.
    Rect2 body(366, 316, 68, 106);
    // The body ends at y = 422, within the dish's dark well, so it has to be drawn after the dish
    // to stand in it.
    c.fill_rounded_rect(body, CornerRadii(6, 6, 4, 4),
                        Paint(Gradient::linear({366, 0}, {434, 0}, {{0, WAX_SHADE}, {0.38, IVORY}, {1, WAX_SHADE}})));
    // Its half width of 34 is half the body's 68, so the lip meets both sides exactly.
    c.fill_ellipse({400, 317}, {34, 7}, IVORY);
    // A drip down one side.
    c.begin_path();
    c.move_to({372, 318});
    c.curve_to({370, 336}, {378, 348}, {379, 360});
    c.curve_to({380, 370}, {388, 370}, {388, 358});
    c.curve_to({388, 344}, {386, 330}, {390, 318});
    c.close_path();
    c.fill_path(Color::hex(0xFBF5E6));

    // Wick and flame.
    c.draw_line({400, 318}, {401, 296}, Color::hex(0x2A1E14), Stroke(4, LineCap::Round));
    // Drawn over the wick, whose top at 296 lies inside this flame's base at 306. The second,
    // smaller flame makes the bright core. Each gradient runs from its own flame's tip to its
    // base, so the numbers must move together.
    flame_path(c, {402, 150}, {400, 306}, 40);
    c.fill_path(Paint(Gradient::linear({400, 150}, {400, 306},
                                       {{0, Color::hex(0xFFD36B)}, {0.55, Color::hex(0xFF9B2F)}, {1, Color::hex(0xE8612A)}})));
    flame_path(c, {401, 196}, {400, 300}, 22);
    c.fill_path(Paint(Gradient::linear({400, 196}, {400, 300},
                                       {{0, Color::hex(0xFFF4CC)}, {0.7, Color::hex(0xFFE08A)}, {1, Color::hex(0xFFC35A)}})));
    c.fill_ellipse({400, 294}, {7, 9}, Color::hex(0x6FA8FF).with_alpha(0.55));

    sparkle(c, {478, 178}, 16, GOLD_LIGHT);
    sparkle(c, {320, 214}, 10, GOLD_LIGHT.with_alpha(0.85));
    sparkle(c, {462, 258}, 7, GOLD_LIGHT.with_alpha(0.75));
}

void draw_lettering(Canvas& c) {
    // The gradient is fixed to the canvas and not to a letter, so all the letters share one fade
    // from top to foot.
    Gradient ivory = Gradient::linear({0, 560}, {0, 680}, {{0, Color::hex(0xFFF8E8)}, {1, Color::hex(0xE6D6B3)}});
    draw_tracked(c, "PELLWICK", 112, 10, 400, 548, Paint(ivory));
    // "PRODUCTIONS" between two fine rules.
    double y = 700;
    Gradient gold = Gradient::linear({0, y}, {0, y + 44}, {{0, GOLD_LIGHT}, {1, GOLD}});
    draw_tracked(c, "PRODUCTIONS", 38, 11, 400, y, Paint(gold));
    // The rules and dots hang from `mid` and mirror each other about x = 400. They leave the word
    // the room from 164 to 636, so a larger size or tracking must still fit there.
    double mid = y + 27;
    c.draw_line({70, mid}, {150, mid}, GOLD.with_alpha(0.85), Stroke(3, LineCap::Round));
    c.draw_line({650, mid}, {730, mid}, GOLD.with_alpha(0.85), Stroke(3, LineCap::Round));
    c.fill_circle({160, mid}, 4, GOLD);
    c.fill_circle({640, mid}, 4, GOLD);
}

bool make_producer_logo(AssetOutput& out) {
    auto image = Image::create(SIDE, SIDE);
    if (!image) return false;
    {
        // The canvas lives only in this block, so it is gone before the image is written out.
        Canvas c(*image);
        draw_emblem(c);
        draw_lettering(c);
    }
    return out.write_png("addons/keelwork/branding/pellwick_productions_logo.png", *image);
}
}  // namespace

ASSETGEN_FAMILY(producer_logo, "the producer's mark (addons/keelwork/branding/pellwick_productions_logo.png)",
                make_producer_logo);
