#pragma once
// Turns SDL's events into ours: the mouse and every finger become pointer events in layout
// units, the mouse or the first finger down being the primary pointer the UI follows; Escape and
// the Android back key become the back request, a hidden or minimised window the background
// notice, the window's keyboard focus the focus notices, and closing the window or Ctrl+Q a quit.
// Accelerometer updates and controllers coming and going go to the tilt sensor.
// A window that loses focus cancels every pointer held, since their releases may never come.
#include <array>
#include <cstdint>

#include "platform/input/input_event.h"
#include "platform/input/window_mapping.h"

union SDL_Event;

class SdlEventTranslator {
public:
    // Fingers beyond this many at once are ignored.
    static constexpr int MAX_FINGERS = 10;

    struct Outcome {
        bool quit = false;     // the window was closed or Ctrl+Q pressed
        bool resized = false;  // the window's size changed: the mapping needs an update
    };

    // Pointer and key events go to InputQueue; notices to Device.
    Outcome translate(const SDL_Event& event, const WindowMapping& mapping);

private:
    void pointer(InputType type, Vec2 window_point, const WindowMapping& mapping);
    void finger(const SDL_Event& event, const WindowMapping& mapping);
    void cancel_pointers();

    struct Finger {
        int64_t id = 0;
        bool down = false;
        Vec2 at;  // layout units
    };
    std::array<Finger, MAX_FINGERS> _fingers{};  // by index
    int _primary_finger = -1;  // the index of the finger that drives the UI's pointer, -1 for none
    bool _mouse_down = false;
};
