#pragma once
// The game screen's scene (game/scenes/bench): the screen's root `Main`, registered with the
// kit screen it places over itself for the guided tour.
#include <memory>

class BenchScreen;

class BenchScene {
public:
    static constexpr const char* SCENE_PATH = "game/scenes/bench";

    static std::unique_ptr<BenchScreen> build();
    // Registers the game screen, and the guided-gesture overlay's kit screen when nobody has.
    static void register_scenes();
};
