// The compositor on SDL's software renderer: pixel budgets, correct blending of translucent
// layers, transforms, clips, z order and what happens as layers come and go.
#include <gtest/gtest.h>

#include <numbers>

#include "platform/render/canvas.h"
#include "platform/render/compositor.h"
#include "platform/render/image.h"
#include "platform/render/layer.h"
#include "tests/render/headless_window.h"
#include "tests/render/layer_fixtures.h"

namespace {
struct Rgb {
    int r, g, b;
};
Rgb rgb(const Image& img, int x, int y) {
    uint32_t p = img.pixel(x, y);
    return {static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}
#define EXPECT_RGB(img, x, y, R, G, B, tol)              \
    do {                                                 \
        Rgb got_ = rgb(img, x, y);                       \
        EXPECT_NEAR(got_.r, R, tol) << "at " << x << "," << y; \
        EXPECT_NEAR(got_.g, G, tol) << "at " << x << "," << y; \
        EXPECT_NEAR(got_.b, B, tol) << "at " << x << "," << y; \
    } while (0)


// Runs at layout scale 1 (1080 x 1920) unless a test says otherwise.
class CompositorTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(window.ok()); }
    void frame(std::initializer_list<Layer*> layers) {
        list.assign(layers);
        compositor.composite(list);
    }
    const FrameStats& stats() const { return compositor.last_frame(); }

    HeadlessWindow window{1080, 1920};
    Compositor compositor{window.renderer()};
    std::vector<Layer*> list;
};
}  // namespace

TEST_F(CompositorTest, PixelBudgets) {
    auto back = solid_layer({0, 0, 1080, 1920}, Color(0.1, 0.1, 0.2), true);
    auto card = solid_layer({100, 200, 300, 200}, Color(1, 1, 1, 0.8));
    frame({back.get(), card.get()});
    EXPECT_EQ(stats().rasterised_pixels, 1080 * 1920 + 300 * 200);
    EXPECT_EQ(stats().uploaded_pixels, 1080 * 1920 + 300 * 200);
    EXPECT_EQ(stats().presents, 1);

    frame({back.get(), card.get()});  // idle
    EXPECT_EQ(stats().rasterised_pixels, 0);
    EXPECT_EQ(stats().uploaded_pixels, 0);
    EXPECT_EQ(stats().presents, 0);

    card->set_modulate(Color(1, 1, 1, 0.5));  // a fade
    frame({back.get(), card.get()});
    EXPECT_EQ(stats().rasterised_pixels, 0);
    EXPECT_EQ(stats().uploaded_pixels, 0);
    EXPECT_EQ(stats().presents, 1);

    card->set_pivot({150, 100});  // a pulse, then a move
    card->set_scale({1.1, 1.1});
    frame({back.get(), card.get()});
    card->set_position({120, 240});
    frame({back.get(), card.get()});
    EXPECT_EQ(compositor.last_frame().rasterised_pixels, 0);
    EXPECT_EQ(stats().presents, 1);

    card->queue_redraw_rect({10, 20, 30, 40});  // one dirty rectangle
    frame({back.get(), card.get()});
    EXPECT_EQ(stats().rasterised_pixels, 30 * 40);
    EXPECT_EQ(stats().uploaded_pixels, 30 * 40);
    EXPECT_EQ(stats().presents, 1);
}

TEST_F(CompositorTest, TranslucentLayersBlendWithoutDarkening) {
    auto white = solid_layer({0, 0, 1080, 1920}, Color(1, 1, 1), true);
    auto by_modulate = solid_layer({100, 100, 200, 200}, Color(1, 0, 0));
    by_modulate->set_modulate(Color(1, 1, 1, 0.5));
    auto by_alpha = solid_layer({400, 100, 200, 200}, Color(1, 0, 0, 0.5));
    // Antialiased white edges over white must stay white: premultiplied pixels blended as straight
    // ones would leave a grey ring (SDL's 8-bit blending alone is off by a level or two).
    auto ring = std::make_unique<Layer>([](Canvas& c) { c.stroke_circle({100, 100}, 70.3, Color(1, 1, 1), Stroke(9.4)); });
    ring->set_rect({700, 100, 200, 200});
    frame({white.get(), by_modulate.get(), by_alpha.get(), ring.get()});
    auto img = compositor.capture();
    ASSERT_TRUE(img);
    EXPECT_RGB(*img, 200, 200, 255, 128, 128, 2);
    EXPECT_RGB(*img, 500, 200, 255, 128, 128, 2);
    for (int x = 700; x < 900; ++x) EXPECT_RGB(*img, x, 200, 255, 255, 255, 3);
}

