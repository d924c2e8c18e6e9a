// The drawing test scene: stable run to run and equal to its goldens at both reference sizes.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/render/compositor.h"
#include "platform/render/drawing_test_scene.h"
#include "platform/render/font_system.h"
#include "platform/render/image.h"
#include "platform/render/layer.h"
#include "tests/render/headless_window.h"
#include "tests/support/golden.h"
#include "tests/support/test_paths.h"

// Test names show sizes as "540x960".
void PrintTo(const Vec2i& v, std::ostream* os) { *os << v.x << "x" << v.y; }

namespace {
// Each call builds its own window, compositor and scene, so no layer pixels cached by one
// rendering can reach the next and hide a difference. Returns null when the window could not be
// made. The locals go in reverse order, the scene's layers before the compositor and the
// compositor before the window's renderer.
std::shared_ptr<Image> render_scene(int w, int h) {
    HeadlessWindow window(w, h);
    if (!window.ok()) return nullptr;
    Compositor compositor(window.renderer());
    DrawingTestScene scene;
    std::vector<Layer*> layers;
    collect_layers(scene, layers);
    compositor.composite(layers);
    return compositor.capture();
}

class DrawingSceneTest : public ::testing::TestWithParam<Vec2i> {
protected:
    // Runs once for the suite, before the first scene is built, so both sizes draw text with the
    // same fonts.
    static void SetUpTestSuite() { FontSystem::instance().init(binary_dir() / "data"); }
};
}  // namespace

TEST_P(DrawingSceneTest, IsStableAndMatchesItsGolden) {
    Vec2i size = GetParam();
    auto first = render_scene(size.x, size.y);
    ASSERT_TRUE(first);
    auto second = render_scene(size.x, size.y);
    ASSERT_TRUE(second);
    // An unstable picture is reported here, and the golden comparison below still runs.
    EXPECT_EQ(first->pixel_hash(), second->pixel_hash());
    char name[64];
    std::snprintf(name, sizeof name, "tests/render/goldens/drawing_%dx%d.png", size.x, size.y);
    EXPECT_TRUE(matches_golden(*first, name));
}

INSTANTIATE_TEST_SUITE_P(Sizes, DrawingSceneTest, ::testing::Values(Vec2i{540, 960}, Vec2i{1080, 1920}),
                         [](const ::testing::TestParamInfo<Vec2i>& p) { return std::to_string(p.param.x) + "x" + std::to_string(p.param.y); });
