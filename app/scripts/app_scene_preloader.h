#pragma once
// Carries the background load of a screen from one screen to the next: a registry for the whole
// process, over the platform's background loader, of the screen paths asked for and not yet
// taken. Main loop only.
#include <memory>
#include <string_view>

#include "platform/res/resource_loader.h"

class Node;

class AppScenePreloader {
public:
    using Status = ResourceLoader::Status;

    AppScenePreloader() = delete;

    // 0 for success, else the loader's refusal. A path already asked for answers success at once
    // and starts no second load; a path the loader refuses is not remembered.
    static int request_scene(std::string_view path);
    static bool has_request(std::string_view path);
    // Invalid for a path not asked for (or already taken); else the loader's status, with the
    // loaded share (0 to 1) written to `progress` when given.
    static Status get_status(std::string_view path, double* progress = nullptr);
    // The loaded screen, once; none (and no change) while it is not loaded. A loaded path that
    // holds no screen is handed over as none.
    static std::unique_ptr<Node> take_scene(std::string_view path);
};