TEST_F(CompositorTest, MultiplyingAndAddingLayers) {
    auto back = solid_layer({0, 0, 1080, 1920}, Color(0.8, 0.6, 0.4), true);
    // Grey on the left multiplies; the transparent right leaves what is beneath untouched.
    auto shade = std::make_unique<Layer>([](Canvas& c) { c.fill_rect({0, 0, 100, 200}, Color(0.5, 0.5, 0.5)); });
    shade->set_rect({100, 100, 200, 200});
    shade->set_blend(LayerBlend::Multiply);
    auto half = std::make_unique<Layer>([](Canvas& c) { c.fill_rect({0, 0, 100, 100}, Color(0.5, 0.5, 0.5)); });
    half->set_rect({400, 100, 100, 100});
    half->set_blend(LayerBlend::Multiply);
    half->set_modulate(Color(1, 1, 1, 0.5));  // halfway back to white: x 0.75
    auto light = solid_layer({600, 100, 100, 100}, Color(0.1, 0.2, 0.3));
    light->set_blend(LayerBlend::Add);
    frame({back.get(), shade.get(), half.get(), light.get()});
    auto img = compositor.capture();
    ASSERT_TRUE(img);
    EXPECT_RGB(*img, 150, 200, 102, 77, 51, 2);
    EXPECT_RGB(*img, 250, 200, 204, 153, 102, 2);
    EXPECT_RGB(*img, 450, 150, 153, 115, 77, 3);
    EXPECT_RGB(*img, 650, 150, 230, 204, 179, 2);
    // Back to a plain layer: its pixels go up again as straight colour.
    shade->set_blend(LayerBlend::Normal);
    frame({back.get(), shade.get(), half.get(), light.get()});
    img = compositor.capture();
    EXPECT_RGB(*img, 150, 200, 128, 128, 128, 2);
    EXPECT_RGB(*img, 250, 200, 204, 153, 102, 2);
}

TEST_F(CompositorTest, TransformsClipsAndZOrder) {
    auto back = solid_layer({0, 0, 1080, 1920}, Color(0, 0, 0), true);
    // Left half red, right half blue; turned a quarter clockwise about its centre, red is on top.
    auto turned = std::make_unique<Layer>([](Canvas& c) {
        c.fill_rect({0, 0, 100, 200}, Color(1, 0, 0));
        c.fill_rect({100, 0, 100, 200}, Color(0, 0, 1));
    });
    turned->set_rect({100, 100, 200, 200});
    turned->set_pivot({100, 100});
    turned->set_rotation(std::numbers::pi / 2);
    // Doubled about its top-left corner.
    auto grown = solid_layer({500, 100, 100, 100}, Color(0, 1, 0));
    grown->set_scale({2, 2});
    // Clipped to its left half.
    auto clipped = solid_layer({100, 500, 200, 100}, Color(1, 1, 0));
    clipped->set_clip({100, 500, 100, 100});
    // z beats the order given; equal z keeps it.
    auto first = solid_layer({500, 500, 100, 100}, Color(1, 0, 1));
    first->set_z(1);
    auto second = solid_layer({550, 550, 100, 100}, Color(0, 1, 1));
    auto third = solid_layer({600, 600, 100, 100}, Color(1, 1, 1));
    frame({back.get(), turned.get(), grown.get(), clipped.get(), first.get(), second.get(), third.get()});
    auto img = compositor.capture();
    ASSERT_TRUE(img);
    EXPECT_RGB(*img, 200, 130, 255, 0, 0, 0);
    EXPECT_RGB(*img, 200, 270, 0, 0, 255, 0);
    EXPECT_RGB(*img, 680, 280, 0, 255, 0, 0);
    EXPECT_RGB(*img, 710, 310, 0, 0, 0, 0);
    EXPECT_RGB(*img, 150, 550, 255, 255, 0, 0);
    EXPECT_RGB(*img, 250, 550, 0, 0, 0, 0);
    EXPECT_RGB(*img, 575, 575, 255, 0, 255, 0);    // first over second
    EXPECT_RGB(*img, 625, 625, 255, 255, 255, 0);  // third over second
}

