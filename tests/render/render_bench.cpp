// What a busy game frame costs: compositing a realistic stack of cached layers, and rasterising
// a board-like layer whole or two cells of it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>

#include "platform/render/canvas.h"
#include "platform/render/compositor.h"
#include "platform/render/font_system.h"
#include "platform/render/image.h"
#include "platform/render/layer.h"
#include "platform/render/text_layout.h"
#include "tests/render/headless_window.h"
#include "tests/support/test_paths.h"

namespace {
// Times two separate costs: drawing a board into its layer, and putting already drawn layers on
// the screen. The raster benchmarks share one painter and differ in what they queue before each
// rasterise: everything, everything with cached tile bodies, or two cells. The compositing
// benchmarks build a stack of layers once and then change one tile's scale per frame, so no layer
// has to be drawn again. In each case a first run outside the timed loop pays for the setup.
constexpr double PI = std::numbers::pi;
constexpr int COLS = 7, ROWS = 8;
constexpr double BOARD_W = 1000, BOARD_H = 1150;

// The static local makes the font setup run once, however many benchmarks call this.
void init_fonts() {
    static bool done = [] { return FontSystem::instance().init(binary_dir() / "data"); }();
    (void)done;
}

// Builds the picture on first use and shares it afterwards, so a tile pays for drawing the image
// and not for making it.
std::shared_ptr<Image> art() {
    static std::shared_ptr<Image> img = [] {
        auto i = Image::create(256, 256);
        Canvas c(*i);
        c.fill_circle({128, 128}, 96, Gradient::linear({40, 40}, {220, 220}, {{0, Color(0.9, 0.8, 0.3)}, {1, Color(0.8, 0.3, 0.4)}}));
        c.stroke_circle({128, 128}, 96, Color(1, 1, 1, 0.6), Stroke(10));
        return i;
    }();
    return img;
}

// A board like the game's: plate, 56 cells, 56 tiles with card, picture, ring and badge.
struct BoardPainter {
    // The smaller of 1000 / 7 = 142.86 and 1150 / 8 = 143.75, so cells are square and both
    // directions fit. The origin centres what is left over: 0 across and about 3.57 down.
    double side = std::min(BOARD_W / COLS, BOARD_H / ROWS);
    Vec2 origin{(BOARD_W - side * COLS) / 2, (BOARD_H - side * ROWS) / 2};
    TextStyle badge_style = [] {
        TextStyle s;
        s.size = 32;
        s.weight = 700;
        return s;
    }();
    // Holds the parts of the card that are the same for each tile; tile_body fills in colour and
    // corners before each use.
    BoxStyle card = [] {
        BoxStyle b;
        b.border = 2;
        b.border_color = Color(1, 1, 1, 0.3);
        b.shadow_size = 3;
        b.shadow_color = Color(0, 0, 0, 0.55);
        return b;
    }();

    bool cache_tiles = false;

    // Counts along rows of seven: cell 9 is column 2, row 1, and cell 46 is column 4, row 6.
    Rect2 cell(int i) const { return {origin + Vec2(i % COLS, i / COLS) * side, Vec2(side, side)}; }

    // Card, shadow, rim and picture: what stays the same for every tile of a kind.
    void tile_body(Canvas& c, const Rect2& tile, int kind) {
        double s = tile.size.x;
        // Kind affects only the blue part, so tiles of the same kind and size look alike and can
        // share a sprite.
        card.fill = Color(0.4 * 0.34, 0.55 * 0.34, 0.9 * 0.34 + 0.02 * kind);
        // The sizes are fractions of a 256-unit tile. A tile here is 0.86 of a cell, about 122.9,
        // which gives corners of 12.
        card.corners = std::round(s * 25 / 256);
        c.draw_box(tile.grow(-s * 3 / 256), card);
        c.draw_image(*art(), tile.grow(-s / 16));
    }

