// The app's icons: a small restored isle in its lagoon under an evening sky. The adaptive icon's
// foreground (also the launch icon) and background are drawn on the 432 px adaptive canvas; the
// store, package and window icons are made from the same drawing.
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "tools/assetgen/art_kit.h"
#include "tools/assetgen/asset_registry.h"

namespace {
constexpr double PI = std::numbers::pi;
constexpr double CANVAS = 432;  // the adaptive canvas; its inner 66% survives every launcher mask
const Vec2 MID(216, 216);

void sparkle(Canvas& c, Vec2 at, double r, const Color& color) {
    c.fill_polygon(ArtKit::star_points(at, r, r * 0.24, 4), color);
}

// Sky at dusk over the open sea, filling the canvas.
void draw_background(Canvas& c) {
    c.fill_rect({0, 0, CANVAS, CANVAS},
                Paint(Gradient::linear({0, 0}, {0, CANVAS},
                                       {{0, Color::hex(0x0B2A66)}, {0.3, Color::hex(0x1E5FA6)}, {0.47, Color::hex(0x6C8FC0)},
                                        {0.525, Color::hex(0xF2B27A)}, {0.526, Color::hex(0x125C96)},
                                        {1, Color::hex(0x062B57)}})));
    // The low sun behind the isle.
    c.fill_circle({216, 226}, 200,
                  Paint(Gradient::radial({216, 226}, 200,
                                         {{0, Color(1.0, 0.86, 0.55, 0.55)}, {0.35, Color(1.0, 0.7, 0.4, 0.2)},
                                          {1, Color(1.0, 0.6, 0.3, 0)}},
                                         true)));
    {
        // The sun sets behind the horizon.
        Canvas::Saved keep(c);
        c.clip_rect({0, 0, CANVAS, 0.525 * CANVAS});
        c.fill_circle({216, 236}, 92,
                  Paint(Gradient::radial({216, 236}, 92,
                                         {{0, Color(1.0, 0.84, 0.5, 0.9)}, {0.7, Color(1.0, 0.66, 0.36, 0.55)},
                                          {1, Color(1.0, 0.6, 0.3, 0.0)}},
                                         true)));
    }
    // A path of light on the water.
    for (int i = 0; i < 6; ++i) {
        double y = 236 + i * 14.0, half = 70 - i * 8.0;
        c.draw_line({216 - half, y}, {216 + half, y}, Color(1.0, 0.8, 0.5, 0.30 - i * 0.04), Stroke(4, LineCap::Round));
    }
    // Far swell lines.
    for (int i = 0; i < 5; ++i) {
        double y = 262 + i * 30.0;
        double inset = 30 + i * 6.0;
        c.draw_line({inset, y}, {CANVAS - inset, y}, Color(0.75, 0.9, 1.0, 0.10 - i * 0.012), Stroke(3, LineCap::Round));
    }
    for (auto [p, r] : {std::pair{Vec2(92, 84), 5.0}, {Vec2(330, 62), 4.0}, {Vec2(372, 128), 3.0}, {Vec2(60, 160), 3.0}})
        sparkle(c, p, r * 1.6, Color(1, 1, 1, 0.55));
}

// The isle: a lagoon, a grassy mound on sand, a cottage with a lit window, a tree and a glint.
void draw_foreground(Canvas& c) {
    // Lagoon with a pale rim.
    c.fill_ellipse({216, 276}, {148, 50}, Color(0.02, 0.1, 0.22, 0.35));
    c.fill_ellipse({216, 270}, {146, 48},
                   Paint(Gradient::linear({0, 222}, {0, 318}, {{0, Color::hex(0x5FE0D2)}, {1, Color::hex(0x1A8CB0)}})));
    {
        Canvas::Saved keep(c);
        c.translate({216, 270});
        c.scale(Vec2(1.0, 48.0 / 146.0));
        c.stroke_circle({0, 0}, 143, Color::hex(0xB9FFF3).with_alpha(0.85), Stroke(6));
        c.stroke_circle({0, 0}, 118, Color::hex(0xB9FFF3).with_alpha(0.35), Stroke(4));
    }
    // Sand, then grass.
    c.begin_path();
    c.move_to({96, 262});
    c.curve_to({112, 214}, {168, 196}, {222, 196});
    c.curve_to({282, 196}, {326, 218}, {338, 262});
    c.curve_to({290, 280}, {146, 280}, {96, 262});
    c.close_path();
    c.fill_path(Paint(Gradient::linear({0, 200}, {0, 278}, {{0, Color::hex(0xF7DFA8)}, {1, Color::hex(0xDDB36E)}})));
    c.begin_path();
    c.move_to({108, 246});
    c.curve_to({124, 210}, {172, 192}, {222, 192});
    c.curve_to({276, 192}, {314, 210}, {326, 244});
    c.curve_to({280, 256}, {156, 258}, {108, 246});
    c.close_path();
    c.fill_path(Paint(Gradient::linear({0, 190}, {0, 256}, {{0, Color::hex(0x7BD36A)}, {1, Color::hex(0x3E9A4C)}})));

    // Tree, behind the cottage's right side.
    c.fill_rect({287, 178, 10, 34}, Color::hex(0x7A4E2C));
    c.fill_circle({292, 162}, 34, Color::hex(0x2F8A45));
    c.fill_circle({281, 152}, 22, Color::hex(0x49B158));
    c.fill_circle({304, 170}, 18, Color::hex(0x3A9C4E));

    // Cottage.
    Rect2 walls(166, 150, 82, 64);
    c.fill_rect(walls, Paint(Gradient::linear({166, 0}, {248, 0}, {{0, Color::hex(0xFFF6E4)}, {1, Color::hex(0xE9D8B8)}})));
    c.fill_rect({226, 112, 12, 26}, Color::hex(0x9E3C20));  // chimney, behind the roof
    std::vector<Vec2> roof = {{154, 156}, {207, 104}, {260, 156}};
    c.fill_polygon(roof, Paint(Gradient::linear({0, 104}, {0, 156}, {{0, Color::hex(0xF07A45)}, {1, Color::hex(0xC4502C)}})));
    c.draw_polyline(roof, Color::hex(0x9E3C20), Stroke(5, LineCap::Round, LineJoin::Round));
    c.fill_rounded_rect({196, 180, 22, 34}, CornerRadii(11, 11, 0, 0), Color::hex(0x7A4E2C));
    c.fill_rounded_rect({176, 168, 16, 16}, CornerRadii(3), Color::hex(0xFFD75E));
    c.fill_rounded_rect({224, 168, 16, 16}, CornerRadii(3), Color::hex(0xFFD75E));
    c.fill_circle({184, 176}, 14, Paint(Gradient::radial({184, 176}, 14, {{0, Color(1, 0.9, 0.5, 0.45)}, {1, Color(1, 0.9, 0.5, 0)}}, true)));

    // The glint of a merge.
    sparkle(c, {134, 150}, 22, Color::hex(0xFFE9A0));
    sparkle(c, {112, 186}, 10, Color::hex(0xFFE9A0).with_alpha(0.85));
}

std::shared_ptr<Image> render(int side, bool background, bool foreground, double mark_scale = 1.0) {
    auto image = Image::create(side, side);
    if (!image) return nullptr;
    Canvas c(*image);
    c.scale(side / CANVAS);
    if (background) draw_background(c);
    if (foreground) {
        Canvas::Saved keep(c);
        c.translate(MID);
        c.scale(mark_scale);
        c.translate(-MID);
        draw_foreground(c);
    }
    return image;
}

bool make_app_icons(AssetOutput& out) {
    // The square icons carry no launcher mask, so the mark may stand larger on them.
    constexpr double SQUARE_MARK = 1.22;
    // The window icon is the mark alone, cut out and filling its square.
    constexpr double WINDOW_MARK = 1.36;
    struct Item {
        const char* path;
        int side;
        bool background, foreground;
        double mark;
    };
    const Item items[] = {
        {"assets/branding/app_icon.png", 1024, true, true, SQUARE_MARK},
        {"assets/branding/app_icon_512.png", 512, true, true, SQUARE_MARK},
        {"assets/branding/app_icon_192.png", 192, true, true, SQUARE_MARK},
        {"assets/branding/app_icon_foreground.png", 432, false, true, 1.0},
        {"assets/branding/app_icon_background.png", 432, true, false, 1.0},
        {"assets/branding/app_icon_window.png", 256, false, true, WINDOW_MARK},
    };
    for (const auto& item : items) {
        auto image = render(item.side, item.background, item.foreground, item.mark);
        if (!image || !out.write_png(item.path, *image)) return false;
    }
    // The boot splash: the launch icon as the splash handoff first shows it (432 px on the
    // 1080 px reference side), so the two meet without the mark changing size. It is drawn at a
    // whole-pixel offset, so its pixels are the foreground's own.
    constexpr int SPLASH_SIDE = 1080;
    auto splash = Image::create(SPLASH_SIDE, SPLASH_SIDE);
    if (!splash) return false;
    {
        Canvas c(*splash);
        c.translate({(SPLASH_SIDE - CANVAS) / 2, (SPLASH_SIDE - CANVAS) / 2});
        draw_foreground(c);
    }
    return out.write_png("assets/branding/boot_splash.png", *splash);
}
}  // namespace

ASSETGEN_FAMILY(app_icons, "the app icons, the launch icon and the boot splash (assets/branding/app_icon*.png, boot_splash.png)",
                make_app_icons);
