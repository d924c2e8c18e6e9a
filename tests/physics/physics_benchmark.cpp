// One physics frame of a busy scene: balls piled up in a walled box, resting (asleep) or kept
// awake, with and without air and bounce components.
#include <memory>

#include <benchmark/benchmark.h>

#include "addons/keelwork/modules/motion/kw_air_component.h"
#include "addons/keelwork/modules/motion/kw_bounce_component.h"
#include "platform/physics/circle_shape_2d.h"
#include "platform/physics/collision_shape_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rectangle_shape_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/physics/static_body_2d.h"
#include "platform/scene/scene_tree.h"

namespace {

struct Scene {
    SceneTree tree;
    PhysicsWorld* world;

    Scene(int balls, bool air, bool bounce, bool awake) {
        world = tree.root()->make_child<PhysicsWorld>();
        world->set_auto_step(false);
        auto wall = [&](Vec2 at, Vec2 size) {
            auto* w = world->make_child<StaticBody2D>();
            w->set_position(at);
            w->make_child<CollisionShape2D>(std::make_shared<RectangleShape2D>(size));
        };
        wall({540, 1900}, {1080, 40});
        wall({0, 960}, {40, 1920});
        wall({1080, 960}, {40, 1920});
        auto shape = std::make_shared<CircleShape2D>(16);
        auto air_profile = std::make_shared<KWAirProfile>();
        for (int i = 0; i < balls; ++i) {
            auto* b = world->make_child<RigidBody2D>();
            b->set_position({60.0 + (i % 25) * 38.0, 100.0 + (i / 25) * 38.0});
            b->set_mass(0.42);
            b->make_child<CollisionShape2D>(shape);
            b->set_can_sleep(!awake);
            if (air) {
                auto* a = b->make_child<KWAirComponent>();
                a->profile = air_profile;
                a->wind = {200, 0};
            }
            if (bounce) b->make_child<KWBounceComponent>();
        }
        // Let the pile form first: the measured frames are full of resting contacts.
        for (int i = 0; i < 120; ++i) world->run_frame();
    }
};

void BM_PhysicsFrame(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), state.range(1) != 0, state.range(2) != 0, state.range(3) != 0);
    for (auto _ : state) scene.world->run_frame();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
// (balls, air, bounce component, kept awake)
BENCHMARK(BM_PhysicsFrame)
    ->Args({200, 0, 0, 0})
    ->Args({200, 0, 0, 1})
    ->Args({200, 1, 0, 1})
    ->Args({200, 1, 1, 1})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
