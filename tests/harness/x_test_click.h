#pragma once
// A left click made by the X server's test extension at a point of an SDL window (kept apart
// from the test's sources: Xlib's macros clash with GoogleTest's names). Answers false when the
// window is not an X11 one or the display or the extension is missing.
struct SDL_Window;
bool x_test_click(SDL_Window* window, int x, int y);
