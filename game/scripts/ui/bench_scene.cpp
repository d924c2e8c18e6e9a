/*
 * Builds the game screen and registers its scene together with the overlay's; a path the registry
 * already has is left alone, so calling it again changes nothing.
 */
#include "game/scripts/ui/bench_scene.h"

#include "addons/keelwork/modules/ui/kw_guided_gesture_overlay.h"
#include "game/scripts/ui/bench_screen.h"
#include "platform/scene/scene_registry.h"

std::unique_ptr<BenchScreen> BenchScene::build() { return std::make_unique<BenchScreen>(); }

void BenchScene::register_scenes() {
    SceneRegistry& registry = SceneRegistry::instance();
    if (!registry.has_scene(KWGuidedGestureOverlay::SCENE_PATH)) KWGuidedGestureOverlay::register_scene();
    if (!registry.has_scene(SCENE_PATH)) registry.register_scene(SCENE_PATH, [] { return build(); });
}
