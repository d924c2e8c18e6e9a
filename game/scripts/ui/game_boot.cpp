#include "game/scripts/ui/game_boot.h"

#include <string>

#include "app/scripts/app_boot.h"
#include "game/scripts/ui/bench_scene.h"
#include "platform/input/flag_registry.h"

void GameBoot::install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    AppBoot::install();
    BenchScene::register_scenes();
    // Both are read from the command line by the game screen when it starts.
    FlagRegistry& flags = FlagRegistry::instance();
    flags.add("--play", false, [](const std::string&) { return std::string(); }, "press Play once the title is up");
    flags.add("--unlocked", false, [](const std::string&) { return std::string(); },
              "debug builds: every isle counts as finished");
}
