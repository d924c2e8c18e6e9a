// The one test with real windows: under xvfb-run, on SDL's x11 driver, a click made by the X
// server's test extension lands at the right layout point, and the renderer a real window gets
// composes frames by damage exactly as it composes them whole.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/harness/app_session.h"
#include "platform/render/compositor.h"
#include "platform/ui/control.h"
#include "tests/harness/x_test_click.h"
#include "tests/render/layer_fixtures.h"
#include "tests/support/test_paths.h"

namespace {
struct Probe : Control {
    Probe() : Control("Probe") { set_anchors_and_offsets_preset(LayoutPreset::FullRect); }
    std::vector<InputEvent> seen;
    bool _gui_input(const InputEvent& e) override {
        if (e.type == InputType::PointerPress || e.type == InputType::PointerRelease) seen.push_back(e);
        return true;
    }
};

TEST(RealWindow, AnXClickLandsAtTheRightLayoutPoint) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    TempDir data_dir;
    Probe* probe = nullptr;
    AppSession session;
    ASSERT_TRUE(session.boot({"--size", "540x960", "--data-root", (binary_dir() / "data").string(), "--data-dir",
                              data_dir.path().string()},
                             [&](AppSession&) {
                                 auto p = std::make_unique<Probe>();
                                 probe = p.get();
                                 return p;
                             }));
    ASSERT_STREQ(SDL_GetCurrentVideoDriver(), "x11");
    for (int i = 0; i < 10; ++i) session.step();

    // Window point (270, 600) of the 540 x 960 window: layout (540, 1200).
    ASSERT_TRUE(x_test_click(session.runner().window(), 270, 600));
    for (int i = 0; i < 300 && probe->seen.size() < 2; ++i) session.step();

    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[0].type, InputType::PointerPress);
    EXPECT_NEAR(probe->seen[0].position.x, 540, 2);
    EXPECT_NEAR(probe->seen[0].position.y, 1200, 2);
    EXPECT_EQ(probe->seen[1].type, InputType::PointerRelease);
}

// Two windows side by side, each with the renderer the app would take (accelerated when there is
// one): one composes by damage in the store that renderer keeps, the other whole frames.
TEST(RealWindow, FramesComposedByDamageMatchWholeFrames) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display: run under xvfb-run";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* windows[2] = {SDL_CreateWindow("by damage", 0, 0, 540, 960, 0),
                              SDL_CreateWindow("whole", 600, 0, 540, 960, 0)};
    SDL_Renderer* renderers[2] = {};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(windows[i]) << SDL_GetError();
        renderers[i] = SDL_CreateRenderer(windows[i], -1, SDL_RENDERER_ACCELERATED);
        if (!renderers[i]) renderers[i] = SDL_CreateRenderer(windows[i], -1, SDL_RENDERER_SOFTWARE);
        ASSERT_TRUE(renderers[i]) << SDL_GetError();
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderers[0], &info);
    {
        Compositor by_damage(renderers[0]), whole(renderers[1]);
        whole.set_frame_store(Compositor::FrameStore::None);
        EXPECT_NE(by_damage.frame_store(), Compositor::FrameStore::None) << info.name;
        const DamageRun run = run_damage_script(by_damage, whole, binary_dir() / "real-window-damage");
        EXPECT_EQ(run.mismatch, "") << "on the " << info.name << " renderer";
    }
    for (int i = 0; i < 2; ++i) {
        SDL_DestroyRenderer(renderers[i]);
        SDL_DestroyWindow(windows[i]);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
}  // namespace
