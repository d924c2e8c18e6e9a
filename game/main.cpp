// Wendmoor: the desktop build's entry point.
#include <string>
#include <vector>

#include "game/scripts/ui/game_boot.h"
#include "platform/harness/app_session.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    GameBoot::install();
    return run_app(args);
}
