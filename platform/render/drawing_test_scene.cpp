/*
 * Builds a fixed picture out of separate layers and lends them out for compositing. The
 * constructor runs build(), which makes one shared picture, then adds the layers back to front and
 * gives each a draw callback plus, for some, a modulate, pivot, scale, rotation, z, clip or
 * kernel. The callbacks draw in their layer's own coordinates, so a panel at (20, 20) in the layer
 * at (20, 140) lands at (40, 160) in the layout. The scene owns the layers, and collect_layers()
 * passes on raw pointers to them. Positions, sizes and colours are constants, so a changed number
 * changes the reference picture.
 */
#include "platform/render/drawing_test_scene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/layer.h"
#include "platform/render/pixel_kernel.h"
#include "platform/render/text_layout.h"
#include "platform/scene/scene_registry.h"

namespace {
constexpr double PI = std::numbers::pi;
const Color INK(0.93, 0.95, 1.0);
const Color MUTED(0.62, 0.68, 0.8);

// Cuts colours to a few levels and tints them: the scene's own example of a pixel kernel.
class PosterizeKernel final : public PixelKernel {
public:
    // apply() reads the parameters back by these names, so the strings must match in both places.
    PosterizeKernel() {
        declare_float("levels", 4);
        declare_color("tint", Color(1, 1, 1, 1));
    }
    const char* kind() const override { return "posterize"; }
    // Works on premultiplied pixels with alpha in the top byte: takes the alpha out, rounds to a
    // level, tints and puts the alpha back. The loops run over the size of src, so dst must be at
    // least as large. The tint's own alpha is not read.
    void apply(const PixelBuffer& src, const PixelBuffer& dst, const KernelContext&) const override {
        // At least 2 levels, because levels - 1 is a divisor below; a value such as 3.6 rounds to
        // 4.
        int levels = std::clamp(static_cast<int>(std::lround(get_float("levels"))), 2, 255);
        Color t = get_color("tint");
        uint32_t tr = static_cast<uint32_t>(std::lround(std::clamp(t.r, 0.0, 1.0) * 255));
        uint32_t tg = static_cast<uint32_t>(std::lround(std::clamp(t.g, 0.0, 1.0) * 255));
        uint32_t tb = static_cast<uint32_t>(std::lround(std::clamp(t.b, 0.0, 1.0) * 255));
        for (int y = 0; y < src.height; ++y) {
            const uint32_t* in = src.row(y);
            uint32_t* out = dst.row(y);
            for (int x = 0; x < src.width; ++x) {
                uint32_t p = in[x], a = p >> 24;
                // Fully transparent pixels have no colour to recover, and a is a divisor in q.
                if (a == 0) {
                    out[x] = 0;
                    continue;
                }
                auto q = [&](uint32_t c, uint32_t tint) {
                    // A channel above its alpha would pass 255 here, so it is capped: 130 at alpha
                    // 128 gives 258, then 255.
                    uint32_t straight = std::min<uint32_t>(255, c * 255 / a);
                    // Adding 127 rounds to the nearest level index, and the last division spreads
                    // the indexes over 0 to 255. With 4 levels a straight 100 gives 427 / 255 = 1
                    // and then 255 / 3 = 85; 200 gives index 2 and then 170.
                    uint32_t step = (straight * (levels - 1) + 127) / 255 * 255 / (levels - 1);
                    // Step and tint are at most 255, so the result cannot exceed a and the pixel
                    // stays premultiplied: step 85, tint 255 and alpha 128 give 42.
                    return (step * tint / 255) * a / 255;
                };
                out[x] = (a << 24) | (q((p >> 16) & 0xFF, tr) << 16) | (q((p >> 8) & 0xFF, tg) << 8) | q(p & 0xFF, tb);
            }
        }
    }
};

TextStyle style(double size, int weight = 400, TextAlign align = TextAlign::Left) {
    TextStyle s;
    s.size = size;
    s.weight = weight;
    s.align = align;
    return s;
}

void section_title(Canvas& c, const char* text, Vec2 at) { c.draw_text(text, style(30, 700), at, INK); }

// The nearly clear fill lets the background layer show through. The shadow's size of 14 and its
// drop of 6 add up to the 20 pixels that the panel layers leave free below the box, so a larger
// shadow needs larger layers.
void panel(Canvas& c, const Rect2& r) {
    BoxStyle box;
    box.fill = Color(1, 1, 1, 0.06);
    box.corners = 24;
    box.border = 2;
    box.border_color = Color(1, 1, 1, 0.18);
    box.shadow_size = 14;
    box.shadow_offset = {0, 6};
    box.shadow_color = Color(0, 0, 0, 0.45);
    c.draw_box(r, box);
}

// Ten corners, 36 degrees apart, alternate between the outer and the inner radius. The first
// points straight up because y grows downwards: around (64, 66) with radii 40 and 17, point 0 is
// (64, 26) and point 5, an inner one, is (64, 83).
std::array<Vec2, 10> star_points(Vec2 c, double outer, double inner) {
    std::array<Vec2, 10> pts;
    for (int i = 0; i < 10; ++i) {
        double a = -PI / 2 + i * PI / 5;
        double r = i % 2 ? inner : outer;
        pts[i] = c + Vec2(std::cos(a), std::sin(a)) * r;
    }
    return pts;
}

// A small picture made at run time: a rounded square with a gradient, a white star and a
// transparent surround.
std::shared_ptr<Image> make_picture() {
    auto img = Image::create(128, 128);
    Canvas c(*img);
    // The square leaves 8 pixels free on every side, so scaled and tinted copies also show how
    // transparent edges are handled.
    c.fill_rounded_rect({8, 8, 112, 112}, 22,
                        Gradient::linear({8, 8}, {120, 120}, {{0, Color(0.98, 0.55, 0.25)}, {1, Color(0.75, 0.2, 0.5)}}));
    auto star = star_points({64, 66}, 40, 17);
    c.fill_polygon(star, Color(1, 1, 1, 0.95));
    c.stroke_rounded_rect({8, 8, 112, 112}, 22, Color(1, 1, 1, 0.5), 3);
    return img;
}

void draw_background(Canvas& c) {
    // This fill covers the whole layer, which build() marks as opaque; the translucent glow has to
    // come after it.
    c.fill_rect({0, 0, 1080, 1920},
                Gradient::linear({0, 0}, {0, 1920}, {{0, Color(0.07, 0.09, 0.17)}, {1, Color(0.03, 0.15, 0.19)}}));
    c.fill_rect({0, 0, 1080, 1920},
                Gradient::radial({900, 160}, 520, {{0, Color(0.45, 0.6, 1.0, 0.28)}, {1, Color(0.45, 0.6, 1.0, 0)}}));
    c.draw_text("Drawing test", style(56, 700), {40, 30}, INK);
    c.draw_text("Every primitive of the canvas and every trick of the compositor", style(26), {42, 104}, MUTED);
}

void draw_shapes(Canvas& c) {
    panel(c, {20, 20, 1000, 300});
    section_title(c, "Shapes", {48, 34});
    c.fill_rect({48, 90, 100, 80}, Color(0.35, 0.7, 0.95));
    c.stroke_rect({172, 92, 96, 76}, Color(0.95, 0.8, 0.3), 4);
    c.fill_rounded_rect({292, 90, 110, 80}, 20, Color(0.55, 0.85, 0.5));
    c.fill_rounded_rect({426, 90, 110, 80}, CornerRadii(40, 4, 40, 4), Color(0.9, 0.45, 0.55));
    // The radius is half the height of 50, which turns the rectangle into a pill.
    c.fill_rounded_rect({560, 105, 150, 50}, 25, Color(0.8, 0.6, 1.0));
    c.stroke_rounded_rect({734, 92, 110, 76}, 16, Color(1, 1, 1, 0.85), 3);
    // A tile card: darkened accent, white rim at 0.3, black shadow at 0.55.
    BoxStyle card;
    // The accent (0.4, 0.55, 0.9) times 0.34 comes to about (0.14, 0.19, 0.31).
    card.fill = Color(0.4 * 0.34, 0.55 * 0.34, 0.9 * 0.34);
    card.corners = 12;
    card.border = 2;
    card.border_color = Color(1, 1, 1, 0.3);
    card.shadow_size = 5;
    card.shadow_color = Color(0, 0, 0, 0.55);
    c.draw_box({870, 82, 110, 110}, card);

    c.fill_circle({98, 250}, 44, Color(0.95, 0.75, 0.3));
    c.stroke_circle({210, 250}, 40, Color(0.5, 0.9, 0.95), Stroke(7));
    c.fill_ellipse({340, 250}, {70, 36}, Color(0.6, 0.5, 0.95));
    auto star = star_points({480, 252}, 50, 21);
    c.fill_polygon(star, Color(1.0, 0.85, 0.35));
    std::array<Vec2, 6> hex;
    // Corners lie 60 degrees apart starting at the right, so the first is (658, 252). The fill and
    // the outline below share these points, with the outline drawn second to stay on top.
    for (int i = 0; i < 6; ++i) hex[i] = Vec2(610, 252) + Vec2(std::cos(i * PI / 3), std::sin(i * PI / 3)) * 48;
    c.fill_polygon(hex, Color(0.4, 0.85, 0.65));
    c.draw_polyline(hex, Color(1, 1, 1, 0.7), Stroke(3, LineCap::Butt, LineJoin::Round), true);
    // A pentagram filled even-odd leaves its centre open.
    std::array<Vec2, 5> penta;
    // Steps of 144 degrees visit every second corner of a pentagon, so the edges cross. The
    // outline winds twice around the centre, an even count that the even-odd rule leaves empty and
    // a non-zero rule would fill.
    for (int i = 0; i < 5; ++i) {
        double a = -PI / 2 + i * 4 * PI / 5;
        penta[i] = Vec2(740, 254) + Vec2(std::cos(a), std::sin(a)) * 50;
    }
    c.fill_polygon(penta, Color(0.95, 0.5, 0.3), FillRule::EvenOdd);
    // The two slices meet without overlap: 252 degrees from the top, then 108 more up to 1.5 PI,
    // which is the top again. That is a 70 to 30 split.
    c.fill_pie({880, 254}, 48, -PI / 2, PI * 0.9, Color(0.55, 0.75, 1.0));
    c.fill_pie({880, 254}, 48, PI * 0.9, PI * 1.5, Color(1, 1, 1, 0.3));
}

void draw_lines(Canvas& c) {
    panel(c, {20, 20, 1000, 300});
    section_title(c, "Lines, joins and dashes", {48, 34});
    const double widths[] = {1, 2, 4, 8, 16};
    const LineCap caps[] = {LineCap::Butt, LineCap::Round, LineCap::Square};
    for (int ci = 0; ci < 3; ++ci)
        for (int wi = 0; wi < 5; ++wi) {
            // One column per cap and one row per width. Round and square caps add half the width
            // at each end, so the widest line grows from 96 to 112 pixels and still fits the
            // column step of 130.
            double x = 60 + ci * 130, y = 96 + wi * 24;
            c.draw_line({x, y}, {x + 96, y}, Color(0.85, 0.9, 1.0), Stroke(widths[wi], caps[ci]));
        }
    const LineJoin joins[] = {LineJoin::Miter, LineJoin::Round, LineJoin::Bevel};
    for (int j = 0; j < 3; ++j) {
        double x = 470 + j * 180;
        std::array<Vec2, 4> zig{Vec2(x, 160), Vec2(x + 40, 96), Vec2(x + 80, 160), Vec2(x + 120, 96)};
        c.draw_polyline(zig, Color(0.95, 0.7, 0.35), Stroke(14, LineCap::Butt, joins[j]));
    }
    static constexpr double DASH[] = {18, 14};
    // Dashes of no length show only their round caps: dots as wide as the line, 10 pixels, with
    // centres 16 apart. With butt caps there would be nothing to see.
    static constexpr double DOTS[] = {0, 16};
    Stroke dashed(6, LineCap::Round);
    dashed.dashes = DASH;
    c.draw_line({60, 230}, {420, 230}, Color(1, 1, 1, 0.9), dashed);
    Stroke dotted(10, LineCap::Round);
    dotted.dashes = DOTS;
    c.draw_line({60, 280}, {420, 280}, Color(0.6, 0.9, 0.7), dotted);
    // The route look: a dark underlay under white dashes that follow the curve.
    Vec2 p0(470, 290), c0(560, 170), c1(700, 330), p1(960, 200);
    // Both strokes use the same control points, and the wide one goes first: 12 pixels under 6
    // leaves a dark rim of 3 on each side.
    c.draw_bezier(p0, c0, c1, p1, Color(0.05, 0.07, 0.12, 0.8), Stroke(12, LineCap::Round));
    c.draw_bezier(p0, c0, c1, p1, Color(1, 1, 1), dashed);
    // The canvas gathers the path across these calls, so the order counts: begin, start point,
    // curve, then stroke.
    c.begin_path();
    c.move_to({470, 200});
    c.quad_to({640, 150}, {960, 250});
    c.stroke_path(Color(0.6, 0.75, 1.0, 0.8), Stroke(3));
}

void draw_arcs(Canvas& c) {
    panel(c, {20, 20, 1000, 300});
    section_title(c, "Arcs and gradients", {48, 34});
    const double shares[] = {0.25, 0.5, 0.75, 1.0};
    for (int i = 0; i < 4; ++i) {
        Vec2 ctr(100 + i * 110, 140);
        c.stroke_circle(ctr, 40, Color(1, 1, 1, 0.18), Stroke(7));
        // Angles start at the top and grow clockwise on screen, so a share of 0.25 ends at the
        // right. The share of 1.0 is a sweep of a full turn, whose ends meet at the top.
        c.draw_arc(ctr, 40, -PI / 2, -PI / 2 + 2 * PI * shares[i], Color(0.5, 0.85, 1.0),
                   Stroke(7, i % 2 ? LineCap::Butt : LineCap::Round));
    }
    c.draw_arc({100, 255}, 34, PI, 2 * PI, Color(0.95, 0.6, 0.3), Stroke(20, LineCap::Square));
    // The end angle lies below the start, which makes this a sweep the other way round, 216
    // degrees long.
    c.draw_arc({210, 255}, 34, 0, -PI * 1.2, Color(0.6, 0.95, 0.6), Stroke(10, LineCap::Round));
    // Gradient points are layer coordinates, not relative to the shape. These are the corners of
    // the circle's bounds: 320 - 34 = 286 up to 255 + 34 = 289.
    c.stroke_circle({320, 255}, 34,
                    Gradient::linear({286, 221}, {354, 289}, {{0, Color(1, 0.9, 0.4)}, {1, Color(0.9, 0.3, 0.6)}}),
                    Stroke(12));
    c.fill_rect({520, 96, 460, 60}, Gradient::linear({520, 0}, {980, 0},
                                                     {{0, Color(0.95, 0.3, 0.3)},
                                                      {0.25, Color(0.95, 0.85, 0.3)},
                                                      {0.5, Color(0.3, 0.9, 0.45)},
                                                      {0.75, Color(0.3, 0.6, 0.95)},
                                                      {1, Color(0.7, 0.35, 0.9)}}));
    c.fill_rounded_rect({520, 176, 200, 120}, 18,
                        Gradient::linear({520, 176}, {720, 296}, {{0, Color(0.15, 0.2, 0.4)}, {1, Color(0.4, 0.8, 0.9)}}));
    // A light pool (pre-rendered small) and a precise radial coin.
    c.fill_circle({830, 236}, 64,
                  Gradient::radial({830, 236}, 64, {{0, Color(1, 0.95, 0.7, 0.9)}, {1, Color(1, 0.85, 0.4, 0)}}));
    // The gradient's centre sits 12 left of and 14 above the disc's centre, which puts the
    // highlight at the upper left. The far edge of the disc lies about 54 from it, past the last
    // stop at 44.
    c.fill_circle({940, 236}, 36,
                  Gradient::radial({928, 222}, 44, {{0, Color(1, 0.95, 0.6)}, {0.7, Color(0.9, 0.65, 0.15)}, {1, Color(0.6, 0.4, 0.05)}},
                                   true));
    c.stroke_circle({940, 236}, 36, Color(0.45, 0.3, 0.05), Stroke(3));
}

void draw_pictures_and_text(Canvas& c, const Image& pic) {
    panel(c, {20, 20, 1000, 400});
    section_title(c, "Pictures and text", {48, 34});
    // The same picture at its own size, stretched unevenly, tinted red, at half alpha, as a dark
    // silhouette (black keeps only the alpha) and as its top left quarter enlarged twice.
    c.draw_image(pic, {48, 90, 128, 128});
    c.draw_image(pic, {196, 110, 180, 90});
    c.draw_image(pic, {396, 90, 128, 128}, Color(1.0, 0.55, 0.55, 1));
    c.draw_image(pic, {544, 90, 128, 128}, Color(1, 1, 1, 0.5));
    c.draw_image(pic, {692, 90, 128, 128}, Color(0, 0, 0, 0.62));
    c.draw_image(pic, {840, 90, 128, 128}, {0, 0, 64, 64}, Color(1, 1, 1, 1));

    c.draw_text("Noto Sans 20", style(20), {48, 236}, INK);
    c.draw_text("Noto Sans 32", style(32), {48, 262}, INK);
    c.draw_text("Bold 44", style(44, 700), {48, 300}, INK);
    TextStyle italic = style(30);
    italic.italic = true;
    c.draw_text("Italic, too", italic, {48, 360}, MUTED);

    TextStyle para = style(24, 400, TextAlign::Center);
    Rect2 box(300, 240, 300, 164);
    c.fill_rounded_rect(box, 12, Color(0, 0, 0, 0.25));
    // Wrapping at 24 less than the box leaves 12 pixels on either side. The text starts 12 in and
    // is centred vertically by the height the layout reports.
    auto l = TextLayout::make("A wrapped paragraph, centred in its box and broken between words as it should be.",
                              para, box.size.x - 24);
    c.draw_text(*l, {box.position.x + 12, box.position.y + (box.size.y - l->size().y) / 2}, INK);

    // Without wrapping the style keeps a single line, so the width of 380 given below is where the
    // ellipsis cuts it.
    TextStyle cut = style(26);
    cut.ellipsis = TextEllipsis::End;
    cut.wrap = TextWrap::None;
    c.draw_text("An ellipsized line that is far too long for its space", cut, {620, 236}, MUTED, 380);
    c.draw_text("Räksmörgås på ängen, ö", style(28), {620, 276}, INK);
    c.draw_text("★ ⚡ ✓ ♥ ☀ ⚙ ➜ ♪ ⏸ ✦", style(32), {620, 316}, Color(1.0, 0.85, 0.4));
    TextStyle mark = style(52, 700);
    mark.family = "Quicksand";
    c.draw_text("Wendmoor", mark, {620, 352},
                Gradient::linear({0, 360}, {0, 420}, {{0, Color(1, 0.95, 0.75)}, {1, Color(0.95, 0.6, 0.3)}}));

    // A count badge: a pill hugging the digits, baseline set from the digit height.
    TextStyle digits = style(30, 700);
    auto d = TextLayout::make("12", digits);
    // Digits are taken as 0.72 of the font size high: 21.6 for size 30, with a padding of about
    // 7.3.
    double h = 30 * 0.72, pad = h * 0.34;
    // Placed from its lower right corner, 9 pixels inside the first picture, whose right edge is
    // 176 and bottom 218. A wider number therefore grows the pill to the left.
    Rect2 pill(176 - 9 - d->size().x - 2 * pad, 218 - 9 - h - 2 * pad, d->size().x + 2 * pad, h + 2 * pad);
    c.fill_rounded_rect(pill, std::floor(pill.size.y / 2), Color(0.05, 0.07, 0.12, 0.88));
    // Subtracting the layout's baseline puts the digits' feet at pad + h below the pill's top, so
    // the padding is equal above and below whatever line height the font has.
    c.draw_text(*d, {pill.position.x + pad, pill.position.y + pad + h - d->baseline()}, Color(1.0, 0.94, 0.78));
}

// The size must be that of the layer drawn into, since the box starts at the layer's origin and
// fills it. The text is centred across by its layout and down by its measured height.
void draw_card(Canvas& c, Vec2 size, const char* text, const Color& fill) {
    BoxStyle box;
    box.fill = fill;
    box.corners = 20;
    box.border = 3;
    box.border_color = Color(1, 1, 1, 0.6);
    c.draw_box({0, 0, size.x, size.y}, box);
    TextStyle s = style(30, 700, TextAlign::Center);
    auto l = TextLayout::make(text, s, size.x);
    c.draw_text(*l, {0, (size.y - l->size().y) / 2}, Color(1, 1, 1));
}
}  // namespace

