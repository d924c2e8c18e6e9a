#include "platform/input/app_runner.h"

#include <SDL.h>

#include <charconv>
#include <chrono>
#include <thread>

#include "platform/core/log.h"

namespace {
bool parse_int(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
bool parse_real(const std::string& s, double& out) {
    try {
        size_t used = 0;
        out = std::stod(s, &used);
        return used == s.size() && std::isfinite(out);
    } catch (...) {
        return false;
    }
}
}  // namespace

RunOptions parse_run_options(const std::vector<std::string>& args) {
    RunOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&](const char* flag) -> const std::string* {
            if (i + 1 >= args.size()) {
                o.errors.push_back(std::string(flag) + " needs a value.");
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (auto v = next("--frames"); v && (!parse_int(*v, o.frames) || o.frames < 0))
                o.errors.push_back("--frames needs a whole number of frames, not \"" + *v + "\".");
        } else if (a == "--step") {
            if (auto v = next("--step"); v && (!parse_real(*v, o.step) || o.step <= 0 || o.step > 1))
                o.errors.push_back("--step needs seconds between 0 and 1, not \"" + *v + "\".");
        } else if (a == "--size") {
            if (auto v = next("--size")) {
                auto x = v->find('x');
                int w = 0, h = 0;
                if (x == std::string::npos || !parse_int(v->substr(0, x), w) || !parse_int(v->substr(x + 1), h) ||
                    w < 16 || h < 16 || w > 8192 || h > 8192)
                    o.errors.push_back("--size needs WIDTHxHEIGHT in pixels, not \"" + *v + "\".");
                else
                    o.window_size = {w, h};
            }
        }
    }
    return o;
}

struct AppRunner::SdlState {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool initialised = false;
};

AppRunner::AppRunner(RunOptions options) : _options(std::move(options)), _sdl(new SdlState) {}

AppRunner::~AppRunner() {
    if (_sdl->renderer) SDL_DestroyRenderer(_sdl->renderer);
    if (_sdl->window) SDL_DestroyWindow(_sdl->window);
    if (_sdl->initialised) SDL_Quit();
    delete _sdl;
}

bool AppRunner::open() {
    if (_options.headless) {
        // Never the offscreen driver: its software GL pictures differ from the software renderer's.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        log_error("The window system could not start: %s", SDL_GetError());
        return false;
    }
    _sdl->initialised = true;
    _sdl->window = SDL_CreateWindow("Wendmoor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    _options.window_size.x, _options.window_size.y,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_sdl->window) {
        log_error("The window could not be created: %s", SDL_GetError());
        return false;
    }
    Uint32 flags = _options.headless ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_PRESENTVSYNC;
    _sdl->renderer = SDL_CreateRenderer(_sdl->window, -1, flags);
    if (!_sdl->renderer) _sdl->renderer = SDL_CreateRenderer(_sdl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!_sdl->renderer) {
        log_error("No renderer could be created: %s", SDL_GetError());
        return false;
    }
    return true;
}

bool AppRunner::pump_events(SceneTree& tree) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) return false;
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) return false;
    }
    return !tree.quit_requested();
}

int AppRunner::run(SceneTree& tree) {
    using clock = std::chrono::steady_clock;
    const bool fixed = _options.headless || _options.frames >= 0;
    auto last = clock::now();
    for (int frame = 0; _options.frames < 0 || frame < _options.frames; ++frame) {
        if (!pump_events(tree)) break;
        double delta = _options.step;
        if (!fixed) {
            auto now = clock::now();
            delta = std::min(0.1, std::chrono::duration<double>(now - last).count());
            last = now;
        }
        tree.frame(delta);
        if (tree.quit_requested()) break;
        if (!_options.headless) {
            SDL_SetRenderDrawColor(_sdl->renderer, 0x20, 0x2a, 0x3a, 0xff);
            SDL_RenderClear(_sdl->renderer);
            SDL_RenderPresent(_sdl->renderer);
        }
    }
    return tree.exit_code();
}
