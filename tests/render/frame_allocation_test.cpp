// Frames that only fade, move or scale cached layers allocate nothing in our code: every C++
// allocation is counted while a frame runs.
#include <gtest/gtest.h>

#include "platform/render/canvas.h"
#include "platform/render/compositor.h"
#include "platform/render/drawing_test_scene.h"
#include "platform/render/font_system.h"
#include "platform/render/layer.h"
#include "platform/render/layer_source.h"
#include "tests/render/headless_window.h"
#include "tests/support/counting_allocator.h"
#include "tests/support/test_paths.h"

TEST(FrameAllocation, CompositingCachedLayersAllocatesNothing) {
    ASSERT_TRUE(FontSystem::instance().init(binary_dir() / "data"));
    HeadlessWindow window(540, 960);
    ASSERT_TRUE(window.ok());
    Compositor compositor(window.renderer());
    DrawingTestScene scene;
    std::vector<Layer*> layers;
    layers.reserve(64);
    collect_layers(scene, layers);
    for (int i = 0; i < 3; ++i) compositor.composite(layers);

    Layer* faded = layers[1];
    Layer* moved = layers[2];
    Layer* grown = layers[3];
    start_counting_allocations();
    for (int i = 0; i < 20; ++i) {
        collect_layers(scene, layers);
        faded->set_modulate(Color(1, 1, 1, 0.5 + 0.02 * i));
        moved->set_position({20.0 + i, 480});
        grown->set_scale({1 + 0.01 * i, 1 + 0.01 * i});
        compositor.composite(layers);
        compositor.composite(layers);  // and an idle one
    }
    EXPECT_EQ(stop_counting_allocations(), 0);
    EXPECT_EQ(compositor.totals().rasterised_pixels > 0, true);  // the warm-up drew
    EXPECT_EQ(compositor.last_frame().presents, 0);
}
