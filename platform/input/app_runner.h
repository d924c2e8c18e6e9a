#pragma once
// Opens the portrait window and drives the scene tree, in a real loop or headless.
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/scene/scene_tree.h"

// The layout every screen is designed in; windows of other sizes show it scaled and letterboxed.
inline constexpr int LAYOUT_WIDTH = 1080;
inline constexpr int LAYOUT_HEIGHT = 1920;

struct RunOptions {
    bool headless = false;
    int frames = -1;         // < 0: run until quit
    double step = 1.0 / 60;  // fixed step under --frames or --headless
    Vec2i window_size{540, 960};
    std::vector<std::string> errors;  // unreadable arguments, one sentence each
};

// Reads the flags this layer owns; unknown flags are left for others.
RunOptions parse_run_options(const std::vector<std::string>& args);

class AppRunner {
public:
    explicit AppRunner(RunOptions options);
    ~AppRunner();
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    // Creates the window and renderer; false (with the reason logged) when SDL cannot start.
    bool open();
    // Runs until the tree quits, the window closes or the frame count is reached. Answers the exit code.
    int run(SceneTree& tree);

    const RunOptions& options() const { return _options; }

private:
    bool pump_events(SceneTree& tree);
    RunOptions _options;
    struct SdlState;
    SdlState* _sdl = nullptr;
};
