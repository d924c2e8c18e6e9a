#pragma once
// A hidden window with SDL's dummy video driver and the software renderer: stable pictures with
// no display.
#include "platform/core/geometry.h"

struct SDL_Window;
struct SDL_Renderer;

class HeadlessWindow {
public:
    HeadlessWindow(int width, int height);
    ~HeadlessWindow();
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;

    bool ok() const { return _renderer != nullptr; }
    SDL_Renderer* renderer() const { return _renderer; }
    void resize(int width, int height);

private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
};