    void draw(Canvas& c) {
        c.fill_rounded_rect({0, 0, BOARD_W, BOARD_H}, 30, Color(0.1333, 0.1608, 0.2667));
        c.stroke_rounded_rect({1, 1, BOARD_W - 2, BOARD_H - 2}, 30, Color(1, 1, 1, 0.08), 2);
        for (int i = 0; i < COLS * ROWS; ++i) {
            Rect2 r = cell(i);
            // No margin is needed because all that follows stays inside the cell. Anything drawn
            // beyond it would be missed when just the neighbouring cell is dirty.
            if (!c.needs_redraw(r)) continue;
            Rect2 sq = r.grow(-side * 0.03);
            c.fill_rect(sq, Color(1, 1, 1, 0.07));
            c.stroke_rect(sq, Color(1, 1, 1, 0.15), 2);
            Vec2 ctr = r.center();
            // Takes off half the stroke of 7, so the ring's outer edge lies at 0.47 of the side,
            // within the cell's half of 0.5.
            double ring = side * 0.47 - 3.5;
            c.stroke_circle(ctr, ring, Color(1, 1, 1, 0.18), Stroke(7));
            Rect2 tile = r.grow(-side * 0.07);
            // The key must stand for everything tile_body depends on, here the kind, since all
            // tiles have one size. The rectangle is a little larger than the tile to leave room
            // around it in the sprite.
            if (cache_tiles)
                c.draw_cached(static_cast<uint64_t>(i % 8), tile.grow(side * 0.02), [&](Canvas& tc) { tile_body(tc, tile, i % 8); });
            else
                tile_body(c, tile, i % 8);
            // The arc and badge depend on the cell and not on the kind, so they are drawn outside
            // the cached body.
            if (i % 3 == 0) {
                // Starts at the top and covers i % 7 sevenths of a turn: cell 3 gets three
                // sevenths, cell 0 an empty arc.
                c.draw_arc(ctr, ring, -PI / 2, -PI / 2 + 2 * PI * (i % 7) / 7.0, Color(0.6, 0.9, 1.0), Stroke(7));
                auto l = TextLayout::make(std::to_string(i % 9 + 1), badge_style);
                // The width is the text plus 16, so the pill ends 8 units from the tile's right
                // and bottom edges whatever the number's width.
                Rect2 pill(tile.right() - l->size().x - 24, tile.bottom() - 44, l->size().x + 16, 36);
                c.fill_rounded_rect(pill, 18, Color(0.05, 0.07, 0.12, 0.88));
                c.draw_text(*l, pill.position + Vec2(8, -2), Color(1.0, 0.94, 0.78));
            }
        }
    }
};

Viewport scale_of(double s) {
    Viewport v;
    v.scale = s;
    v.output_size = {static_cast<int>(1080 * s), static_cast<int>(1920 * s)};
    return v;
}

void BM_RasteriseBoardWhole(benchmark::State& state) {
    init_fonts();
    // The argument is a percentage: 100 is full scale, 50 half.
    double scale = state.range(0) / 100.0;
    BoardPainter painter;
    Layer board([&painter](Canvas& c) { painter.draw(c); });
    board.set_rect({40, 400, BOARD_W, BOARD_H});
    board.rasterise(scale_of(scale));  // warm glyphs and pictures
    for (auto _ : state) {
        // Without a new request rasterise would have nothing to draw, and the loop would time an
        // empty call.
        board.queue_redraw();
        benchmark::DoNotOptimize(board.rasterise(scale_of(scale)));
    }
}
BENCHMARK(BM_RasteriseBoardWhole)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

// The same board with each of its eight kinds of tile body drawn once into a sprite.
void BM_RasteriseBoardSpriteTiles(benchmark::State& state) {
    init_fonts();
    double scale = state.range(0) / 100.0;
    BoardPainter painter;
    painter.cache_tiles = true;
    Layer board([&painter](Canvas& c) { painter.draw(c); });
    board.set_rect({40, 400, BOARD_W, BOARD_H});
    // This first draw also makes the sprites, so the loop measures reusing them.
    board.rasterise(scale_of(scale));
    for (auto _ : state) {
        board.queue_redraw();
        benchmark::DoNotOptimize(board.rasterise(scale_of(scale)));
    }
}
BENCHMARK(BM_RasteriseBoardSpriteTiles)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_RasteriseBoardTwoCells(benchmark::State& state) {
    init_fonts();
    double scale = state.range(0) / 100.0;
    BoardPainter painter;
    Layer board([&painter](Canvas& c) { painter.draw(c); });
    board.set_rect({40, 400, BOARD_W, BOARD_H});
    board.rasterise(scale_of(scale));
    for (auto _ : state) {
        // Two cells far apart, so they remain two dirty rectangles and the cells between them are
        // not drawn.
        board.queue_redraw_rect(painter.cell(9));
        board.queue_redraw_rect(painter.cell(46));
        benchmark::DoNotOptimize(board.rasterise(scale_of(scale)));
    }
}
BENCHMARK(BM_RasteriseBoardTwoCells)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond);

