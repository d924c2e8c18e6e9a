#include "platform/input/input_queue.h"

InputQueue& InputQueue::instance() {
    static InputQueue queue;
    return queue;
}

void InputQueue::push(InputEvent event) {
    // Other fingers than the one the UI follows leave the pointer's state alone.
    if (!event.primary && event.is_pointer()) {
        if (event.type == InputType::PointerMove) event.pressed = true;
        _events.push_back(std::move(event));
        return;
    }
    if (event.is_pointer() && event.type != InputType::PointerCancel) _pointer = event.position;
    if (event.type == InputType::PointerPress) _pointer_down = true;
    if (event.type == InputType::PointerRelease || event.type == InputType::PointerCancel) _pointer_down = false;
    if (event.type == InputType::PointerMove) event.pressed = _pointer_down;
    _events.push_back(std::move(event));
}

void InputQueue::set_text_input_wanted(bool wanted) {
    if (_text_input == wanted) return;
    _text_input = wanted;
    text_input_changed.emit(wanted);
}