void DrawingTestScene::register_scene() {
    // The registry gets a factory, so each call of it builds a separate scene with its own layers.
    SceneRegistry::instance().register_scene(SCENE_PATH, [] { return std::make_unique<DrawingTestScene>(); });
}

DrawingTestScene::DrawingTestScene() : Node("DrawingTest") { build(); }

// Defined here because the header only declares Layer, and destroying the unique_ptrs needs the
// complete type.
DrawingTestScene::~DrawingTestScene() = default;

// The returned reference stays valid while more layers are added, since the vector moves the
// pointers and not the layers. The order of the calls is the drawing order among layers of equal
// z.
Layer& DrawingTestScene::add_layer(const Rect2& rect, bool opaque) {
    auto layer = std::make_unique<Layer>();
    layer->set_rect(rect);
    layer->set_opaque(opaque);
    _layers.push_back(std::move(layer));
    return *_layers.back();
}

void DrawingTestScene::build() {
    _picture = make_picture();
    add_layer({0, 0, 1080, 1920}, true).set_draw(draw_background);
    add_layer({20, 140, 1040, 340}, false).set_draw(draw_shapes);
    add_layer({20, 480, 1040, 340}, false).set_draw(draw_lines);
    add_layer({20, 820, 1040, 340}, false).set_draw(draw_arcs);
    // The callback holds its own share of the picture, so the image lives as long as the callback
    // does.
    add_layer({20, 1160, 1040, 440}, false).set_draw([pic = _picture](Canvas& c) { draw_pictures_and_text(c, *pic); });

    // A 50% red over white, once by the layer's modulate and once by the pixels' own alpha.
    for (int i = 0; i < 2; ++i) {
        // Two squares side by side, at x 40 and 170. Either way the sum is 0.5 of red plus 0.5 of
        // white, a pink of (1, 0.5, 0.5), so the two can be compared directly.
        Rect2 r(40 + i * 130, 1620, 110, 110);
        add_layer(r, true).set_draw([](Canvas& c) { c.clear(Color(1, 1, 1)); });
        Layer& red = add_layer(r, false);
        if (i == 0) {
            red.set_draw([](Canvas& c) { c.fill_rect({0, 0, 110, 110}, Color(1, 0, 0)); });
            red.set_modulate(Color(1, 1, 1, 0.5));
        } else {
            red.set_draw([](Canvas& c) { c.fill_rect({0, 0, 110, 110}, Color(1, 0, 0, 0.5)); });
        }
    }
    // Turned, grown and tinted copies of one card: the compositor's work, no redrawing.
    Layer& turned = add_layer({320, 1630, 200, 100}, false);
    turned.set_draw([](Canvas& c) { draw_card(c, {200, 100}, "Turned", Color(0.25, 0.45, 0.85)); });
    // The middle of the 200 x 100 card, so turning does not move its centre. At 15 degrees it
    // spreads to about 219 x 148 and still clears its neighbours.
    turned.set_pivot({100, 50});
    turned.set_rotation(15 * PI / 180);
    Layer& grown = add_layer({560, 1630, 200, 100}, false);
    grown.set_draw([](Canvas& c) { draw_card(c, {200, 100}, "Grown", Color(0.25, 0.45, 0.85)); });
    grown.set_pivot({100, 50});
    // Around the middle pivot the card becomes 240 x 120 and covers x from 540 to 780, short of
    // the tinted card at 800.
    grown.set_scale({1.2, 1.2});
    Layer& tinted = add_layer({800, 1630, 200, 100}, false);
    tinted.set_draw([](Canvas& c) { draw_card(c, {200, 100}, "Tinted", Color(0.25, 0.45, 0.85)); });
    tinted.set_modulate(Color(1.0, 0.7, 0.4, 1));

    // Z order: the first-listed square has the higher z and draws on top.
    Layer& top = add_layer({40, 1760, 120, 120}, false);
    top.set_draw([](Canvas& c) { c.fill_rounded_rect({0, 0, 120, 120}, 16, Color(0.95, 0.75, 0.3)); });
    // Added first, this square would lie below the next one at equal z. They overlap in x 100 to
    // 160 and y 1790 to 1880, where the difference shows.
    top.set_z(1);
    Layer& under = add_layer({100, 1790, 120, 120}, false);
    under.set_draw([](Canvas& c) { c.fill_rounded_rect({0, 0, 120, 120}, 16, Color(0.3, 0.7, 0.95)); });

    // A clip narrower than the layer.
    Layer& clipped = add_layer({280, 1760, 200, 140}, false);
    clipped.set_draw([](Canvas& c) {
        c.fill_circle({100, 70}, 90, Gradient::linear({0, 0}, {200, 140}, {{0, Color(0.5, 0.9, 0.6)}, {1, Color(0.2, 0.5, 0.9)}}));
    });
    // The clip is given in the same coordinates as the layer's rectangle, not from the layer's
    // corner. It trims 20 pixels left and right and 10 above and below, and cuts the disc on all
    // four sides.
    clipped.set_clip({300, 1770, 160, 120});

    // A pixel kernel over a gradient disc.
    auto kernel = std::make_shared<PosterizeKernel>();
    kernel->set_param("levels", 4.0);
    kernel->set_param("tint", Color(1, 0.9, 0.7, 1));
    _kernel = kernel;
    Layer& effect = add_layer({520, 1760, 140, 140}, false);
    // The corners outside the disc stay transparent and take the kernel's zero alpha branch. The
    // gradient runs from 4 to 136, exactly the disc's width.
    effect.set_draw([](Canvas& c) {
        c.fill_circle({70, 70}, 66, Gradient::linear({4, 0}, {136, 0},
                                                     {{0, Color(0.95, 0.3, 0.3)},
                                                      {0.33, Color(0.95, 0.85, 0.3)},
                                                      {0.66, Color(0.3, 0.9, 0.45)},
                                                      {1, Color(0.3, 0.5, 0.95)}}));
    });
    effect.set_kernel(_kernel);

    // A faded layer with soft edges over the background.
    Layer& soft = add_layer({700, 1760, 340, 140}, false);
    soft.set_draw([](Canvas& c) {
        // Separate radii for x and y, half the layer's size, fade the fill to nothing right at the
        // layer's edges.
        c.fill_rounded_rect({0, 0, 340, 140}, 70, Gradient::radial({170, 70}, Vec2(170, 70), {{0, Color(1, 1, 1, 0.9)}, {1, Color(1, 1, 1, 0)}}));
        c.draw_text("Soft alpha", style(32, 700, TextAlign::Center), {0, 50}, Color(0.05, 0.07, 0.12), 340);
    });
}

// Appends without clearing out, in the order the layers were added. The pointers are valid only as
// long as the scene lives.
bool DrawingTestScene::collect_layers(std::vector<Layer*>& out) {
    for (auto& l : _layers) out.push_back(l.get());
    return true;
}