// A full screen of cached layers: background, board, 56 tiles, a dozen cards and labels. Each
// frame one tile pulses: composed whole, every frame composites and presents the whole stack;
// composed by damage, only the tile's patch.
void composite_pulsing_tile(benchmark::State& state, Compositor::FrameStore store) {
    init_fonts();
    // The height follows from a 9 to 16 screen: 1080 gives 1920, 540 gives 960.
    int w = static_cast<int>(state.range(0)), h = w * 16 / 9;
    HeadlessWindow window(w, h);
    if (!window.ok()) {
        state.SkipWithError("no SDL window");
        return;
    }
    Compositor compositor(window.renderer());
    compositor.set_frame_store(store);
    std::vector<std::unique_ptr<Layer>> owned;
    // Keeps the layer in owned and returns a plain pointer to it. The order of calls is the
    // stacking order, back to front, because the list is later copied from owned.
    auto add = [&owned](const Rect2& r, bool opaque, Layer::DrawCallback draw) {
        owned.push_back(std::make_unique<Layer>(std::move(draw)));
        owned.back()->set_rect(r);
        owned.back()->set_opaque(opaque);
        return owned.back().get();
    };
    add({0, 0, 1080, 1920}, true, [](Canvas& c) {
        c.fill_rect({0, 0, 1080, 1920}, Gradient::linear({0, 0}, {0, 1920}, {{0, Color(0.1, 0.2, 0.3)}, {1, Color(0.05, 0.1, 0.2)}}));
    });
    BoardPainter painter;
    add({40, 700, BOARD_W, BOARD_H}, false, [](Canvas& c) {
        c.fill_rounded_rect({0, 0, BOARD_W, BOARD_H}, 30, Color(0.1333, 0.1608, 0.2667, 0.95));
    });
    std::vector<Layer*> tiles;
    for (int i = 0; i < COLS * ROWS; ++i) {
        Rect2 r = painter.cell(i);
        // Cells are in board units, so they are moved by the board layer's own position.
        r.position += Vec2(40, 700);
        tiles.push_back(add(r.grow(-2), false, [](Canvas& c) {
            // The callback captures nothing and takes its size from the dirty area, which equals
            // the tile only when the whole layer is drawn. That holds here because the timed
            // frames change just the scale.
            Rect2 box = c.dirty_rect();
            c.fill_rounded_rect(box.grow(-4), 12, Color(0.14, 0.19, 0.31));
            c.draw_image(*art(), box.grow(-12));
        }));
    }
    for (int i = 0; i < 3; ++i)
        add({40 + i * 340.0, 260, 320, 400}, false, [](Canvas& c) {
            c.fill_rounded_rect({0, 0, 320, 400}, 24, Color(0.95, 0.92, 0.85, 0.97));
            c.draw_text("Deliver", TextStyle{}, {100, 330}, Color(0.1, 0.1, 0.1));
        });
    for (int i = 0; i < 9; ++i)
        add({40 + (i % 3) * 340.0, 60 + (i / 3) * 60.0, 300, 52}, false, [](Canvas& c) {
            c.fill_rounded_rect({0, 0, 300, 52}, 26, Color(0, 0, 0, 0.4));
            c.draw_text("12,450", TextStyle{}, {70, 4}, Color(1, 1, 1));
        });
    std::vector<Layer*> list;
    for (auto& l : owned) list.push_back(l.get());
    // Draws and uploads every layer before timing starts; the check in the loop counts on
    // rasterised_pixels being 0 from then on.
    compositor.composite(list);
    int frame = 0;
    for (auto _ : state) {
        // Alternates 1.05 and 1, starting with 1.05, so each frame really differs from the one
        // before.
        tiles[0]->set_scale(frame++ % 2 ? Vec2(1, 1) : Vec2(1.05, 1.05));
        compositor.composite(list);
        const FrameStats& f = compositor.last_frame();
        bool whole = f.composed_pixels == static_cast<long long>(w) * h;
        // Guards the meaning of the timing: one present, no layer drawn, and the full window
        // composed exactly when there is no frame store. A frame that breaks this stops the
        // benchmark with its numbers printed.
        if (f.presents != 1 || f.rasterised_pixels != 0 || whole != (store == Compositor::FrameStore::None)) {
            fprintf(stderr, "frame %d: presents %d raster %lld upload %lld composed %lld\n", frame, f.presents,
                    f.rasterised_pixels, f.uploaded_pixels, f.composed_pixels);
            state.SkipWithError("the frame did not only composite");
            break;
        }
    }
    // 1 background, 1 board, 56 tiles, 3 cards and 9 labels make 70.
    state.counters["layers"] = static_cast<double>(list.size());
}

void BM_CompositeFullFrame(benchmark::State& state) { composite_pulsing_tile(state, Compositor::FrameStore::None); }
BENCHMARK(BM_CompositeFullFrame)->Arg(1080)->Arg(540)->Unit(benchmark::kMillisecond);

void BM_CompositePulseByDamage(benchmark::State& state) { composite_pulsing_tile(state, Compositor::FrameStore::Window); }
BENCHMARK(BM_CompositePulseByDamage)->Arg(1080)->Arg(540)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
