#pragma once
// Input waiting for the next events phase: the window's events and the harness's scripted ones
// are queued here, and the UI's viewport delivers them in order.
#include <vector>

#include "platform/core/signal.h"
#include "platform/input/input_event.h"

class InputQueue {
public:
    static InputQueue& instance();

    void push(InputEvent event);
    // Hands every queued event to `deliver` in order and empties the queue. Events pushed while
    // delivering wait for the next call.
    template <class F>
    void drain(F&& deliver) {
        _draining.swap(_events);
        for (const InputEvent& e : _draining) deliver(e);
        _draining.clear();
    }
    void clear() { _events.clear(); }
    bool empty() const { return _events.empty(); }

    // The primary pointer's last position in layout units and whether it is down.
    Vec2 pointer_position() const { return _pointer; }
    bool pointer_down() const { return _pointer_down; }

    // Whether a text field wants typed text (the runner turns SDL text input on and off).
    void set_text_input_wanted(bool wanted);
    bool text_input_wanted() const { return _text_input; }
    Signal<bool> text_input_changed;

private:
    std::vector<InputEvent> _events;
    std::vector<InputEvent> _draining;
    Vec2 _pointer{-1, -1};
    bool _pointer_down = false;
    bool _text_input = false;
};
