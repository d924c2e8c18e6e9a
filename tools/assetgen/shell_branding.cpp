// The title's art: the lettered wordmark, the portrait key art behind the title and the loading
// screen, and the faint chart the cards carry as their backdrop.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/random.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/text_layout.h"
#include "tools/assetgen/art_kit.h"
#include "tools/assetgen/asset_registry.h"

namespace {

constexpr double PI = std::numbers::pi;

// With y growing downward, angle 0 points right and PI / 2 points straight down, so growing angles
// turn clockwise on the screen.
Vec2 on_circle(Vec2 o, double r, double a) { return o + Vec2(std::cos(a), std::sin(a)) * r; }

// ---------------------------------------------------------------- wordmark

bool make_wordmark(AssetOutput& out) {
    constexpr int W = 1200, H = 520;
    auto image = Image::create(W, H);
    if (!image) return false;
    {
        Canvas c(*image);
        TextStyle style;
        style.family = "Quicksand";
        style.weight = 700;
        style.size = 250;
        // As large as fits with the outline, the shadow and the spark inside clear margins.
        const double fit = 1000.0 / TextLayout::make("Wendmoor", style)->ink_rect().size.x;
        // Shrinks but never enlarges: ink 1250 wide at size 250 gives a fit of 0.8 and size 200,
        // while ink narrower than 1000 keeps 250.
        style.size = std::floor(250 * std::min(1.0, fit));
        // Laid out again because the first layout was only for measuring; the ink box below must
        // belong to the final size.
        auto layout = TextLayout::make("Wendmoor", style);
        const Rect2 ink = layout->ink_rect();
        // Solves for the text origin that puts the centre of the ink, not of the line box, at
        // (586, 270). The 14 pixels to the left make room for the spark.
        const Vec2 at = Vec2(W / 2.0 - 14, H / 2.0 + 10) - ink.position - ink.size * 0.5;
        const Color outline = Color::hex(0x3A2312);

        // The outline is the letters grown by drawing them around two rings; the shadow is that
        // grown shape again, lower and translucent. Both are dark, so their soft edges never
        // leave a pale fringe.
        auto grown = [&](Vec2 shift, const Color& colour, double radius) {
            // The inner ring fills the gap that could open between the outer copies and the letter
            // where strokes are thin. Radius 15 also draws at 8.25, with 40 copies on the outer
            // ring and 24 on the inner, close enough together for a smooth edge.
            for (double r : {radius, radius * 0.55}) {
                const int n = r > 10 ? 40 : 24;
                for (int i = 0; i < n; ++i) c.draw_text(*layout, at + shift + on_circle({}, r, i * 2 * PI / n), colour);
            }
            c.draw_text(*layout, at + shift, colour);
        };
        // The shadow goes first and is two pixels wider than the outline, so it shows below and
        // around it.
        grown({0, 16}, Color(0.02, 0.08, 0.12, 0.30), 17);
        grown({0, 0}, outline, 15);
        // A warm inner rim, then the face: cream at the top to honey at the foot.
        c.draw_text(*layout, at + Vec2(0, 3), Color::hex(0xB86A22));
        // Taken from the ink, so the gradient's first and last colours fall on the real top and
        // foot of the letters.
        const double top = at.y + ink.position.y, bottom = top + ink.size.y;
        Gradient face = Gradient::linear({0, top}, {0, bottom},
                                         {{0.0, Color::hex(0xFFF6D8)}, {0.48, Color::hex(0xFFE39A)},
                                          {1.0, Color::hex(0xF2A93B)}});
        c.draw_text(*layout, at, Paint(face));

        // A gold spark by the last letter.
        const Vec2 spark{at.x + ink.position.x + ink.size.x + 22, top - 6};
        const std::vector<Vec2> star = ArtKit::star_points(spark, 34, 9, 4);
        // The stroke is centred on the star's edge, so half of its 10 pixels lies outside. The
        // gold fill then covers the inner half and leaves a dark border of about five.
        c.draw_polyline(star, outline, Stroke(10, LineCap::Round, LineJoin::Round), true);
        c.fill_polygon(star, outline);
        c.fill_polygon(star, Color::hex(0xFFC24A));
    }
    return out.write_png("assets/branding/wordmark.png", *image);
}

// ---------------------------------------------------------------- key art

struct Isle {
    // `x` is the middle of the isle and `base` the y of its waterline; the hill rises `height`
    // above that. The colours are the lit side, the darker flank and the beach.
    double x, base, width, height;
    Color hill, shade, sand;
};

// Every size follows from the isle's width and height, so one routine serves the far and the near
// ones. It draws from the caller's generator, so a change in the tree count or in the numbers
// taken per tree also alters the waves and gulls painted later.
void draw_isle(Canvas& c, const Isle& i, Rng& rng, bool with_house) {
    const double l = i.x - i.width / 2, r = i.x + i.width / 2;
    // Sand and its reflection on the water.
    c.fill_ellipse({i.x, i.base}, {i.width * 0.56, i.height * 0.16}, i.sand);
    c.fill_ellipse({i.x, i.base + i.height * 0.2}, {i.width * 0.5, i.height * 0.07}, Color(1, 0.9, 0.7, 0.12));
    // The hill: a hump with a darker flank.
    c.begin_path();
    // Two curves, from the left foot to the summit and on to the right foot, closed along the
    // waterline. The summit sits 0.08 of the width right of the middle: the nearest isle, 330 wide
    // around x = 144, peaks at about x = 170.
    c.move_to({l, i.base});
    c.curve_to({l + i.width * 0.18, i.base - i.height * 0.9}, {i.x - i.width * 0.05, i.base - i.height * 1.05},
               {i.x + i.width * 0.08, i.base - i.height});
    c.curve_to({i.x + i.width * 0.3, i.base - i.height * 0.95}, {r - i.width * 0.1, i.base - i.height * 0.4},
               {r, i.base});
    c.close_path();
    // The hill colour holds flat over the first 62 percent of the width and only then turns to the
    // shade.
    c.fill_path(Paint(Gradient::linear({l, 0}, {r, 0}, {{0, i.hill}, {0.62, i.hill}, {1, i.shade}})));
    // Trees along the ridge.
    const int trees = 3 + static_cast<int>(rng.below(4));
    for (int t = 0; t < trees; ++t) {
        // Keeps the trunks between 18 and 82 percent of the width, away from both shores.
        const double tx = l + i.width * (0.18 + 0.64 * rng.unit());
        // A sine stands in for the hill's real curve: 0.85 of the height at mid-width, about 0.71
        // at 18 percent. A change to the hill's shape needs a matching change here.
        const double ridge = i.base - i.height * (0.55 + 0.3 * std::sin((tx - l) / i.width * PI));
        const double tr = i.height * (0.12 + 0.06 * rng.unit());
        c.fill_circle({tx, ridge - tr * 0.4}, tr, i.shade);
        c.fill_circle({tx - tr * 0.25, ridge - tr * 0.6}, tr * 0.7, i.hill.lerp(Color(1, 1, 0.8, 1), 0.15));
    }
    // The cottage comes after the trees so that none covers it, and it takes no random numbers, so
    // leaving early does not shift what is drawn later.
    if (!with_house) return;
    // A cottage with a warm window, the isle the journey begins on.
    const double hx = i.x + i.width * 0.12, hy = i.base - i.height * 0.62, hw = i.height * 0.34;
    c.fill_rect({hx - hw / 2, hy - hw * 0.55, hw, hw * 0.55}, Color::hex(0xF4E6CC));
    // The eaves at 0.5 lie a little below the wall's top at 0.55, so no gap shows between them,
    // and the roof overhangs by 0.12 of the wall's width on each side.
    const Vec2 roof[] = {{hx - hw * 0.62, hy - hw * 0.5}, {hx, hy - hw * 1.05}, {hx + hw * 0.62, hy - hw * 0.5}};
    c.fill_polygon(roof, Color::hex(0xC0573A));
    c.fill_rect({hx - hw * 0.1, hy - hw * 0.34, hw * 0.2, hw * 0.2}, Color::hex(0xFFD36A));
}

bool make_key_art(AssetOutput& out) {
    constexpr int W = 720, H = 1280;
    constexpr double HORIZON = H * 0.58;
    auto image = Image::create(W, H);
    if (!image) return false;
    // A fixed seed repeats the same run of numbers, where a changing one would make each picture
    // differ from the committed file. All the scatter below shares this generator, so an added or
    // removed draw moves everything random after it.
    Rng rng(20260101);
    {
        // The scene is painted from far to near, and several steps count on a later one covering
        // them.
        Canvas c(*image);
        // Sky from night blue to a warm horizon.
        c.fill_rect({0, 0, W, HORIZON + 2},
                    Paint(Gradient::linear({0, 0}, {0, HORIZON},
                                           {{0.0, Color::hex(0x0A2742)}, {0.45, Color::hex(0x1F5C7F)},
                                            {0.78, Color::hex(0x6FA2A8)}, {1.0, Color::hex(0xF2C98E)}})));
        // The low sun and its glow.
        const Vec2 sun{W * 0.66, HORIZON - 36};
        c.fill_circle(sun, 360, Paint(Gradient::radial(sun, 360, {{0, Color(1, 0.86, 0.55, 0.55)}, {1, Color(1, 0.8, 0.5, 0)}})));
        // Its centre is 36 above the horizon and its radius 46, so the lowest 10 pixels hang
        // below. The sea, painted later, hides them and makes the sun look half set.
        c.fill_circle(sun, 46, Color::hex(0xFFE7B0));
        // Stars high up.
        for (int i = 0; i < 70; ++i) {
            const Vec2 p{rng.unit() * W, rng.unit() * HORIZON * 0.42};
            c.fill_circle(p, 0.8 + rng.unit() * 1.4, Color(1, 1, 0.92, 0.25 + 0.5 * rng.unit()));
        }
        // Soft clouds, lit from below.
        for (int k = 0; k < 6; ++k) {
            const double cx = rng.unit() * W, cy = HORIZON * (0.35 + 0.45 * rng.unit()), s = 40 + rng.unit() * 50;
            // Runs from 0.35 for the highest clouds to 0.8 for the lowest; the lower ones get a
            // warmer and less transparent highlight.
            const double warm = cy / HORIZON;
            for (int p = 0; p < 6; ++p) {
                // Subtracting 2.5 centres the six puffs on `cx`; the sine lifts and drops them
                // slightly so they do not form a straight bar.
                const Vec2 at{cx + (p - 2.5) * s * 0.55, cy + std::sin(p * 1.7) * s * 0.12};
                c.fill_ellipse(at, {s * 0.75, s * 0.30}, Color(0.55, 0.62, 0.72, 0.10));
                c.fill_ellipse(at + Vec2(0, -s * 0.08), {s * 0.6, s * 0.2},
                               Color(1.0, 0.80 + 0.15 * warm, 0.70 + 0.1 * warm, 0.07 + 0.08 * warm));
            }
        }
        // The sea, darker toward the viewer.
        c.fill_rect({0, HORIZON, W, H - HORIZON},
                    Paint(Gradient::linear({0, HORIZON}, {0, H},
                                           {{0.0, Color::hex(0x5F9FA6)}, {0.12, Color::hex(0x2F7A8E)},
                                            {0.55, Color::hex(0x12475F)}, {1.0, Color::hex(0x071E30)}})));
        // The sun's path on the water.
        for (int i = 0; i < 90; ++i) {
            const double t = rng.unit();
            // Squaring `t` crowds the glints toward the horizon: t = 0.5 gives only a quarter of
            // the depth, y about 842. The same `t` then makes near glints wider spread, longer,
            // thicker and fainter, which gives the perspective.
            const double y = HORIZON + 6 + t * t * (H - HORIZON) * 0.7;
            const double spread = 20 + t * 160, len = 8 + (1 - t) * 4 + t * 46;
            const double x = sun.x + (rng.unit() - 0.5) * 2 * spread;
            c.draw_line({x - len / 2, y}, {x + len / 2, y}, Color(1, 0.9, 0.65, 0.5 * (1 - t) + 0.08),
                        Stroke(1.5 + t * 3, LineCap::Round));
        }
        // Isles, far to near.
        const Isle isles[] = {
            {W * 0.86, HORIZON + 4, 120, 34, Color::hex(0x5E8E83), Color::hex(0x4D7A72), Color::hex(0xC9B38E)},
            {W * 0.47, HORIZON + 8, 170, 52, Color::hex(0x4F8D6A), Color::hex(0x3C7258), Color::hex(0xD7BE8E)},
            {W * 0.20, HORIZON + 40, 330, 120, Color::hex(0x58A05A), Color::hex(0x3D7C45), Color::hex(0xE8CF98)},
        };
        // The array order is the painting order, so the largest isle comes last, over the others,
        // and is the only one with the cottage.
        for (int k = 0; k < 3; ++k) draw_isle(c, isles[k], rng, k == 2);
        // Waves in front.
        for (int row = 0; row < 9; ++row) {
            // The square widens the gaps toward the viewer: rows 1, 2 and 3 lie 8.5, 34 and 76.5
            // below row 0.
            const double y = HORIZON + 140 + row * row * 8.5;
            const double a = 0.05 + row * 0.012;
            for (int i = 0; i < 7; ++i) {
                const double x = rng.unit() * W, w = 40 + row * 14;
                // The curve rises to three quarters of its handles' height, so a wave in row 0 is
                // 6 pixels high, not 8.
                c.draw_bezier({x - w, y}, {x - w / 2, y - 8 - row}, {x + w / 2, y - 8 - row}, {x + w, y},
                              Color(0.85, 0.95, 1, a), Stroke(2 + row * 0.35, LineCap::Round));
            }
        }
        // Gulls.
        for (int i = 0; i < 5; ++i) {
            // Values in braces are evaluated from left to right, so x takes the first random
            // number and y the second with any compiler.
            const Vec2 b{W * (0.25 + 0.5 * rng.unit()), HORIZON * (0.45 + 0.25 * rng.unit())};
            const double s = 7 + rng.unit() * 7;
            // The left wing ends at `b` and the right one starts there with mirrored offsets;
            // change both together.
            c.draw_bezier(b + Vec2(-s, 0), b + Vec2(-s * 0.5, -s * 0.6), b + Vec2(-s * 0.2, -s * 0.4), b,
                          Color(0.1, 0.15, 0.22, 0.7), Stroke(2, LineCap::Round));
            c.draw_bezier(b, b + Vec2(s * 0.2, -s * 0.4), b + Vec2(s * 0.5, -s * 0.6), b + Vec2(s, 0),
                          Color(0.1, 0.15, 0.22, 0.7), Stroke(2, LineCap::Round));
        }
        // Darker corners, so the title's words and buttons stand out.
        c.fill_rect({0, 0, W, H * 0.3},
                    Paint(Gradient::linear({0, 0}, {0, H * 0.3}, {{0, Color(0.02, 0.07, 0.13, 0.45)}, {1, Color(0, 0, 0, 0)}})));
        // Comes after the whole scene so that it darkens the waves as well. It starts fully
        // transparent at y = 998.4, so no edge shows.
        c.fill_rect({0, H * 0.78, W, H * 0.22},
                    Paint(Gradient::linear({0, H * 0.78}, {0, H}, {{0, Color(0, 0, 0, 0)}, {1, Color(0.01, 0.04, 0.08, 0.55)}})));
    }
    return out.write_png("assets/branding/loading_screen.png", *image);
}

// ---------------------------------------------------------------- panel backdrop

bool make_panel_backdrop(AssetOutput& out) {
    constexpr int S = 640;
    auto image = Image::create(S, S);
    if (!image) return false;
    // A generator of its own, so changes to the key art leave these specks where they are.
    Rng rng(7);
    {
        Canvas c(*image);
        const Color line = Color(0.35, 0.22, 0.10, 0.9);
        // Depth rings around three isles, as a sea chart draws them.
        const Vec2 centres[] = {{170, 210}, {450, 400}, {230, 500}};
        const double sizes[] = {70, 95, 45};
        for (int k = 0; k < 3; ++k) {
            for (int ring = 0; ring < 4; ++ring) {
                std::vector<Vec2> pts;
                // The rings step outward by 22 pixels: 70, 92, 114 and 136 around the first isle.
                const double base = sizes[k] + ring * 22;
                for (int i = 0; i < 72; ++i) {
                    const double a = i * 2 * PI / 72;
                    // Swings the radius by at most 18 percent either way. The whole multiples 3
                    // and 5 of `a` bring the line back to its start after a full turn, so the ring
                    // closes without a step. `k` turns the bumps from isle to isle and `ring` from
                    // ring to ring, so the rings are not plain copies of each other.
                    const double wobble = 1 + 0.12 * std::sin(3 * a + k) + 0.06 * std::sin(5 * a + ring);
                    pts.push_back(on_circle(centres[k], base * wobble, a));
                }
                // Static, so the array stays alive even if the stroke only refers to it.
                static const double dashes[] = {10, 8};
                Stroke s(ring == 0 ? 4 : 2.5);
                // Rings 0 and 1 are solid, 2 and 3 dashed, and each one out is fainter: 0.9, 0.72,
                // 0.54, 0.36.
                if (ring > 1) s.dashes = dashes;
                c.draw_polyline(pts, line.with_alpha(0.9 - ring * 0.18), s, true);
            }
        }
        // A dotted route between them.
        static const double dots[] = {2, 12};
        Stroke route(4, LineCap::Round);
        route.dashes = dots;
        // The ends repeat the numbers in `centres`, so moving an isle means moving its route as
        // well.
        c.draw_bezier({170, 210}, {330, 120}, {520, 250}, {450, 400}, line, route);
        c.draw_bezier({450, 400}, {400, 560}, {300, 590}, {230, 500}, line, route);
        // A compass rose in the corner.
        const Vec2 o{540, 110};
        c.stroke_circle(o, 56, line, Stroke(3));
        c.stroke_circle(o, 44, line.with_alpha(0.5), Stroke(2));
        for (int i = 0; i < 8; ++i) {
            // Starting at -PI / 2 puts the first point straight up. Even points are 70 long and
            // cross both circles; odd ones, at 40, stay inside the inner one.
            const double a = -PI / 2 + i * PI / 4, len = i % 2 ? 40 : 70;
            // The base corners lie 9 pixels to either side of the rose's centre, at right angles
            // to the point's direction.
            const Vec2 tip = on_circle(o, len, a), l = on_circle(o, 9, a - PI / 2), r = on_circle(o, 9, a + PI / 2);
            const Vec2 pts[] = {l, tip, r};
            c.fill_polygon(pts, line.with_alpha(i % 2 ? 0.55 : 0.9));
        }
        for (int i = 0; i < 40; ++i)
            c.fill_circle({rng.unit() * S, rng.unit() * S}, 1.5 + rng.unit() * 1.5, line.with_alpha(0.35));
    }
    return out.write_png("assets/app/art/panel_backdrop.png", *image);
}

bool make_branding(AssetOutput& out) {
    bool ok = make_wordmark(out);
    // The call stands left of `&&` so that it runs even when an earlier picture failed; the other
    // way round, one failure would skip the rest.
    ok = make_key_art(out) && ok;
    ok = make_panel_backdrop(out) && ok;
    return ok;
}

}  // namespace

ASSETGEN_FAMILY(shell_branding,
                "the title's wordmark and key art (assets/branding) and the cards' backdrop (assets/app/art)",
                make_branding);
