// The shell's icons: glyphs on one clear 128 x 128 canvas, no plate of their own, in the warm
// brown of the cards' text (the play triangle in cream, for the green Play button).
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/font_system.h"
#include "platform/render/image.h"
#include "platform/render/text_layout.h"
#include "tools/assetgen/art_kit.h"
#include "tools/assetgen/asset_registry.h"

namespace {

constexpr int SIZE = 128;
constexpr double PI = std::numbers::pi;
const Color INK = Color::hex(0x5B3A1E);
const Color INK_LIGHT = Color::hex(0x7A5230);
const Color CREAM = Color::hex(0xFFF8E6);
const Color SHADE = Color(0.16, 0.09, 0.03, 0.55);

Paint ink_paint() { return Paint(Gradient::linear({0, 14}, {0, 114}, {{0, INK_LIGHT}, {1, INK}})); }

void gear(Canvas& c) {
    const Vec2 o{64, 64};
    const int teeth = 8;
    const double outer = 56, root = 43, hole = 18;
    c.begin_path();
    for (int i = 0; i < teeth; ++i) {
        // Each tooth: flanks that narrow toward the tip, so the gear reads at small sizes.
        const double a = i * 2 * PI / teeth;
        const double half_root = PI / teeth * 0.62, half_tip = PI / teeth * 0.38;
        auto at = [&](double r, double ang) { return o + Vec2(std::cos(ang), std::sin(ang)) * r; };
        Vec2 p0 = at(root, a - half_root), p1 = at(outer, a - half_tip), p2 = at(outer, a + half_tip),
             p3 = at(root, a + half_root);
        if (i == 0) c.move_to(p0);
        else c.line_to(p0);
        c.line_to(p1);
        c.line_to(p2);
        c.line_to(p3);
        const double next = (i + 1) * 2 * PI / teeth - half_root;
        c.arc_to(o, root, a + half_root, next);
    }
    c.close_path();
    c.add_circle(o, hole);
    c.fill_path(ink_paint(), FillRule::EvenOdd);
    c.stroke_circle(o, 31, Color(1, 1, 1, 0.16), Stroke(3));
}

void help(Canvas& c) {
    const Vec2 o{64, 64};
    c.stroke_circle(o, 52, ink_paint(), Stroke(11));
    TextStyle style;
    style.family = "Quicksand";
    style.weight = 700;
    style.size = 84;
    auto layout = TextLayout::make("?", style);
    const Rect2 ink = layout->ink_rect();
    const Vec2 at = o - ink.position - ink.size * 0.5;
    c.draw_text(*layout, at, ink_paint());
}

void back(Canvas& c) {
    // A left arrow with a round-capped shaft and head.
    const Stroke s(17, LineCap::Round, LineJoin::Round);
    const Vec2 shaft[] = {{106, 64}, {26, 64}};
    const Vec2 head[] = {{58, 30}, {24, 64}, {58, 98}};
    c.draw_polyline(shaft, ink_paint(), s);
    c.draw_polyline(head, ink_paint(), s);
}

void play(Canvas& c) {
    // A rounded triangle pointing right, its centre of mass on the canvas's centre.
    const double r = 10;
    const Vec2 a{38, 22}, b{38, 106}, tip{108, 64};
    const Vec2 pts[] = {a, tip, b};
    c.save();
    c.translate({0, 4});
    c.draw_polyline(pts, SHADE, Stroke(2 * r, LineCap::Round, LineJoin::Round), true);
    c.fill_polygon(pts, SHADE);
    c.restore();
    c.draw_polyline(pts, CREAM, Stroke(2 * r, LineCap::Round, LineJoin::Round), true);
    c.fill_polygon(pts, CREAM);
}

void collections(Canvas& c) {
    // Four cards in a grid, the last one holding a star: the collection of found items.
    const double w = 46, gap = 12, x0 = 64 - w - gap / 2, y0 = 64 - w - gap / 2;
    for (int i = 0; i < 4; ++i) {
        Rect2 r{x0 + (i % 2) * (w + gap), y0 + (i / 2) * (w + gap), w, w};
        c.fill_rounded_rect(r, CornerRadii(12), ink_paint());
    }
    const Vec2 o{x0 + w + gap + w / 2, y0 + w + gap + w / 2 + 1};
    c.fill_polygon(ArtKit::star_points(o, 17, 7.5, 5), CREAM);
}

bool make_icons(AssetOutput& out) {
    struct Icon {
        const char* path;
        void (*draw)(Canvas&);
    };
    const Icon icons[] = {
        {"assets/app/art/icons/gear.png", gear},
        {"assets/app/art/icons/help.png", help},
        {"assets/app/art/icons/back.png", back},
        {"assets/app/art/icons/play.png", play},
        {"assets/app/art/icons/collections.png", collections},
    };
    bool ok = true;
    for (const Icon& icon : icons) {
        auto image = Image::create(SIZE, SIZE);
        if (!image) return false;
        {
            Canvas c(*image);
            icon.draw(c);
        }
        ok = out.write_png(icon.path, *image) && ok;
    }
    return ok;
}

}  // namespace

ASSETGEN_FAMILY(shell_icons, "the shell's icons: gear, help, back, play, collections (assets/app/art/icons)", make_icons);
