#include "tests/render/headless_window.h"

#include <SDL.h>

#include <cstdio>

HeadlessWindow::HeadlessWindow(int width, int height) {
    // Never the offscreen driver: its software GL pictures differ from the software renderer's.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
        return;
    }
    _window = SDL_CreateWindow("render test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
    if (_window) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (!_renderer) std::fprintf(stderr, "SDL renderer: %s\n", SDL_GetError());
}

HeadlessWindow::~HeadlessWindow() {
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void HeadlessWindow::resize(int width, int height) {
    SDL_SetWindowSize(_window, width, height);
    // The software renderer follows the window's surface, made anew at the next draw.
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
}
