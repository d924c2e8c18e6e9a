/*
 * Builds the layers the render tests share, and runs a script of changes that compares two
 * compositors. A LayerStack holds one arrangement of overlapping layers: translucent, clipped,
 * turned, multiplying and adding. The script applies each change to two such stacks, one per
 * compositor, composites both and compares their captures pixel by pixel. Changes accumulate, so
 * each step starts from what the steps before it left, and their order is part of the test.
 */
#include "tests/render/layer_fixtures.h"

#include <algorithm>

#include "platform/render/canvas.h"
#include "platform/render/compositor.h"
#include "platform/render/image.h"

namespace {
// The board is 7 x 140 = 980 wide and 8 x 140 = 1120 high, so from (50, 500) it reaches (1030,
// 1620), inside the 1080 x 1920 layout.
constexpr int COLS = 7, ROWS = 8;
constexpr double CELL = 140;
const Vec2 BOARD_AT{50, 500};

// The three remainders repeat together only every 140 values, so any two values below 140 give
// different colours and a redrawn cell visibly changes. The alpha of 0.85 lets what lies beneath
// show through.
Color cell_color(int v) { return Color(0.2 + 0.1 * (v % 7), 0.3 + 0.05 * (v % 5), 0.6 - 0.07 * (v % 4), 0.85); }
// In the board's own coordinates, row by row: cell 15 is column 1, row 2, at (140, 280).
Rect2 cell(int i) { return {Vec2(i % COLS, i / COLS) * CELL, Vec2(CELL, CELL)}; }

// Empty when both pictures are the same, else how they differ.
std::string difference(const Image& a, const Image& b) {
    // Checked first, because the loops below read both pictures with the bounds of the first.
    if (a.width() != b.width() || a.height() != b.height()) return "the sizes differ";
    long long differing = 0;
    int fx = -1, fy = -1;
    // The count rises only where the pixels differ, and the first such pixel, in row order, is the
    // one kept.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && differing++ == 0) fx = x, fy = y;
    if (differing == 0) return {};
    return std::to_string(differing) + " pixels differ, the first at " + std::to_string(fx) + "," + std::to_string(fy);
}
}  // namespace

std::unique_ptr<Layer> solid_layer(const Rect2& rect, const Color& color, bool opaque) {
    // The size is copied into the callback, so a later set_rect moves or resizes the layer but the
    // fill keeps the size given here.
    auto l = std::make_unique<Layer>([color, size = rect.size](Canvas& c) { c.fill_rect({{0, 0}, size}, color); });
    l->set_rect(rect);
    l->set_opaque(opaque);
    return l;
}

// The stack owns the layer through owned, while order holds a plain pointer for the compositor.
// The layer itself stays put when either vector grows, so the returned pointer holds until the
// layer is erased from owned.
Layer* LayerStack::add(const Rect2& rect, Layer::DrawCallback draw, bool opaque) {
    owned.push_back(std::make_unique<Layer>(std::move(draw)));
    Layer* l = owned.back().get();
    l->set_rect(rect);
    l->set_opaque(opaque);
    order.push_back(l);
    return l;
}

