#pragma once
// Opens the portrait window and drives the scene tree: a real loop (vsync when the renderer offers
// it, else a wait for the next frame time; delta clamped to 0.1 s) or a fixed headless step.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/signal.h"
#include "platform/core/time_source.h"
#include "platform/input/layout_size.h"
#include "platform/input/sdl_event_translator.h"
#include "platform/input/window_mapping.h"
#include "platform/scene/scene_tree.h"

struct SDL_Window;
struct SDL_Renderer;
class Image;

// The headless clock's start: 2026-01-01 00:00 UTC.
inline constexpr double HEADLESS_CLOCK_START = 1767225600.0;
inline constexpr uint64_t HEADLESS_SEED = 1;
inline constexpr double MAX_FRAME_DELTA = 0.1;

struct FrameCapture {
    int64_t frame = 0;
    std::string path;
};

struct RunOptions {
    bool headless = false;
    int64_t frames = -1;     // < 0: run until quit
    double step = 1.0 / 60;  // the fixed step under --headless (and the real loop's frame time)
    Vec2i window_size{540, 960};
    std::string script;                   // --script FILE
    std::vector<FrameCapture> screenshots;  // --screenshot FRAME:PATH
    std::vector<FrameCapture> dumps;        // --dump FRAME:PATH
    std::optional<uint64_t> seed;           // --seed S (1 under --headless)
    std::optional<double> clock_start;      // --clock-start EPOCH (HEADLESS_CLOCK_START under --headless)
    std::string data_root;                  // --data-root DIR ("" = the data folder beside the executable)
    std::string scene;                      // --scene PATH (a registered scene), --gallery
    bool help = false;
    std::vector<std::string> errors;  // unreadable arguments, one sentence each
};

// Reads the runner's and the harness's flags and hands the rest to FlagRegistry; an unknown
// flag is warned about and skipped.
RunOptions parse_run_options(const std::vector<std::string>& args);
// The usage text of every flag, the registered ones included.
std::string run_options_help();

class AppRunner {
public:
    explicit AppRunner(RunOptions options);
    ~AppRunner();
    AppRunner(const AppRunner&) = delete;
    AppRunner& operator=(const AppRunner&) = delete;

    // Installs the seed, the clock and the data root, then creates the window and renderer
    // (SDL without audio). False, with the reason logged, when SDL cannot start.
    bool open();

    // One frame: window events, services' frame hooks, the tree's frame, then the clock moves.
    // Answers false once the run should end (quit, window closed, frame count reached).
    bool step(SceneTree& tree);
    // Steps until the run ends; answers the exit code.
    int run(SceneTree& tree);

    // Feeds one SDL event through the same path as the window's (tests and the script).
    void feed_event(const union SDL_Event& event);

    // Whoever composites says whether this frame presented; the real loop waits for the next frame
    // time when it did not (or when presenting does not wait for vsync).
    void set_presented_probe(std::function<bool()> probe) { _presented_probe = std::move(probe); }

    const RunOptions& options() const { return _options; }
    SDL_Window* window() const { return _window; }
    SDL_Renderer* renderer() const { return _renderer; }
    const WindowMapping& mapping() const { return _mapping; }
    bool has_vsync() const { return _vsync; }
    // The next frame's index (0 before the first).
    int64_t frame_index() const { return _frame; }
    // The clock the run installed (null when the system clock is used).
    const std::shared_ptr<ManualClock>& clock() const { return _clock; }
    void set_window_size(Vec2i size);
    // The window's icon; false when there is no window or SDL refuses the picture. The size of
    // the icon last set stays readable (0 x 0 for none), for tests.
    bool set_window_icon(const Image& icon);
    Vec2i window_icon_size() const { return _window_icon_size; }

    // Around each frame, with its index: the harness plays its script and takes its pictures here.
    FrameSignal<int64_t> frame_starting;
    FrameSignal<int64_t> frame_finished;
    // The window's size changed; the mapping is already updated.
    Signal<> resized;

private:
    void pump_events();
    void update_mapping();
    void wait_for_next_frame();

    RunOptions _options;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _sdl_started = false;
    bool _vsync = false;
    bool _quit = false;
    int64_t _frame = 0;
    uint64_t _last_ticks = 0;
    uint64_t _next_frame_ticks = 0;
    WindowMapping _mapping;
    SdlEventTranslator _translator;
    std::shared_ptr<ManualClock> _clock;
    std::function<bool()> _presented_probe;
    Vec2i _window_icon_size{0, 0};
};
