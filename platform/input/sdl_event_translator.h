#pragma once
// Turns SDL's events into ours: mouse and the first finger become the one pointer in layout
// units, Escape and the Android back key become the back request, a hidden or minimised window
// the background notice, and closing the window or Ctrl+Q a quit.
#include <cstdint>

#include "platform/input/input_event.h"
#include "platform/input/window_mapping.h"

union SDL_Event;

class SdlEventTranslator {
public:
    struct Outcome {
        bool quit = false;     // the window was closed or Ctrl+Q pressed
        bool resized = false;  // the window's size changed: the mapping needs an update
    };

    // Pointer and key events go to InputQueue; notices to Device.
    Outcome translate(const SDL_Event& event, const WindowMapping& mapping);

private:
    void pointer(InputType type, Vec2 window_point, const WindowMapping& mapping);
    int64_t _finger = -1;  // the finger that drives the pointer, -1 for none
    bool _mouse_down = false;
};
