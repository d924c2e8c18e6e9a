// Wendmoor: the desktop build's entry point.
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/device/platform_services.h"
#include "platform/input/app_runner.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    RunOptions options = parse_run_options(args);
    ServicesOptions services = PlatformServices::parse_options(args, options.headless);
    options.errors.insert(options.errors.end(), services.device.errors.begin(), services.device.errors.end());
    for (const auto& e : options.errors) log_error("%s", e.c_str());
    if (!options.errors.empty()) return 2;

    AppRunner runner(options);
    if (!runner.open()) return 1;
    SceneTree tree;
    PlatformServices::instance().start(services);
    PlatformServices::instance().attach(tree);
    int code = runner.run(tree);
    PlatformServices::instance().stop();
    return code;
}
