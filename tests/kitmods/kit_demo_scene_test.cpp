// The kit's range, run headless as `--scene` runs it: shots from the pool's balls, a goal, the
// ball going back to the pool and coming out again whole, the tilt from a sensor.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "addons/keelwork/modules/effects/kw_drawn_node_2d.h"
#include "addons/keelwork/modules/logic/kw_object_pool.h"
#include "addons/keelwork/modules/motion/kw_tilt_component.h"
#include "addons/keelwork/scenes/kw_kit_demo_scene.h"
#include "platform/harness/app_harness.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/render/image.h"

namespace {

// How far two pictures of a region (layout units) differ at most, per channel.
double largest_difference(const Image& a, const Image& b, const Rect2& layout) {
    const double scale = a.width() / 1080.0;
    double most = 0;
    for (int y = int(layout.top() * scale); y < int(layout.bottom() * scale); ++y)
        for (int x = int(layout.left() * scale); x < int(layout.right() * scale); ++x) {
            Color p = a.color_at(x, y), q = b.color_at(x, y);
            most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return most;
}

void save_for_looking(const Image& shot, const char* name) {
    // WM_SCREENSHOTS=DIR keeps the pictures of a run for a person to look at.
    if (const char* dir = std::getenv("WM_SCREENSHOTS")) shot.save_png(std::string(dir) + "/" + name + ".png");
}

class KitDemoTest : public ::testing::Test {
protected:
    KitDemoTest() : app({"--scene", KWKitDemoScene::SCENE_PATH}) {}
    KWKitDemoScene* scene() { return dynamic_cast<KWKitDemoScene*>(app.scene()); }
    // Steps until `done` holds or the frames run out; answers whether it held.
    template <class F>
    bool step_until(F done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            app.step();
        }
        return done();
    }
    std::shared_ptr<Image> shot(const char* name) {
        auto image = app.screenshot();
        if (image) save_for_looking(*image, name);
        return image;
    }

    AppHarness app;
    const Rect2 tee_box{KWKitDemoScene::TEE - Vec2(60, 60), {120, 120}};
};

TEST_F(KitDemoTest, ABallHandedBackToThePoolComesOutAgainWhole) {
    ASSERT_TRUE(app.booted());
    ASSERT_NE(scene(), nullptr);
    EXPECT_EQ(app.log().count(LogLevel::Warning) + app.log().count(LogLevel::Error), 0);
    app.step(5);
    RigidBody2D* blue = scene()->get_ball_on_tee();
    ASSERT_NE(blue, nullptr);
    auto first = shot("1_on_the_tee");
    ASSERT_TRUE(first);

    // Pulled back down and to the left, it flies up and to the right, into the cup.
    app.drag(KWKitDemoScene::TEE, {480, 1910});
    EXPECT_NE(scene()->get_ball_on_tee(), blue);
    app.step(10);
    shot("2_in_flight");
    KWObjectPool* pool = scene()->get_pool();
    ASSERT_TRUE(step_until([&] { return pool->get_available_count() == 1; }, 600)) << "the ball never came back";
    EXPECT_GE(scene()->get_score(), KWKitDemoScene::GOAL_POINTS);
    // Given back, it is gone from the screen where it scored.
    EXPECT_FALSE(blue->get_node_as<KWDrawnNode2D>("Look")->is_visible());
    app.step(2);
    shot("3_goal");

    // The next ball meanwhile went up; shot off, it leaves the tee to the ball given back.
    RigidBody2D* red = scene()->get_ball_on_tee();
    ASSERT_NE(red, nullptr);
    EXPECT_NE(red, blue);
    app.drag(KWKitDemoScene::TEE, {540, 1910});
    ASSERT_TRUE(step_until([&] { return scene()->get_ball_on_tee() == blue; }, 120));
    EXPECT_EQ(pool->get_total_size(), 2) << "no third ball was made while one waited";
    app.step(3);
    auto again = shot("4_back_on_the_tee");
    ASSERT_TRUE(again);
    EXPECT_LE(largest_difference(*first, *again, tee_box), 2.0 / 255) << "it comes back as it looked";
}

TEST_F(KitDemoTest, ASensorTiltsTheRange) {
    ASSERT_TRUE(app.booted());
    app.step(2);
    // A controller's accelerometer with its right side down, as the window delivers it.
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.sensor = SDL_SENSOR_ACCEL;
    e.csensor.data[0] = -0.5f * SDL_STANDARD_GRAVITY;
    e.csensor.data[2] = 0.866f * SDL_STANDARD_GRAVITY;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    app.drag(KWKitDemoScene::TEE, {540, 1910});
    app.step(40);
    auto* tilt = app.node_as<KWTiltComponent>("KWTiltComponent");
    ASSERT_NE(tilt, nullptr);
    EXPECT_TRUE(tilt->has_sensor_reading());
    EXPECT_GT(tilt->get_tilt().x, 0.5);
    shot("5_tilted");
}

}  // namespace
