// A frame composed only where it changed must equal the frame composed whole, pixel for pixel,
// through every kind of change, in every store the software renderer can keep; and it composes
// only what changed layers covered before and cover now.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/render/compositor.h"
#include "platform/render/image.h"
#include "platform/render/layer.h"
#include "tests/render/headless_window.h"
#include "tests/render/layer_fixtures.h"
#include "tests/support/test_paths.h"

namespace {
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
    const DamageRun run = run_damage_script(by_damage, whole, binary_dir() / "compositor-damage");
    EXPECT_EQ(run.mismatch, "") << "pictures in " << (binary_dir() / "compositor-damage").string();
    const long long window_pixels = static_cast<long long>(setup.w) * setup.h;
    EXPECT_LT(run.composed, window_pixels * static_cast<long long>(damage_script().size()) / 4);
}

INSTANTIATE_TEST_SUITE_P(Stores, DamageEqualsWhole,
                         ::testing::Values(Case{540, 960, Compositor::FrameStore::Window},
                                           Case{1080, 1920, Compositor::FrameStore::Window},
                                           Case{800, 960, Compositor::FrameStore::Window},  // letterboxed
                                           Case{540, 960, Compositor::FrameStore::Texture},
                                           Case{800, 960, Compositor::FrameStore::Texture}),
                         case_name);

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
    std::unique_ptr<Layer> back = solid_layer({0, 0, 1080, 1920}, Color(0.1, 0.1, 0.2), true);
    std::unique_ptr<Layer> board = solid_layer({40, 400, 1000, 1000}, Color(1, 1, 1, 0.5));
    std::unique_ptr<Layer> tile = solid_layer({100, 500, 100, 100}, Color(1, 0, 0));
    std::unique_ptr<Layer> badge = solid_layer({700, 1100, 100, 100}, Color(0, 1, 0));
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

TEST_F(DamageBudgets, DamageTouchingAScaledOrTurnedLayerTakesItsWholeBounds) {
    struct Transform {
        const char* name;
        Vec2 scale;
        double rotation;
        long long least, most;  // its bounds, with a margin for rounding
    };
    // Doubled about its centre: 650..850 x 1050..1250. An eighth turn: a box 141 pixels square.
    for (const Transform& t : {Transform{"scaled", {2, 2}, 0, 200 * 200, 210 * 210},
                               Transform{"turned", {1, 1}, 0.785398, 141 * 141, 150 * 150}}) {
        SCOPED_TRACE(t.name);
        badge->set_pivot({50, 50});
        badge->set_scale(t.scale);
        badge->set_rotation(t.rotation);
        const long long grown = frame().composed_pixels;
        EXPECT_GE(grown, t.least);
        EXPECT_LE(grown, t.most);
        // A small patch of the board beneath it draws the whole badge again.
        board->queue_redraw_rect({650, 700, 20, 20});
        EXPECT_EQ(frame().composed_pixels, grown);
        // One far from it does not.
        board->queue_redraw_rect({10, 10, 20, 20});
        EXPECT_EQ(frame().composed_pixels, 20 * 20);
        badge->set_scale({1, 1});
        badge->set_rotation(0);
        frame();
    }
}

// The software renderer makes a new window surface for a new size, with nothing of the kept
// frame in it: the bars and the layout are composed again even where no layer changed.
TEST(DamageWindow, ANewWindowSizeIsComposedWhole) {
    HeadlessWindow window(800, 960);
    ASSERT_TRUE(window.ok());
    Compositor compositor(window.renderer());
    ASSERT_EQ(compositor.frame_store(), Compositor::FrameStore::Window);
    compositor.set_background(Color(0, 0, 1));
    auto back = solid_layer({0, 0, 1080, 1920}, Color(1, 0, 0), true);
    std::vector<Layer*> list{back.get()};
    compositor.composite(list);
    // The same scale, wider bars: no layer is drawn or moved.
    window.resize(900, 960);
    compositor.composite(list);
    EXPECT_EQ(compositor.last_frame().presents, 1);
    EXPECT_EQ(compositor.last_frame().rasterised_pixels, 0);
    EXPECT_EQ(compositor.last_frame().composed_pixels, 900 * 960);
    auto img = compositor.capture();
    ASSERT_TRUE(img);
    EXPECT_EQ(img->width(), 900);
    for (int x : {0, 179, 720, 899}) EXPECT_EQ(img->pixel(x, 480), 0xFF0000FFu) << "a bar at " << x;
    for (int x : {180, 719}) EXPECT_EQ(img->pixel(x, 480), 0xFFFF0000u) << "the layout at " << x;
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
