// A frame composed only where it changed must equal the frame composed whole, pixel for pixel,
// through every kind of change, in every store the software renderer can keep; and it composes
// only what changed layers covered before and cover now.
#include <gtest/gtest.h>

#include <SDL.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <functional>
#include <numbers>
#include <string>

#include "platform/render/canvas.h"
#include "platform/render/compositor.h"
#include "platform/render/image.h"
#include "platform/render/layer.h"
#include "tests/render/headless_window.h"
#include "tests/support/test_paths.h"

namespace {
constexpr int COLS = 7, ROWS = 8;
constexpr double CELL = 140;
const Vec2 BOARD_AT{50, 500};

Color cell_color(int v) { return Color(0.2 + 0.1 * (v % 7), 0.3 + 0.05 * (v % 5), 0.6 - 0.07 * (v % 4), 0.85); }

// A screen's worth of layers of every kind: backdrop, a board whose cells redraw one by one, a
// dragged tile, a card, a button that grows, a turning spinner, a multiplying shade, a light, a
// list under a clip and a layer that goes away.
struct Stack {
    std::array<int, COLS * ROWS> cells{};
    std::vector<std::unique_ptr<Layer>> owned;
    std::vector<Layer*> order;
    Layer *back, *board, *tile, *card, *button, *spinner, *shade, *light, *list, *doomed;

    Layer* add(const Rect2& rect, Layer::DrawCallback draw, bool opaque = false) {
        owned.push_back(std::make_unique<Layer>(std::move(draw)));
        Layer* l = owned.back().get();
        l->set_rect(rect);
        l->set_opaque(opaque);
        order.push_back(l);
        return l;
    }
    static Rect2 cell(int i) { return {Vec2(i % COLS, i / COLS) * CELL, Vec2(CELL, CELL)}; }

