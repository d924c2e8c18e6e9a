#include "platform/input/app_runner.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/records.h"
#include "platform/device/device.h"
#include "platform/input/flag_registry.h"
#include "platform/input/frame_hooks.h"
#include "platform/input/input_queue.h"
#include "platform/render/image.h"

namespace {
template <class T>
bool parse_number(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool parse_real(const std::string& s, double& out) {
    // from_chars for doubles ignores the locale, unlike stod.
    return parse_number(s, out) && std::isfinite(out);
}

bool parse_capture(const std::string& v, FrameCapture& out) {
    auto colon = v.find(':');
    if (colon == std::string::npos || colon + 1 >= v.size()) return false;
    if (!parse_number(v.substr(0, colon), out.frame) || out.frame < 0) return false;
    out.path = v.substr(colon + 1);
    return true;
}

struct BuiltinFlag {
    const char* name;
    const char* value;
    const char* help;
};
constexpr BuiltinFlag BUILTIN_FLAGS[] = {
    {"--headless", "", "dummy video driver, software renderer, seed 1, a fixed clock"},
    {"--frames", "N", "run N frames, then exit 0"},
    {"--step", "S", "seconds per frame of the fixed step (1/60)"},
    {"--size", "WxH", "window size in pixels (540x960)"},
    {"--script", "FILE", "input at frames (see the README's developer section)"},
    {"--screenshot", "FRAME:PATH", "PNG of the composited frame"},
    {"--dump", "FRAME:PATH", "JSON of the node tree"},
    {"--seed", "S", "seed for every generator the app makes"},
    {"--clock-start", "EPOCH", "the clock's start in seconds since 1970"},
    {"--data-root", "DIR", "where records and assets are read"},
    {"--scene", "PATH", "a registered scene instead of the app"},
    {"--gallery", "", "the gallery of every control"},
    {"--help", "", "this text"},
};
}  // namespace

RunOptions parse_run_options(const std::vector<std::string>& args) {
    RunOptions o;
    FlagRegistry& registry = FlagRegistry::instance();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                o.errors.push_back(a + " needs a value.");
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (auto v = next(); v && (!parse_number(*v, o.frames) || o.frames < 0))
                o.errors.push_back("--frames needs a whole number of frames, not \"" + *v + "\".");
        } else if (a == "--step") {
            if (auto v = next(); v && (!parse_real(*v, o.step) || o.step <= 0 || o.step > 1))
                o.errors.push_back("--step needs seconds above 0 and at most 1, not \"" + *v + "\".");
        } else if (a == "--size") {
            if (auto v = next()) {
                auto x = v->find('x');
                int w = 0, h = 0;
                if (x == std::string::npos || !parse_number(v->substr(0, x), w) ||
                    !parse_number(v->substr(x + 1), h) || w < 16 || h < 16 || w > 8192 || h > 8192)
                    o.errors.push_back("--size needs WIDTHxHEIGHT in pixels, not \"" + *v + "\".");
                else
                    o.window_size = {w, h};
            }
        } else if (a == "--script") {
            if (auto v = next()) o.script = *v;
        } else if (a == "--screenshot" || a == "--dump") {
            if (auto v = next()) {
                FrameCapture c;
                if (!parse_capture(*v, c))
                    o.errors.push_back(a + " needs FRAME:PATH, not \"" + *v + "\".");
                else
                    (a == "--dump" ? o.dumps : o.screenshots).push_back(std::move(c));
            }
        } else if (a == "--seed") {
            uint64_t s = 0;
            if (auto v = next(); v && !parse_number(*v, s))
                o.errors.push_back("--seed needs a whole number, not \"" + *v + "\".");
            else if (v)
                o.seed = s;
        } else if (a == "--clock-start") {
            double t = 0;
            if (auto v = next(); v && (!parse_real(*v, t) || t < 0))
                o.errors.push_back("--clock-start needs seconds since 1970, not \"" + *v + "\".");
            else if (v)
                o.clock_start = t;
        } else if (a == "--data-root") {
            if (auto v = next()) {
                std::error_code ec;
                if (!std::filesystem::is_directory(*v, ec))
                    o.errors.push_back("--data-root names no folder: \"" + *v + "\".");
                else
                    o.data_root = *v;
            }
        } else if (a == "--scene") {
            if (auto v = next()) o.scene = *v;
        } else if (a == "--gallery") {
            o.scene = "platform/scenes/gallery";
        } else if (a == "--help") {
            o.help = true;
        } else if (registry.has(a)) {
            std::string value;
            if (registry.takes_value(a)) {
                auto v = next();
                if (!v) continue;
                value = *v;
            }
            if (std::string err = registry.apply(a, value); !err.empty()) o.errors.push_back(err);
        } else if (a.rfind("--", 0) == 0) {
            log_warning("The flag %s is not known; it is ignored.", a.c_str());
        }
    }
    return o;
}

std::string run_options_help() {
    std::string out = "Usage: wendmoor [flags]\n";
    for (const auto& f : BUILTIN_FLAGS)
        out += format_text("  %s%s%s  %s\n", f.name, *f.value ? " " : "", f.value, f.help);
    for (const auto& line : FlagRegistry::instance().describe()) out += "  " + line + "\n";
    return out;
}

