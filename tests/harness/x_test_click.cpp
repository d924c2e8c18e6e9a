/*
 * Clicks the left button at a window point through the X server's test extension, and returns
 * false when the window is not an X11 one or the server lacks the extension.
 */
#include "tests/harness/x_test_click.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

bool x_test_click(SDL_Window* sdl_window, int x, int y) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo checks this version, so it must be filled in first.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl_window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    int event_base = 0, error_base = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
        XCloseDisplay(display);
        return false;
    }
    int root_x = 0, root_y = 0;
    Window child;
    // Fake motion takes root window coordinates, so the window's point is translated.
    XTranslateCoordinates(display, info.info.x11.window, DefaultRootWindow(display), x, y, &root_x, &root_y, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), root_x, root_y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
    XCloseDisplay(display);
    return true;
}