TEST_F(CompositorTest, LayersComingAndGoing) {
    auto back = solid_layer({0, 0, 1080, 1920}, Color(0, 0, 0), true);
    auto card = solid_layer({100, 100, 100, 100}, Color(1, 1, 1), true);
    frame({back.get(), card.get()});
    card.reset();  // destroyed while on screen
    frame({back.get()});
    EXPECT_EQ(stats().presents, 1);
    auto img = compositor.capture();
    EXPECT_RGB(*img, 150, 150, 0, 0, 0, 0);

    // Off screen: not drawn until it shows.
    auto away = solid_layer({2000, 100, 100, 100}, Color(1, 0, 0));
    frame({back.get(), away.get()});
    EXPECT_EQ(stats().rasterised_pixels, 0);
    EXPECT_EQ(stats().presents, 0);  // nothing on screen changed
    away->set_position({300, 100});
    frame({back.get(), away.get()});
    EXPECT_EQ(stats().rasterised_pixels, 100 * 100);

    away->set_visible(false);
    frame({back.get(), away.get()});
    EXPECT_EQ(stats().presents, 1);
    EXPECT_RGB(*compositor.capture(), 350, 150, 0, 0, 0, 0);
}

TEST_F(CompositorTest, ACaptureShowsWhatWasPresentedAfterItsLayersWent) {
    // A change of screen: every layer of the frame just presented is freed before the capture.
    auto back = solid_layer({0, 0, 1080, 1920}, Color(0, 0, 1), true);
    auto card = solid_layer({100, 100, 200, 200}, Color(1, 0, 0));
    auto grown = solid_layer({500, 100, 100, 100}, Color(0, 1, 0));
    frame({back.get(), card.get(), grown.get()});
    // A layer whose size changed gets a new texture; the one on screen must stay until replaced.
    grown->set_rect({500, 100, 150, 150});
    grown->release_resources();
    back.reset();
    card.reset();
    auto img = compositor.capture();
    ASSERT_TRUE(img);
    EXPECT_RGB(*img, 50, 50, 0, 0, 255, 0);
    EXPECT_RGB(*img, 200, 200, 255, 0, 0, 0);
    EXPECT_RGB(*img, 550, 150, 0, 255, 0, 0);

    // The next frame shows only what is left, and the capture follows it.
    auto next = solid_layer({0, 0, 1080, 1920}, Color(1, 1, 1), true);
    frame({next.get()});
    EXPECT_EQ(stats().presents, 1);
    img = compositor.capture();
    EXPECT_RGB(*img, 200, 200, 255, 255, 255, 0);
    EXPECT_RGB(*img, 550, 150, 255, 255, 255, 0);
}

TEST(CompositorLifetime, LayersMayOutliveTheCompositorAndTheOtherWayRound) {
    HeadlessWindow window(540, 960);
    ASSERT_TRUE(window.ok());
    auto early = solid_layer({0, 0, 100, 100}, Color(1, 1, 1));
    {
        Compositor compositor(window.renderer());
        auto late = solid_layer({0, 0, 100, 100}, Color(1, 1, 1));
        std::vector<Layer*> list{early.get(), late.get()};
        compositor.composite(list);
        EXPECT_EQ(compositor.capture() != nullptr, true);
    }
    // The compositor's textures are gone; a new one draws the layer again without redrawing it.
    Compositor again(window.renderer());
    std::vector<Layer*> list{early.get()};
    again.composite(list);
    EXPECT_EQ(again.last_frame().rasterised_pixels, 0);
    EXPECT_EQ(again.last_frame().uploaded_pixels, 50 * 50);
}

TEST(CompositorWindow, LetterboxesAndRedrawsAtANewScale) {
    HeadlessWindow window(800, 960);
    ASSERT_TRUE(window.ok());
    Compositor compositor(window.renderer());
    compositor.set_background(Color(0, 0, 1));
    EXPECT_EQ(compositor.capture(), nullptr);  // nothing shown yet
    Viewport vp = compositor.viewport();
    EXPECT_DOUBLE_EQ(vp.scale, 0.5);
    EXPECT_EQ(vp.offset, Vec2(130, 0));
    EXPECT_EQ(vp.to_layout({130, 0}), Vec2(0, 0));
    auto back = solid_layer({0, 0, 1080, 1920}, Color(1, 0, 0), true);
    std::vector<Layer*> list{back.get()};
    compositor.composite(list);
    auto img = compositor.capture();
    EXPECT_RGB(*img, 129, 480, 0, 0, 255, 0);
    EXPECT_RGB(*img, 130, 480, 255, 0, 0, 0);
    EXPECT_RGB(*img, 669, 480, 255, 0, 0, 0);
    EXPECT_RGB(*img, 670, 480, 0, 0, 255, 0);

    window.resize(1080, 1920);
    compositor.composite(list);
    EXPECT_EQ(compositor.last_frame().rasterised_pixels, 1080 * 1920);
    EXPECT_EQ(compositor.last_frame().presents, 1);
}