AppRunner::AppRunner(RunOptions options) : _options(std::move(options)) {}

AppRunner::~AppRunner() {
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_sdl_started) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (_clock && app_time_source() == _clock) set_app_time_source(nullptr);
    InputQueue::instance().clear();
}

bool AppRunner::open() {
    // Seed and clock first: whatever the mounted scene builds draws from them.
    if (_options.seed) set_app_seed(*_options.seed);
    else if (_options.headless) set_app_seed(HEADLESS_SEED);
    if (_options.clock_start || _options.headless) {
        _clock = std::make_shared<ManualClock>(_options.clock_start.value_or(HEADLESS_CLOCK_START));
        set_app_time_source(_clock);
    }
    FrameHooks::instance().set_deterministic(_options.headless);
    if (!_options.data_root.empty()) {
        RecordLoader::instance().set_data_root(_options.data_root);
    } else if (char* base = SDL_GetBasePath()) {
        RecordLoader::instance().set_data_root(std::filesystem::path(base) / "data");
        SDL_free(base);
    }

    if (_options.headless) {
        // Never the offscreen driver: its software GL pictures differ from the software renderer's.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    // Audio is OpenAL's: SDL's audio subsystem stays off.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log_error("The window system could not start: %s", SDL_GetError());
        return false;
    }
    _sdl_started = true;
    Uint32 window_flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    _window = SDL_CreateWindow("Wendmoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.window_size.x,
                               _options.window_size.y, window_flags);
    if (!_window) {
        log_error("The window could not be created: %s", SDL_GetError());
        return false;
    }
    if (!_options.headless)
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!_renderer) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) {
        log_error("No renderer could be created: %s", SDL_GetError());
        return false;
    }
    SDL_RendererInfo info;
    _vsync = SDL_GetRendererInfo(_renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    update_mapping();
    _last_ticks = SDL_GetPerformanceCounter();
    _next_frame_ticks = _last_ticks;
    return true;
}

void AppRunner::update_mapping() {
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    if (SDL_GetRendererOutputSize(_renderer, &pw, &ph) != 0) {
        pw = ww;
        ph = wh;
    }
    _mapping.update({ww, wh}, {pw, ph});
}

void AppRunner::set_window_size(Vec2i size) {
    if (!_window) return;
    SDL_SetWindowSize(_window, size.x, size.y);
    update_mapping();
    resized.emit();
}

void AppRunner::feed_event(const SDL_Event& event) {
    auto outcome = _translator.translate(event, _mapping);
    if (outcome.quit) _quit = true;
    if (outcome.resized) {
        update_mapping();
        resized.emit();
    }
}

void AppRunner::pump_events() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) feed_event(e);
}

bool AppRunner::step(SceneTree& tree) {
    if (_quit || tree.quit_requested()) return false;
    if (_options.frames >= 0 && _frame >= _options.frames) return false;
    double delta = _options.step;
    if (!_options.headless) {
        uint64_t now = SDL_GetPerformanceCounter();
        delta = double(now - _last_ticks) / double(SDL_GetPerformanceFrequency());
        _last_ticks = now;
        delta = std::clamp(delta, 0.0, MAX_FRAME_DELTA);
    }
    frame_starting.emit(_frame);
    pump_events();
    FrameHooks::instance().run(delta);
    tree.frame(delta);
    if (Device::instance().quit_requested() && !tree.quit_requested()) tree.quit(Device::instance().quit_code());
    frame_finished.emit(_frame);
    ++_frame;
    if (_clock) _clock->advance(delta);
    if (!_options.headless) wait_for_next_frame();
    return !(_quit || tree.quit_requested());
}

void AppRunner::wait_for_next_frame() {
    bool presented = _presented_probe && _presented_probe();
    uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t frame_ticks = static_cast<uint64_t>(_options.step * double(freq));
    uint64_t now = SDL_GetPerformanceCounter();
    if (presented && _vsync) {
        // The present waited for the display already.
        _next_frame_ticks = now + frame_ticks;
        return;
    }
    _next_frame_ticks += frame_ticks;
    if (_next_frame_ticks + frame_ticks < now) _next_frame_ticks = now;  // fell far behind: no catch-up burst
    if (_next_frame_ticks > now) {
        uint64_t ms = (_next_frame_ticks - now) * 1000 / freq;
        if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
    }
}

int AppRunner::run(SceneTree& tree) {
    while (step(tree)) {
    }
    return tree.exit_code();
}

bool AppRunner::set_window_icon(const Image& icon) {
    if (!_window || icon.width() <= 0 || icon.height() <= 0) return false;
    // SDL takes straight alpha; Cairo keeps it premultiplied.
    std::vector<uint32_t> pixels(static_cast<size_t>(icon.width()) * icon.height());
    icon.flush();
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const Color c = icon.color_at(x, y);
            auto byte = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
            pixels[static_cast<size_t>(y) * icon.width() + x] =
                byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
        }
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), icon.width(), icon.height(), 32,
                                                              icon.width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return false;
    SDL_SetWindowIcon(_window, surface);
    SDL_FreeSurface(surface);
    _window_icon_size = {icon.width(), icon.height()};
    return true;
}