LayerStack::LayerStack() {
    for (int i = 0; i < COLS * ROWS; ++i) cells.push_back(i);
    back = add({0, 0, 1080, 1920}, [](Canvas& c) {
        c.fill_rect({0, 0, 1080, 1920}, Gradient::linear({0, 0}, {0, 1920}, {{0, Color(0.1, 0.2, 0.3)}, {1, Color(0.3, 0.1, 0.2)}}));
    }, true);
    // The callback reads cells through this, so the stack must stay at its address while the board
    // can still draw.
    board = add({BOARD_AT, Vec2(COLS, ROWS) * CELL}, [this](Canvas& c) {
        for (int i = 0; i < COLS * ROWS; ++i) {
            Rect2 r = cell(i);
            // Skipping a cell is sound only because its drawing stays inside its own square: the
            // circle reaches 40.3 + 2.5 = 42.8 from the centre, and the square's edge is 70 away.
            if (!c.needs_redraw(r)) continue;
            c.fill_rounded_rect(r.grow(-6), 18, cell_color(cells[static_cast<size_t>(i)]));
            c.stroke_circle(r.center(), 40.3, Color(1, 1, 1, 0.5), Stroke(5));
        }
    });
    auto disc = [](Color color) {
        return [color](Canvas& c) {
            c.fill_circle({60, 60}, 52.5, color);
            c.stroke_circle({60, 60}, 52.5, Color(1, 1, 1, 0.7), Stroke(4.5));
        };
    };
    tile = add({BOARD_AT + Vec2(10, 10), {120, 120}}, disc(Color(0.95, 0.7, 0.2)));
    card = add({120, 700, 500, 300}, [](Canvas& c) {
        c.fill_rounded_rect({8, 8, 484, 284}, 30, Color(0.97, 0.94, 0.86, 0.9));
        c.fill_rect({60, 120, 380, 40}, Color(0.2, 0.3, 0.5));
    });
    // Starts fully transparent, so the script's first fade takes the card from unseen to seen.
    card->set_modulate(Color(1, 1, 1, 0));
    button = add({650, 1300, 300, 110}, [](Canvas& c) {
        c.fill_rounded_rect({4, 4, 292, 102}, 50, Color(0.3, 0.75, 0.4));
        c.stroke_rounded_rect({4, 4, 292, 102}, 50, Color(1, 1, 1, 0.8), 5);
    });
    button->set_pivot({150, 55});
    spinner = add({300, 1050, 200, 200}, [](Canvas& c) {
        c.fill_rect({20, 80, 160, 40}, Color(0.9, 0.3, 0.6, 0.8));
        c.fill_circle({100, 100}, 30.5, Color(0.2, 0.2, 0.9));
    });
    spinner->set_pivot({100, 100});
    spinner->set_rotation(0.3);
    shade = add({700, 600, 200, 200}, [](Canvas& c) { c.fill_circle({100, 100}, 90.5, Color(0.5, 0.4, 0.3)); });
    shade->set_blend(LayerBlend::Multiply);
    light = add({100, 1500, 250, 250}, [](Canvas& c) { c.fill_circle({125, 125}, 110.5, Color(0.3, 0.25, 0.1, 0.8)); });
    light->set_blend(LayerBlend::Add);
    // The clip is in layout coordinates and stays put when the list moves. At first it shows the
    // list from 100 to 400 down; after the scroll to y 15.5, from 144.5 to 444.5.
    list = add({600, 60, 400, 900}, [](Canvas& c) {
        for (int i = 0; i < 9; ++i) c.fill_rounded_rect({0, i * 100.0, 400, 90}, 20, Color(0.1 * i, 0.5, 0.9 - 0.1 * i, 0.9));
    });
    list->set_clip({600, 160, 400, 300});
    doomed = add({400, 300, 150, 150}, disc(Color(0.4, 0.9, 0.9)));
}

// The value is stored before the redraw is queued, so the board's callback finds the new one
// whenever it runs.
void LayerStack::redraw_cell(int i, int v) {
    cells[static_cast<size_t>(i)] = v;
    board->queue_redraw_rect(cell(i));
}
// The pointer leaves order as well as owned, or the next composite would be handed a freed layer.
// doomed is cleared last because both searches compare against it.
void LayerStack::free_doomed() {
    std::erase(order, doomed);
    std::erase_if(owned, [this](const auto& p) { return p.get() == doomed; });
    doomed = nullptr;
}