    Stack() {
        for (int i = 0; i < COLS * ROWS; ++i) cells[static_cast<size_t>(i)] = i;
        back = add({0, 0, 1080, 1920}, [](Canvas& c) {
            c.fill_rect({0, 0, 1080, 1920}, Gradient::linear({0, 0}, {0, 1920}, {{0, Color(0.1, 0.2, 0.3)}, {1, Color(0.3, 0.1, 0.2)}}));
        }, true);
        board = add({BOARD_AT, Vec2(COLS, ROWS) * CELL}, [this](Canvas& c) {
            for (int i = 0; i < COLS * ROWS; ++i) {
                Rect2 r = cell(i);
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
        list = add({600, 60, 400, 900}, [](Canvas& c) {
            for (int i = 0; i < 9; ++i) c.fill_rounded_rect({0, i * 100.0, 400, 90}, 20, Color(0.1 * i, 0.5, 0.9 - 0.1 * i, 0.9));
        });
        list->set_clip({600, 160, 400, 300});
        doomed = add({400, 300, 150, 150}, disc(Color(0.4, 0.9, 0.9)));
    }
    void redraw_cell(int i, int v) {
        cells[static_cast<size_t>(i)] = v;
        board->queue_redraw_rect(cell(i));
    }
    void free_doomed() {
        std::erase(order, doomed);
        std::erase_if(owned, [this](const auto& p) { return p.get() == doomed; });
        doomed = nullptr;
    }
};

struct Change {
    const char* name;
    std::function<void(Stack&)> apply;
};

const std::vector<Change>& script() {
    static const std::vector<Change> changes = {
        {"nothing", [](Stack&) {}},
        {"two cells redrawn apart", [](Stack& s) { s.redraw_cell(3, 40); s.redraw_cell(50, 41); }},
        {"the tile dragged within its cell", [](Stack& s) { s.tile->set_position(s.tile->rect().position + Vec2(12.4, 0)); }},
        {"the tile dragged across cells", [](Stack& s) { s.tile->set_position(s.tile->rect().position + Vec2(151.3, 97.7)); }},
        {"the tile dragged and two cells redrawn", [](Stack& s) {
             s.tile->set_position(s.tile->rect().position + Vec2(-140, 0));
             s.redraw_cell(8, 2);
             s.redraw_cell(9, 5);
         }},
        {"the card fades in", [](Stack& s) { s.card->set_modulate(Color(1, 1, 1, 0.3)); }},
        {"the card fades further", [](Stack& s) { s.card->set_modulate(Color(1, 1, 1, 0.7)); }},
        {"a cell under the card redrawn", [](Stack& s) { s.redraw_cell(15, 3); }},
        {"the button grows", [](Stack& s) { s.button->set_scale({1.06, 1.06}); }},
        {"the button grows more", [](Stack& s) { s.button->set_scale({1.13, 1.13}); }},
        {"a cell beside the grown button redrawn", [](Stack& s) { s.redraw_cell(55, 9); }},
        {"the button shrinks back", [](Stack& s) { s.button->set_scale({1, 1}); }},
        {"the spinner turns", [](Stack& s) { s.spinner->set_rotation(0.9); }},
        {"a cell under the spinner redrawn", [](Stack& s) { s.redraw_cell(36, 12); }},
        {"the shade moves", [](Stack& s) { s.shade->set_position({620, 650}); }},
        {"the light fades", [](Stack& s) { s.light->set_modulate(Color(1, 1, 1, 0.5)); }},
        {"the list scrolls under its clip", [](Stack& s) { s.list->set_position({600, 15.5}); }},
        {"the tile raised over the card", [](Stack& s) {
             s.tile->set_position({200, 720});
             s.tile->set_z(2);
         }},
        {"the card and the board swap places in the order", [](Stack& s) {
             std::iter_swap(std::find(s.order.begin(), s.order.end(), s.board), std::find(s.order.begin(), s.order.end(), s.card));
         }},
        {"the freed layer goes while shown", [](Stack& s) { s.free_doomed(); }},
        {"the card grows and redraws", [](Stack& s) { s.card->set_rect({120, 700, 540, 330}); }},
        {"the card turns opaque", [](Stack& s) { s.card->set_opaque(true); s.card->set_modulate(Color(1, 1, 1, 1)); }},
        {"the card hidden", [](Stack& s) { s.card->set_visible(false); }},
        {"the backdrop hidden", [](Stack& s) { s.back->set_visible(false); }},
        {"cells redrawn over the bare background", [](Stack& s) { s.redraw_cell(20, 30); s.redraw_cell(21, 31); }},
        {"the tile moves over the bare background", [](Stack& s) { s.tile->set_position({700, 1500}); }},
        {"the backdrop back", [](Stack& s) { s.back->set_visible(true); }},
        {"the spinner moves off the layout", [](Stack& s) { s.spinner->set_position({1050, 1050}); }},
    };
    return changes;
}

bool same_pixels(const Image& a, const Image& b, std::string& why) {
    if (a.width() != b.width() || a.height() != b.height()) {
        why = "sizes differ";
        return false;
    }
    long long differing = 0;
    int fx = -1, fy = -1;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                if (differing++ == 0) fx = x, fy = y;
            }
    if (differing == 0) return true;
    why = std::to_string(differing) + " pixels differ, the first at " + std::to_string(fx) + "," + std::to_string(fy);
    return false;
}

struct Case {
    int w, h;
    Compositor::FrameStore store;
};

std::string case_name(const ::testing::TestParamInfo<Case>& c) {
    return std::to_string(c.param.w) + "x" + std::to_string(c.param.h) +
           (c.param.store == Compositor::FrameStore::Window ? "_window" : "_texture");
}

class DamageEqualsWhole : public ::testing::TestWithParam<Case> {};

TEST_P(DamageEqualsWhole, ThroughEveryKindOfChange) {
    const Case setup = GetParam();
    HeadlessWindow by_damage_window(setup.w, setup.h), whole_window(setup.w, setup.h);
    ASSERT_TRUE(by_damage_window.ok() && whole_window.ok());
    Compositor by_damage(by_damage_window.renderer()), whole(whole_window.renderer());
    by_damage.set_frame_store(setup.store);
    ASSERT_EQ(by_damage.frame_store(), setup.store);
    whole.set_frame_store(Compositor::FrameStore::None);
    by_damage.set_background(Color(0.2, 0.5, 0.1));
    whole.set_background(Color(0.2, 0.5, 0.1));
    Stack a, b;
    by_damage.composite(a.order);
    whole.composite(b.order);
    const long long window_pixels = static_cast<long long>(setup.w) * setup.h;
    long long composed = 0;
    for (const Change& change : script()) {
        change.apply(a);
        change.apply(b);
        by_damage.composite(a.order);
        whole.composite(b.order);
        composed += by_damage.last_frame().composed_pixels;
        EXPECT_EQ(by_damage.last_frame().presents, whole.last_frame().presents) << change.name;
        EXPECT_LE(by_damage.last_frame().composed_pixels, window_pixels) << change.name;
        auto got = by_damage.capture(), want = whole.capture();
        ASSERT_TRUE(got && want);
        std::string why;
        if (!same_pixels(*got, *want, why)) {
            const auto dir = binary_dir() / "compositor-damage";
            std::filesystem::create_directories(dir);
            got->save_png(dir / "by_damage.png");
            want->save_png(dir / "whole.png");
            ADD_FAILURE() << change.name << ": " << why << " (pictures in " << dir.string() << ")";
            return;
        }
    }
    EXPECT_LT(composed, window_pixels * static_cast<long long>(script().size()) / 4);
}

INSTANTIATE_TEST_SUITE_P(Stores, DamageEqualsWhole,
                         ::testing::Values(Case{540, 960, Compositor::FrameStore::Window},
                                           Case{1080, 1920, Compositor::FrameStore::Window},
                                           Case{800, 960, Compositor::FrameStore::Window},  // letterboxed
                                           Case{540, 960, Compositor::FrameStore::Texture},
                                           Case{800, 960, Compositor::FrameStore::Texture}),
                         case_name);

std::unique_ptr<Layer> solid(const Rect2& rect, const Color& color, bool opaque = false) {
    auto l = std::make_unique<Layer>([color, size = rect.size](Canvas& c) { c.fill_rect({{0, 0}, size}, color); });
    l->set_rect(rect);
    l->set_opaque(opaque);
    return l;
}

// At layout scale 1: one window pixel per layout unit.
class DamageBudgets : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(window.ok());
        frame();
    }
    const FrameStats& frame() {
        std::vector<Layer*> list{back.get(), board.get(), tile.get(), badge.get()};
        compositor.composite(list);
        return compositor.last_frame();
    }
    HeadlessWindow window{1080, 1920};
    Compositor compositor{window.renderer()};
    std::unique_ptr<Layer> back = solid({0, 0, 1080, 1920}, Color(0.1, 0.1, 0.2), true);
    std::unique_ptr<Layer> board = solid({40, 400, 1000, 1000}, Color(1, 1, 1, 0.5));
    std::unique_ptr<Layer> tile = solid({100, 500, 100, 100}, Color(1, 0, 0));
    std::unique_ptr<Layer> badge = solid({700, 1100, 100, 100}, Color(0, 1, 0));
};

TEST_F(DamageBudgets, AFrameComposesWhatChangedLayersCoveredAndCover) {
    EXPECT_EQ(compositor.frame_store(), Compositor::FrameStore::Window);
    // Two parts redrawn: two patches, not the layer's bounds.
    board->queue_redraw_rect({0, 0, 50, 40});
    board->queue_redraw_rect({500, 600, 30, 20});
    EXPECT_EQ(frame().composed_pixels, 50 * 40 + 30 * 20);
    // Moved apart: where it was and where it is.
    tile->set_position({400, 500});
    EXPECT_EQ(frame().composed_pixels, 2 * 100 * 100);
    // Moved a little: the two overlapping places make one rectangle.
    tile->set_position({410, 505});
    EXPECT_EQ(frame().composed_pixels, 110 * 105);
    // Faded, hidden, shown again.
    tile->set_modulate(Color(1, 1, 1, 0.5));
    EXPECT_EQ(frame().composed_pixels, 100 * 100);
    tile->set_visible(false);
    EXPECT_EQ(frame().composed_pixels, 100 * 100);
    tile->set_visible(true);
    EXPECT_EQ(frame().composed_pixels, 100 * 100);
    EXPECT_EQ(frame().presents, 0);  // nothing changed
    // Freed while shown.
    tile.reset();
    EXPECT_EQ(frame().composed_pixels, 100 * 100);
}

TEST_F(DamageBudgets, DamageTouchingAScaledLayerTakesItsWholeBounds) {
    badge->set_pivot({50, 50});
    badge->set_scale({2, 2});  // now 650..850 x 1050..1250, with a margin for rounding
    const long long grown = frame().composed_pixels;
    EXPECT_GE(grown, 200 * 200);
    EXPECT_LE(grown, 210 * 210);
    // A small patch of the board beneath it draws the whole badge again.
    board->queue_redraw_rect({650, 700, 20, 20});
    EXPECT_EQ(frame().composed_pixels, grown);
    // One far from it does not.
    board->queue_redraw_rect({10, 10, 20, 20});
    EXPECT_EQ(frame().composed_pixels, 20 * 20);
}

TEST_F(DamageBudgets, LostFramesAreComposedWhole) {
    const long long whole = 1080LL * 1920;
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_EXPOSED;
    e.window.windowID = SDL_GetWindowID(SDL_RenderGetWindow(compositor.renderer()));
    SDL_PushEvent(&e);
    EXPECT_EQ(frame().composed_pixels, whole) << "an exposed window";
    EXPECT_EQ(frame().presents, 0);

    e = {};
    e.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&e);
    EXPECT_EQ(frame().composed_pixels, whole) << "lost render targets";

    // A lost device takes every texture: each layer goes up again whole.
    e = {};
    e.type = SDL_RENDER_DEVICE_RESET;
    SDL_PushEvent(&e);
    const FrameStats& f = frame();
    EXPECT_EQ(f.composed_pixels, whole) << "a lost device";
    EXPECT_EQ(f.uploaded_pixels, whole + 1000 * 1000 + 2 * 100 * 100);
    EXPECT_EQ(f.rasterised_pixels, 0);

    SDL_Event drained;
    while (SDL_PollEvent(&drained)) {
    }
}
}  // namespace
