// What the opening's frames cost once the app composites them: fades, moves and the ground's
// turn are the compositor's work, and a frame where nothing changes draws and presents nothing.
#include <gtest/gtest.h>

#include <memory>

#include "addons/keelwork/modules/ui/kw_guided_gesture_overlay.h"
#include "addons/keelwork/opening/kw_producer_logo.h"
#include "addons/keelwork/opening/kw_splash_handoff.h"
#include "platform/harness/app_harness.h"
#include "platform/render/layer.h"
#include "platform/ui/texture_rect.h"

namespace {
std::unique_ptr<Control> screen() {
    auto root = std::make_unique<Control>("Main");
    root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    root->set_mouse_filter(MouseFilter::Ignore);
    return root;
}

// Steps `frames` frames and adds up what they cost.
FrameStats run(AppHarness& app, int frames) {
    FrameStats sum;
    for (int i = 0; i < frames; ++i) {
        app.step();
        sum += app.last_frame_stats();
    }
    return sum;
}

TEST(OpeningFrames, TheSplashRedrawsOnlyItsIconWhileTheGroundTurns) {
    AppHarness app({}, [](AppSession&) -> std::unique_ptr<Node> {
        auto root = screen();
        auto* h = root->make_child<KWSplashHandoff>();
        h->set_icon(Picture::load("assets/branding/app_icon_foreground.png"));
        h->set_ground(Color(0.0, 0.0745, 0.2784));
        h->set_settles_to(KWProducerLogo::DEFAULT_BACKDROP);
        return root;
    });
    ASSERT_TRUE(app.booted());
    app.step(2);
    FrameStats hold = run(app, 15);  // still inside the hold
    EXPECT_EQ(hold.presents, 0);
    EXPECT_EQ(hold.rasterised_pixels, 0);
    app.step(5);
    auto* icon = app.node_as<TextureRect>("SplashHandoff/Icon");
    ASSERT_TRUE(icon);
    Vec2i icon_px = icon->layer()->pixel_size();
    FrameStats dissolve = run(app, 30);
    EXPECT_EQ(dissolve.presents, 30);
    // The kernel on the icon every frame, and the settling ground drawn once when it first shows.
    Vec2i ground_px = app.node_as<Control>("SplashHandoff/Backdrop")->layer()->pixel_size();
    EXPECT_LE(dissolve.rasterised_pixels, 30LL * icon_px.x * icon_px.y + 1LL * ground_px.x * ground_px.y);
}

TEST(OpeningFrames, TheProducerCardDrawsOnlyItsMarkAndOnlyDuringTheLap) {
    AppHarness app({}, [](AppSession&) -> std::unique_ptr<Node> {
        auto root = screen();
        root->make_child<KWProducerLogo>()->set_logo(
            Picture::load("addons/keelwork/branding/pellwick_productions_logo.png"));
        return root;
    });
    ASSERT_TRUE(app.booted());
    app.step(2);
    FrameStats fade_in = run(app, 40);
    EXPECT_EQ(fade_in.rasterised_pixels, 0) << "the fade and the settling scale are the compositor's";
    EXPECT_GT(fade_in.presents, 30);
    app.step(40);  // 1.4 s: shown, settled, before the lap
    FrameStats rest = run(app, 10);
    EXPECT_EQ(rest.presents, 0);
    EXPECT_EQ(rest.rasterised_pixels, 0);
    app.step(5);
    auto* logo = app.node_as<TextureRect>("ProducerLogo/Logo");
    ASSERT_TRUE(logo);
    Vec2i px = logo->layer()->pixel_size();
    FrameStats lap = run(app, 30);
    EXPECT_GT(lap.rasterised_pixels, 0);
    EXPECT_LE(lap.rasterised_pixels, 30LL * px.x * px.y);
}

TEST(OpeningFrames, TheGuidedGestureMovesWithoutRedrawing) {
    for (bool reduced : {false, true}) {
        AppHarness app({}, [reduced](AppSession&) -> std::unique_ptr<Node> {
            auto root = screen();
            auto* overlay = root->make_child<KWGuidedGestureOverlay>("Tutorial");
            overlay->present("Drag one onto the other", {220, 720, 120, 120}, {620, 720, 120, 120}, reduced, true);
            return root;
        });
        ASSERT_TRUE(app.booted());
        // After one round every piece of the gesture has been drawn once.
        app.step(static_cast<int>(KWGuidedGestureOverlay::DRAG_PERIOD * 60) + 3);
        FrameStats idle = run(app, 60);
        EXPECT_EQ(idle.rasterised_pixels, 0) << reduced;
        EXPECT_EQ(idle.presents, reduced ? 0 : 60) << reduced;
    }
}
}  // namespace