// The changes touch only the stack they are given, which lets one list drive two stacks alike. A
// new step must suit the state at its place in the list; after the freed layer goes, doomed is
// null.
const std::vector<StackChange>& damage_script() {
    static const std::vector<StackChange> changes = {
        {"nothing", [](LayerStack&) {}},
        {"two cells redrawn apart", [](LayerStack& s) { s.redraw_cell(3, 40); s.redraw_cell(50, 41); }},
        {"the tile dragged within its cell", [](LayerStack& s) { s.tile->set_position(s.tile->rect().position + Vec2(12.4, 0)); }},
        {"the tile dragged across cells", [](LayerStack& s) { s.tile->set_position(s.tile->rect().position + Vec2(151.3, 97.7)); }},
        {"the tile dragged and two cells redrawn", [](LayerStack& s) {
             // The tile's left edge goes from 223.7 to 83.7. Cells 8 and 9 start at 190 and 330
             // across, so both lie partly under the place it leaves, and moved and redrawn areas
             // overlap.
             s.tile->set_position(s.tile->rect().position + Vec2(-140, 0));
             s.redraw_cell(8, 2);
             s.redraw_cell(9, 5);
         }},
        {"the card fades in", [](LayerStack& s) { s.card->set_modulate(Color(1, 1, 1, 0.3)); }},
        {"the card fades further", [](LayerStack& s) { s.card->set_modulate(Color(1, 1, 1, 0.7)); }},
        {"a cell under the card redrawn", [](LayerStack& s) { s.redraw_cell(15, 3); }},
        {"the button grows", [](LayerStack& s) { s.button->set_scale({1.06, 1.06}); }},
        {"the button grows more", [](LayerStack& s) { s.button->set_scale({1.13, 1.13}); }},
        {"a cell beside the grown button redrawn", [](LayerStack& s) { s.redraw_cell(55, 9); }},
        {"the button shrinks back", [](LayerStack& s) { s.button->set_scale({1, 1}); }},
        {"the spinner turns", [](LayerStack& s) { s.spinner->set_rotation(0.9); }},
        {"a cell under the spinner redrawn", [](LayerStack& s) { s.redraw_cell(36, 12); }},
        {"the shade moves", [](LayerStack& s) { s.shade->set_position({620, 650}); }},
        {"the light fades", [](LayerStack& s) { s.light->set_modulate(Color(1, 1, 1, 0.5)); }},
        {"the list scrolls under its clip", [](LayerStack& s) { s.list->set_position({600, 15.5}); }},
        {"the tile raised over the card", [](LayerStack& s) {
             // This place is inside the card, which comes later in the order and would cover the
             // tile if their z were equal.
             s.tile->set_position({200, 720});
             s.tile->set_z(2);
         }},
        {"the card and the board swap places in the order", [](LayerStack& s) {
             // Only the order changes here: neither layer is moved or redrawn, yet the board now
             // covers the card.
             std::iter_swap(std::find(s.order.begin(), s.order.end(), s.board), std::find(s.order.begin(), s.order.end(), s.card));
         }},
        {"the freed layer goes while shown", [](LayerStack& s) { s.free_doomed(); }},
        {"the card grows and redraws", [](LayerStack& s) { s.card->set_rect({120, 700, 540, 330}); }},
        {"the card turns opaque", [](LayerStack& s) { s.card->set_opaque(true); s.card->set_modulate(Color(1, 1, 1, 1)); }},
        {"the card hidden", [](LayerStack& s) { s.card->set_visible(false); }},
        {"the backdrop hidden", [](LayerStack& s) { s.back->set_visible(false); }},
        {"cells redrawn over the bare background", [](LayerStack& s) { s.redraw_cell(20, 30); s.redraw_cell(21, 31); }},
        {"the tile moves over the bare background", [](LayerStack& s) { s.tile->set_position({700, 1500}); }},
        {"the backdrop back", [](LayerStack& s) { s.back->set_visible(true); }},
        {"the spinner moves off the layout", [](LayerStack& s) { s.spinner->set_position({1050, 1050}); }},
    };
    return changes;
}

DamageRun run_damage_script(Compositor& by_damage, Compositor& whole, const std::filesystem::path& pictures) {
    DamageRun run;
    LayerStack a, b;
    // The first frame is composited outside the loop, so its full cost stays out of run.composed,
    // which counts only the frames after a change.
    by_damage.composite(a.order);
    whole.composite(b.order);
    for (const StackChange& change : damage_script()) {
        change.apply(a);
        change.apply(b);
        by_damage.composite(a.order);
        whole.composite(b.order);
        run.composed += by_damage.last_frame().composed_pixels;
        std::string why;
        // Equal pictures are not enough: a step that changes nothing must also be skipped, or
        // presented, by both.
        if (by_damage.last_frame().presents != whole.last_frame().presents) why = "one presents, the other does not";
        auto got = by_damage.capture(), want = whole.capture();
        if (!got || !want) why = "no capture";
        else if (why.empty()) why = difference(*got, *want);
        // The run stops at the first mismatch, so the saved pictures show the step that
        // run.mismatch names. An empty mismatch means every step agreed.
        if (why.empty()) continue;
        if (got && want) {
            std::filesystem::create_directories(pictures);
            got->save_png(pictures / "by_damage.png");
            want->save_png(pictures / "whole.png");
        }
        run.mismatch = std::string(change.name) + ": " + why;
        break;
    }
    return run;
}
