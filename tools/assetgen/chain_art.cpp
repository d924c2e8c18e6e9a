// The rung pictures of every chain record under game/resources/chains: six 256 x 256 pictures a
// chain, composed from colour emoji at their own strike size and a few vector drawings of ours,
// each with a sticker outline and a soft shadow so it reads on the dark tile card. Higher rungs
// get a glow and sparkles. A chain this file has no recipe for gets a plain gem in its accent.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/value.h"
#include "platform/render/canvas.h"
#include "platform/render/gradient.h"
#include "platform/render/image.h"
#include "tools/assetgen/art_kit.h"
#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/emoji_strike.h"

namespace {
constexpr int SIDE = 256;
// Sizes the recipe table and also caps the level drawn, so a change here needs a matching number
// of rungs in the recipes.
constexpr int RUNGS = 6;
constexpr const char* CHAIN_FOLDER = "game/resources/chains";
// An alpha of 0 is the mark for "keep the glyph's own colours"; make_rung tests just the alpha.
constexpr Color NO_TINT{0, 0, 0, 0};

// One glyph of a picture: x and y are its centre on the 256 px square, size its larger side in
// pixels and turn its angle in degrees. The recipes fill the fields by position, so {0x1F528, 176,
// 170, 80, -20} is a glyph 80 px large at (176, 170) turned by -20, and a new field in the middle
// would shift the rest.
struct Piece {
    char32_t glyph;
    double x, y, size;
    double turn = 0;
    Color tint = NO_TINT;  // recoloured toward this when its alpha is above 0
    double tint_amount = 0.0;
};

using Drawing = void (*)(Canvas&);

// Pieces are drawn in list order, later ones over earlier ones. A rung may have a drawing and no
// pieces, written as {{}, honeycomb} in the table.
struct Rung {
    std::vector<Piece> pieces;
    Drawing under = nullptr;  // vector drawing beneath the glyphs
};

// The chain text has to equal the id in the chain's record. A rung left out of the initialiser
// would be value-initialised to an empty picture without any complaint from the compiler.
struct Recipe {
    const char* chain;
    Rung rungs[RUNGS];
};

// --- Vector motifs ---

void honeycomb_at(Canvas& c, Vec2 centre, double cell) {
    const Color rim(0.62, 0.36, 0.05, 1), fill(1.0, 0.74, 0.18, 1), shine(1.0, 0.88, 0.5, 1);
    // Centres of the middle cell and its six neighbours, in units of the cell's corner radius.
    // Flat-topped hexagons that share an edge lie sqrt(3) apart: straight up that is 1.732, and to
    // the side 1.5 across and 0.866 up or down.
    const Vec2 offsets[] = {{0, 0}, {1.5, 0.866}, {1.5, -0.866}, {0, 1.732}, {0, -1.732}, {-1.5, 0.866}, {-1.5, -0.866}};
    for (const Vec2& o : offsets) {
        const Vec2 at = centre + o * cell;
        Vec2 hex[6];
        for (int i = 0; i < 6; ++i) {
            const double a = std::numbers::pi / 3 * i;
            // Slightly under the full radius, so a thin gap stays between neighbours. With a cell
            // of 30 the corners lie 29.1 from the centre, and the filling drawn at 0.78 of that
            // ends at 22.7, leaving the rim visible.
            hex[i] = at + Vec2(std::cos(a), std::sin(a)) * (cell * 0.97);
        }
        c.fill_polygon(hex, rim);
        Vec2 inner[6];
        for (int i = 0; i < 6; ++i) inner[i] = at + (hex[i] - at) * 0.78;
        c.fill_polygon(inner, Paint(Gradient::linear(at - Vec2(0, cell), at + Vec2(0, cell), {{0, shine}, {1, fill}})));
    }
}

void honeycomb(Canvas& c) { honeycomb_at(c, {128, 128}, 30); }

// A straw skep: stacked rounded bands with a door.
void skep_at(Canvas& c, Vec2 base, double scale) {
    const Color straw(0.93, 0.68, 0.24, 1), dark(0.6, 0.38, 0.1, 1);
    const double widths[] = {1.0, 0.94, 0.82, 0.64, 0.4};
    for (int i = 0; i < 5; ++i) {
        const double w = 100 * widths[i] * scale, h = 26 * scale;
        // Bands are 26 units high but stacked every 22, so each later one covers the top edge of
        // the one below. With base y 200 and scale 1.25 the lowest runs from 172.5 to 205, and the
        // topmost starts at 62.5.
        const Rect2 band{base.x - w / 2, base.y - (i + 1) * 22 * scale, w, h};
        c.fill_rounded_rect(band, CornerRadii(h / 2), Paint(Gradient::linear(band.position, {band.left(), band.bottom()},
                                                                       {{0, straw.lightened(0.2)}, {1, straw}})));
        c.stroke_rounded_rect(band, CornerRadii(h / 2), dark, 2.5 * scale);
    }
    // Drawn after the bands, or they would cover the door.
    c.fill_ellipse({base.x, base.y - 18 * scale}, {13 * scale, 11 * scale}, Color(0.25, 0.14, 0.05, 1));
}

// Stands left of the middle to leave room for the glyph its recipe puts at the upper right.
void skep(Canvas& c) { skep_at(c, {116, 200}, 1.25); }
// At scale 0.95 the widest bands are 95 px, so the left one ends at 127.5 and the right one begins
// at 128.5. A larger scale would make the two overlap.
void two_skeps(Canvas& c) {
    skep_at(c, {80, 206}, 0.95);
    skep_at(c, {176, 206}, 0.95);
}

void clay_lump(Canvas& c) {
    c.begin_path();
    c.move_to({70, 150});
    c.curve_to({64, 108}, {104, 86}, {134, 92});
    c.curve_to({172, 96}, {196, 120}, {190, 156});
    c.curve_to({184, 186}, {140, 190}, {118, 184});
    c.curve_to({92, 182}, {74, 176}, {70, 150});
    c.close_path();
    // The gradient and the highlight below share the centre (112, 118), so the light seems to fall
    // from the upper left; move them together.
    c.fill_path(Paint(Gradient::radial({112, 118}, 86, {{0, Color(0.86, 0.5, 0.3, 1)}, {1, Color(0.5, 0.24, 0.12, 1)}}, true)));
    c.fill_ellipse({112, 118}, {22, 12}, Color(1, 0.85, 0.7, 0.45));
}

void stained_glass(Canvas& c) {
    // The width of 116 is twice the arch's radius of 58, so the half circle meets both sides and
    // its top touches the rectangle's top at y 56.
    const Rect2 win{70, 56, 116, 150};
    // The window's round-headed outline: the panes are cut to it and its frame follows it.
    auto arch = [&] {
        c.begin_path();
        c.move_to({win.left(), win.bottom()});
        c.line_to({win.left(), win.top() + 58});
        // With y growing downward, going from pi to 2 pi leads from the left side over the top to
        // the right side.
        c.arc_to({128, win.top() + 58}, 58, std::numbers::pi, 2 * std::numbers::pi);
        c.line_to({win.right(), win.bottom()});
        c.close_path();
    };
    // The clip holds until the restore below. The frame is stroked after that, because under the
    // clip the outer half of its 9 px line would be cut away.
    c.save();
    arch();
    c.clip_path();
    const Color panes[] = {{0.86, 0.2, 0.3, 1}, {0.2, 0.5, 0.9, 1}, {0.98, 0.8, 0.2, 1}, {0.3, 0.75, 0.4, 1},
                           {0.6, 0.3, 0.85, 1}, {0.2, 0.75, 0.85, 1}};
    int i = 0;
    // Columns start at 70, 109 and 148 and rows at 56, 94, 132 and 170, twelve panes in all. They
    // reach slightly past the window, which the clip trims. Six colours over three columns make
    // the third row repeat the first.
    for (double y = win.top(); y < win.bottom(); y += 38)
        for (double x = win.left(); x < win.right(); x += 39) {
            c.fill_rect({x, y, 39, 38}, panes[i % 6]);
            ++i;
        }
    c.fill_rect(win, Paint(Gradient::linear({70, 56}, {186, 206}, {{0, Color(1, 1, 1, 0.35)}, {1, Color(1, 1, 1, 0)}})));
    // The leads start one pane in, on the seams between the panes, and run across the whole
    // canvas, since the clip cuts them to the arch. Their steps have to match the pane size above.
    for (double x = win.left() + 39; x < win.right(); x += 39) c.draw_line({x, 0}, {x, 256}, Color(0.15, 0.12, 0.1, 1), Stroke(5));
    for (double y = win.top() + 38; y < win.bottom(); y += 38) c.draw_line({0, y}, {256, y}, Color(0.15, 0.12, 0.1, 1), Stroke(5));
    c.draw_line({0, 0}, {256, 256}, Color(0.15, 0.12, 0.1, 1), Stroke(4));
    c.draw_line({256, 0}, {0, 256}, Color(0.15, 0.12, 0.1, 1), Stroke(4));
    c.restore();
    arch();
    c.stroke_path(Color(0.36, 0.26, 0.18, 1), Stroke(9, LineCap::Round, LineJoin::Round));
}

// A braided cotton wick coiled at its foot, lit at its tip.
void wick(Canvas& c) {
    const Color cotton(0.95, 0.92, 0.84, 1), shade(0.72, 0.66, 0.56, 1), char_black(0.18, 0.14, 0.12, 1);
    c.fill_ellipse({128, 204}, {56, 18}, shade);
    c.fill_ellipse({128, 198}, {50, 14}, cotton);
    // The same curve twice, 22 px in the dark shade and then 16 px in the light one, leaves a 3 px
    // edge on both sides.
    c.draw_bezier({128, 198}, {96, 170}, {160, 140}, {128, 96}, shade, Stroke(22, LineCap::Round));
    c.draw_bezier({128, 198}, {96, 170}, {160, 140}, {128, 96}, cotton, Stroke(16, LineCap::Round));
    for (int i = 0; i < 7; ++i) {
        const double t = 0.08 + i * 0.12;
        const double u = 1 - t;
        // The cubic Bezier formula with the same four points as the curve drawn above, so the
        // braid marks sit on it. They run from t = 0.08 to 0.80, short of both ends. Changing the
        // curve means changing these points as well.
        const Vec2 p = Vec2(128, 198) * (u * u * u) + Vec2(96, 170) * (3 * u * u * t) + Vec2(160, 140) * (3 * u * t * t) +
                       Vec2(128, 96) * (t * t * t);
        c.draw_line(p + Vec2(-7, -4), p + Vec2(7, 4), shade, Stroke(3, LineCap::Round));
    }
    c.fill_ellipse({128, 94}, {9, 7}, char_black);
}

void lamp_post(Canvas& c) {
    const Color iron(0.2, 0.22, 0.28, 1), light(1.0, 0.86, 0.4, 1);
    // The glow goes first so the post and lamp stay crisp on top of it.
    ArtKit::glow(c, {128, 80}, 64, Color(1.0, 0.85, 0.4, 0.7));
    c.fill_rect({120, 96, 16, 124}, iron);
    c.fill_rounded_rect({98, 210, 60, 18}, CornerRadii(6), iron);
    const Vec2 lamp[] = {{104, 58}, {152, 58}, {144, 104}, {112, 104}};
    c.fill_polygon(lamp, light);
    c.draw_polyline(lamp, iron, Stroke(6, LineCap::Round, LineJoin::Round), true);
    c.fill_rounded_rect({96, 46, 64, 14}, CornerRadii(6), iron);
    c.fill_circle({128, 40}, 8, iron);
}

void lighthouse(Canvas& c) {
    const Color red(0.86, 0.2, 0.2, 1), white(0.97, 0.96, 0.94, 1), dark(0.22, 0.22, 0.28, 1);
    // Beams.
    const Vec2 left[] = {{128, 64}, {20, 30}, {20, 90}};
    const Vec2 right[] = {{128, 64}, {236, 30}, {236, 90}};
    c.fill_polygon(left, Paint(Gradient::linear({128, 64}, {20, 60}, {{0, Color(1, 0.95, 0.6, 0.85)}, {1, Color(1, 0.95, 0.6, 0)}})));
    c.fill_polygon(right, Paint(Gradient::linear({128, 64}, {236, 60}, {{0, Color(1, 0.95, 0.6, 0.85)}, {1, Color(1, 0.95, 0.6, 0)}})));
    // Tower in bands.
    for (int i = 0; i < 4; ++i) {
        const double top = 96 + i * 30, bottom = top + 30;
        // The bottom half-width of a band equals the top one of the next (29, 34, 39), so the
        // sides run straight from 24 at y 96 to 44 at y 216. The foot, starting at 214, covers the
        // lower end.
        const double half_top = 24 + i * 5, half_bottom = 29 + i * 5;
        const Vec2 band[] = {{128 - half_top, top}, {128 + half_top, top}, {128 + half_bottom, bottom}, {128 - half_bottom, bottom}};
        c.fill_polygon(band, i % 2 ? white : red);
    }
    c.fill_rounded_rect({88, 214, 80, 16}, CornerRadii(5), dark);
    c.fill_rect({104, 84, 48, 14}, dark);
    c.fill_rounded_rect({110, 50, 36, 36}, CornerRadii(6), Color(1, 0.88, 0.4, 1));
    c.stroke_rounded_rect({110, 50, 36, 36}, CornerRadii(6), dark, 5);
    const Vec2 roof[] = {{104, 52}, {152, 52}, {128, 24}};
    c.fill_polygon(roof, red);
    c.fill_rounded_rect({118, 150, 20, 26}, CornerRadii(9), dark);
}

// --- Recipes ---

const Recipe RECIPES[] = {
    {"driftwood",
     {{{{0x1FAB5, 128, 132, 116}}},
      {{{0x1FAB5, 120, 146, 124, -12}, {0x1FA9A, 168, 88, 84, 20}}},
      {{{0x1FAB5, 88, 164, 96}, {0x1FAB5, 168, 164, 96}, {0x1FAB5, 128, 100, 96}}},
      {{{0x1FA9C, 116, 126, 132}, {0x1F528, 176, 170, 80, -20}}},
      {{{0x1F6F6, 128, 130, 136}, {0x1F30A, 86, 188, 64}, {0x1F30A, 172, 190, 60}}},
      {{{0x26F5, 128, 120, 136}, {0x1F30A, 82, 192, 60}, {0x1F30A, 174, 194, 56}}}}},
    {"shell",
     {{{{0x1F41A, 128, 132, 116}}},
      {{{0x1F41A, 122, 138, 132}, {0x2728, 184, 78, 58}}},
      {{{0x1F4FF, 128, 128, 136}}},
      {{{0x1F9FF, 138, 118, 120}, {0x1F41A, 84, 178, 74}}},
      {{{0x1F9AA, 128, 132, 136}}},
      {{{0x1F3EE, 128, 118, 136, 0, {1.0, 0.88, 0.92, 1}, 0.7}, {0x1F9AA, 180, 188, 64}}}}},
    {"seed",
     {{{{0x1FAD8, 128, 134, 112}}},
      {{{0x1F331, 128, 128, 132}}},
      {{{0x1FAB4, 128, 128, 136}}},
      {{{0x1F333, 128, 124, 136}}},
      {{{0x1F333, 128, 120, 136}, {0x1F34E, 98, 126, 42}, {0x1F34E, 158, 102, 42}, {0x1F34E, 150, 150, 40}}},
      {{{0x1F333, 86, 126, 118}, {0x1F333, 170, 116, 118}, {0x1F34E, 176, 180, 54}, {0x1F350, 126, 188, 54}}}}},
    {"reed",
     {{{{0x1F33E, 128, 130, 116}}},
      {{{0x1F33E, 104, 132, 118, -18}, {0x1F33E, 152, 132, 118, 18}, {0x1F33E, 128, 122, 124}}},
      {{{0x1FAB9, 128, 134, 136}}},
      {{{0x1F9FA, 128, 132, 136}}},
      {{{0x1F6D6, 128, 128, 136}}},
      {{{0x1F3E1, 128, 126, 136}}}}},
    {"pebble",
     {{{{0x1FAA8, 128, 140, 96}}},
      {{{0x1FAA8, 128, 134, 132}}},
      {{{0x1FAA8, 114, 148, 120}, {0x26CF, 172, 90, 84, 10}}},
      {{{0x1FAA8, 72, 172, 76}, {0x1FAA8, 128, 174, 76}, {0x1FAA8, 184, 172, 76}, {0x1FAA8, 100, 116, 76},
        {0x1FAA8, 156, 116, 76}}},
      {{{0x1F3DB, 128, 128, 136}}},
      {{{0x1F3F0, 128, 124, 136}}}}},
    {"wool",
     {{{{0x2601, 128, 132, 116}}},
      {{{0x1F9F6, 128, 130, 132}}},
      {{{0x1F9F6, 98, 150, 104}, {0x1F9F6, 162, 110, 96, 0, {0.45, 0.65, 1.0, 1}, 0.85}}},
      {{{0x1F9E3, 128, 128, 136}}},
      {{{0x1F6CF, 128, 134, 136}}},
      {{{0x1F5BC, 128, 128, 136}}}}},
    {"clay",
     {{{}, clay_lump},
      {{{0x1F9F1, 128, 132, 128}}},
      {{{0x1F3FA, 128, 128, 136}}},
      {{{0x1F525, 128, 106, 96}, {0x1F9F1, 128, 178, 104}}},
      {{{0x1F3ED, 128, 128, 136}}},
      {{{0x1F3E0, 118, 114, 128}, {0x1F956, 162, 180, 82, -15}, {0x1F35E, 84, 186, 60}}}}},
    {"iron",
     {{{{0x1F529, 128, 130, 112, 0, {0.74, 0.4, 0.2, 1}, 0.6}}},
      {{{0x1F529, 128, 130, 132}}},
      {{{0x1F517, 128, 128, 128}}},
      {{{0x1F6AA, 128, 128, 136}}},
      {{{0x2693, 128, 128, 136}}},
      {{{0x1F514, 128, 124, 136}}}}},
    {"flower",
     {{{{0x1F337, 128, 132, 112}}},
      {{{0x1F338, 128, 128, 132}}},
      {{{0x1F490, 128, 128, 136}}},
      {{{0x1F337, 82, 146, 96}, {0x1F337, 174, 146, 96}, {0x1F33C, 128, 118, 100}}},
      {{{0x1F33B, 100, 108, 110}, {0x1F337, 172, 132, 96}, {0x1F33C, 118, 178, 82}}},
      {{{0x1F33C, 78, 152, 90}, {0x1F338, 178, 152, 90}, {0x1F33B, 128, 116, 110}, {0x1F98B, 184, 70, 62}}}}},
    {"bee",
     {{{{0x1F4A7, 128, 132, 112, 0, {1.0, 0.66, 0.1, 1}, 0.92}}},
      {{}, honeycomb},
      {{{0x1F36F, 128, 128, 136}}},
      {{{0x1F41D, 178, 84, 70}}, skep},
      {{{0x1F41D, 128, 72, 66}, {0x1F41D, 196, 116, 54}}, two_skeps},
      {{{0x1F3EA, 128, 118, 136}, {0x1F36F, 178, 184, 72}}}}},
    {"net",
     {{{{0x1F9F5, 128, 130, 116}}},
      {{{0x1FAA2, 128, 128, 132}}},
      {{{0x1F945, 128, 124, 136}, {0x1F41F, 150, 156, 70}}},
      {{{0x1F945, 134, 116, 124}, {0x1F3A3, 80, 160, 92, -10}, {0x1F41F, 178, 178, 62}}},
      {{{0x1F6A4, 128, 132, 136}, {0x1F30A, 88, 190, 58}, {0x1F30A, 172, 192, 54}}},
      {{{0x1F6A2, 128, 124, 136}, {0x2693, 188, 186, 56}}}}},
    {"glass",
     {{{{0x23F3, 128, 130, 116}}},
      {{{0x1F52E, 128, 130, 128}}},
      {{{0x1F37E, 128, 128, 136}}},
      {{{0x1FA9F, 128, 128, 132}}},
      {{}, stained_glass},
      {{{0x1FA9F, 128, 110, 124}, {0x1FAB4, 96, 172, 82}, {0x1F33F, 168, 176, 72}}}}},
    {"herb",
     {{{{0x1F33F, 128, 130, 116}}},
      {{{0x1F33F, 104, 134, 112, -20}, {0x1F33F, 154, 134, 112, 20}, {0x1F33F, 128, 120, 118}}},
      {{{0x1F375, 128, 132, 130}}},
      {{{0x1F9EA, 110, 126, 120, -12}, {0x1F33F, 174, 166, 74}}},
      {{{0x1FAB4, 90, 134, 104}, {0x1F33F, 162, 148, 100}, {0x1F331, 128, 182, 64}}},
      {{{0x2697, 128, 116, 130}, {0x1F9EA, 180, 178, 70}, {0x1F33F, 82, 182, 70}}}}},
    {"candle",
     {{{{0x1F525, 128, 64, 70}}, wick},
      {{{0x1F56F, 128, 128, 136}}},
      {{{0x1F3EE, 128, 128, 136}}},
      {{}, lamp_post},
      {{{0x1F525, 128, 108, 128}, {0x1FAB5, 128, 186, 104}}},
      {{}, lighthouse}}},
    {"feather",
     {{{{0x1FAB6, 128, 130, 116, -20}}},
      {{{0x1F58B, 128, 128, 132}}},
      {{{0x2709, 128, 128, 128}}},
      {{{0x1F5FA, 128, 128, 136}}},
      {{{0x1F4D6, 128, 136, 136}, {0x1F9ED, 180, 86, 64}}},
      {{{0x1F3E0, 128, 116, 124}, {0x1F9ED, 170, 178, 86}}}}},
    {"coral",
     {{{{0x1FAB8, 128, 132, 108}}},
      {{{0x1FAB8, 128, 128, 132}}},
      {{{0x1FAB8, 88, 150, 100}, {0x1FAB8, 168, 150, 100}, {0x1FAB8, 128, 110, 108}}},
      {{{0x1FAB8, 98, 136, 112}, {0x1F41A, 172, 172, 66}, {0x1F420, 172, 94, 62}}},
      {{{0x1FAB8, 86, 148, 104}, {0x1FAB8, 168, 152, 96}, {0x1F420, 152, 84, 64}, {0x1F41F, 92, 78, 54}}},
      {{{0x1F3DD, 128, 128, 136}, {0x1F42C, 178, 80, 64}}}}},
};

// Null means that the chain has no recipe, which make_rung answers with a gem. The pointer goes
// into the static table and stays valid for the whole run.
const Recipe* recipe_for(const std::string& id) {
    for (const Recipe& r : RECIPES)
        if (id == r.chain) return &r;
    return nullptr;
}

// A gem in the chain's accent with one facet per rung: the stand-in for a chain without a recipe.
void gem(Canvas& c, const Color& accent, int level) {
    // Grows from 60 px at level 0 to 100 px at level 5.
    const double r = 60 + level * 8;
    Vec2 outline[8];
    for (int i = 0; i < 8; ++i) {
        // The extra pi / 8 turns the octagon by half a step, so that it lies with a flat side up
        // and not a corner.
        const double a = std::numbers::pi / 4 * i + std::numbers::pi / 8;
        outline[i] = Vec2(128, 128) + Vec2(std::cos(a), std::sin(a)) * r;
    }
    c.fill_polygon(outline, Paint(Gradient::linear({128, 128 - r}, {128, 128 + r},
                                                   {{0, accent.lightened(0.45)}, {1, accent.darkened(0.25)}})));
    // Draws level + 1 dots, 18 px apart and centred on x 128: level 2 puts them at 110, 128 and
    // 146.
    for (int i = 0; i <= level; ++i) c.fill_circle({128 - level * 9.0 + i * 18, 128}, 6, Color(1, 1, 1, 0.9));
}

// Sparkles around the motif, placed by a generator seeded per chain and rung.
void sparkles(Canvas& c, const std::string& chain, int level, int count) {
    uint64_t seed = 1469598103934665603ULL;
    // Folds the id's bytes into one number, with unsigned arithmetic that simply wraps. The cast
    // makes a byte above 127 count the same whether char is signed or not.
    for (char ch : chain) seed = (seed ^ static_cast<unsigned char>(ch)) * 1099511628211ULL;
    // Adding the level gives the rungs of one chain different seeds. The draws below happen in a
    // fixed order, so adding or swapping one changes the sparkles that follow.
    Rng rng(seed + static_cast<uint64_t>(level) + 1);
    for (int i = 0; i < count; ++i) {
        const double angle = rng.range_real(0, 2 * std::numbers::pi) + i * 2 * std::numbers::pi / count;
        // At most 100 from (128, 124) plus a largest sparkle of 22 reaches x 250 and y 2 to 246,
        // so the sparkles stay inside the 256 px picture.
        const double distance = rng.range_real(84, 100);
        const Vec2 at = Vec2(128, 124) + Vec2(std::cos(angle), std::sin(angle)) * distance;
        const double size = rng.range_real(13, 19);
        // A slightly larger, fainter sparkle below the bright one serves as its halo.
        ArtKit::sparkle(c, at, size + 3, Color(1.0, 0.86, 0.45, 0.55));
        ArtKit::sparkle(c, at, size, Color(1.0, 0.98, 0.88, 1.0));
    }
}

// Draws the motif alone on a clear image first, because outline and shadow are both derived from
// its alpha; glow, shadow, sticker and sparkles are then layered on a second image. The level
// indexes the recipe's rungs directly, so the caller has to keep it within 0 to 5. ok is only ever
// set to false here, which lets one flag gather failures over many calls.
std::shared_ptr<Image> make_rung(EmojiStrike& emoji, const std::string& chain, const Recipe* recipe,
                                 const Color& accent, int level, bool& ok) {
    auto motif = Image::create(SIDE, SIDE);
    {
        Canvas c(*motif);
        if (!recipe) {
            gem(c, accent, level);
        } else {
            const Rung& rung = recipe->rungs[level];
            if (rung.under) rung.under(c);
            for (const Piece& p : rung.pieces) {
                auto glyph = emoji.glyph(p.glyph);
                // A missing glyph marks the run as failed, but the remaining pieces are still
                // drawn and the picture is still returned.
                if (!glyph) {
                    ok = false;
                    continue;
                }
                // recolored returns a new image, so the tint does not spread to other pieces that
                // use the same glyph.
                if (p.tint.a > 0) glyph = ArtKit::recolored(*glyph, p.tint, p.tint_amount);
                ArtKit::place(c, *glyph, {p.x, p.y}, p.size, p.turn);
            }
        }
    }
    auto sticker = ArtKit::outlined(*motif, 5.0, Color(1, 1, 1, 0.95));
    // Taken from the sticker and not from the bare motif, so that the shadow spreads out beyond
    // the white outline.
    auto shade = ArtKit::shadow_of(*sticker, 8, Color(0.0, 0.02, 0.08, 0.45));
    auto out = Image::create(SIDE, SIDE);
    {
        Canvas c(*out);
        if (level >= 3) {
            // The glow's strength is 0.18 at level 3 and 0.26 at level 4; level 5 switches to a
            // golden tone at 0.42.
            const Color warm = level >= 5 ? Color(1.0, 0.84, 0.38, 0.42) : Color(1.0, 0.95, 0.8, 0.18 + 0.08 * (level - 3));
            ArtKit::glow(c, {128, 128}, 116, warm);
        }
        // Shifted down by 6 px, so the shadow shows mainly below the sticker that covers it next.
        c.draw_image(*shade, {0, 6, SIDE, SIDE});
        c.draw_image(*sticker, {0, 0, SIDE, SIDE});
        // Added last, so the sparkles get neither outline nor shadow. Level 4 has two and level 5
        // three.
        if (level >= 4) sparkles(c, chain, level, level == 4 ? 2 : 3);
    }
    return out;
}

// What the art needs from one chain record. The position in textures is the rung's level, and the
// accent colours just the gem of a chain without a recipe.
struct ChainEntry {
    std::string id;
    Color accent;
    std::vector<std::string> textures;
};

// Reads the chain records below the source root. Files that cannot be read or parsed, or that hold
// another type, are passed over silently, while a chain with an unusable id is logged and skipped.
std::vector<ChainEntry> shipped_chains(const std::filesystem::path& source) {
    std::vector<ChainEntry> chains;
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // With the error code, a folder that cannot be opened yields no entries instead of throwing,
    // and the result is an empty list.
    for (const auto& e : std::filesystem::directory_iterator(source / CHAIN_FOLDER, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting fixes the order in which chains are drawn and
    // messages appear.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        auto text = read_file(f, 1 << 20);
        if (!text.ok) continue;
        auto parsed = parse_json(text.data);
        if (!parsed.value) continue;
        const Value& v = *parsed.value;
        if (read_string(member(v, "type")) != "merge_chain") continue;
        ChainEntry c;
        c.id = read_string(member(v, "id"));
        // The id becomes a folder name in the output path, so an empty one or one with a slash,
        // backslash or dot is turned down.
        if (c.id.empty() || c.id.find_first_of("/\\.") != std::string::npos) {
            log_error("assetgen: %s names no usable chain id.", f.c_str());
            continue;
        }
        c.accent = read_color(member(v, "accent"), Color(0.35, 0.55, 0.95, 1));
        const auto& rungs = read_array(member(v, "rungs"));
        for (size_t i = 0; i < rungs.size(); ++i) {
            std::string path = read_string(member(rungs[i], "texture"));
            const std::string folder = "assets/game/art/chains/" + c.id + "/";
            // The rfind at position 0 is a starts-with test. A texture path outside the chain's
            // own folder is replaced by one made from the rung's index: rung 2 of "shell" becomes
            // assets/game/art/chains/shell/2.png.
            if (path.rfind(folder, 0) != 0) path = folder + std::to_string(i) + ".png";
            c.textures.push_back(path);
        }
        chains.push_back(std::move(c));
    }
    return chains;
}

// Without a usable emoji strike nothing is drawn. After that a failure just clears ok and the loop
// goes on, so one run writes as many pictures as it can and reports them all.
bool make_chain_art(AssetOutput& out) {
    EmojiStrike emoji;
    if (!emoji.ok()) return false;
    bool ok = true;
    for (const ChainEntry& chain : shipped_chains(out.source_root())) {
        const Recipe* recipe = recipe_for(chain.id);
        if (!recipe) log_warning("assetgen: no art recipe for the chain \"%s\"; it gets plain gems.", chain.id.c_str());
        for (size_t level = 0; level < chain.textures.size(); ++level) {
            // Records may list more rungs than the recipes hold. Those beyond the sixth repeat the
            // look of level 5, sparkles included, but are still written to their own paths.
            const int drawn_level = static_cast<int>(std::min<size_t>(level, RUNGS - 1));
            auto image = make_rung(emoji, chain.id, recipe, chain.accent, drawn_level, ok);
            if (!image || !out.write_png(chain.textures[level], *image)) ok = false;
        }
    }
    return ok;
}
}  // namespace

// Registers the maker during static initialisation, with the name taken from the identifier
// chain_art. The macro ends without a semicolon, so it is given here.
ASSETGEN_FAMILY(chain_art, "six rung pictures per chain record (assets/game/art/chains/<chain>/<rung>.png)",
                make_chain_art);
