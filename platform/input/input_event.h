#pragma once
// One input event in layout coordinates: pointers (the mouse and every finger), keys and text.
// The UI follows one pointer, the primary: the mouse or the first finger down. Other fingers
// come with primary false and reach only the input that no control took.
#include <string>
#include <string_view>

#include "platform/core/geometry.h"

enum class InputType {
    PointerPress,
    PointerMove,
    PointerRelease,
    PointerCancel,  // the press ends without a release (the window lost the pointer)
    Wheel,
    Key,
    Text,
};

enum class Key {
    Unknown,
    Escape,
    Back,  // the Android back key
    Return,
    Tab,
    Backspace,
    Delete,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    Space,
    A,
    C,
    Q,
    V,
    X,
};

enum KeyModifier : unsigned {
    MOD_NONE = 0,
    MOD_SHIFT = 1,
    MOD_CTRL = 2,
    MOD_ALT = 4,
};

struct InputEvent {
    static constexpr int MOUSE_POINTER = -1;

    InputType type = InputType::PointerMove;
    Vec2 position;         // pointer events and wheel: layout units
    bool pressed = false;  // key events: down or up; pointer moves: whether the pointer is down
    bool repeat = false;   // a key held down
    Key key = Key::Unknown;
    unsigned modifiers = MOD_NONE;
    Vec2 wheel;            // wheel steps, positive y away from the user (scrolls up)
    std::string text;      // text events: UTF-8
    // Pointer events: the mouse, or a finger by its index (the lowest free one when it touched
    // down, so the first finger is 0), and whether it is the pointer the UI follows.
    int pointer_index = MOUSE_POINTER;
    bool primary = true;

    bool is_pointer() const {
        return type == InputType::PointerPress || type == InputType::PointerMove ||
               type == InputType::PointerRelease || type == InputType::PointerCancel || type == InputType::Wheel;
    }
    static InputEvent pointer(InputType type, Vec2 position) {
        InputEvent e;
        e.type = type;
        e.position = position;
        return e;
    }
    // A finger's event; `primary` when it is the finger the UI follows.
    static InputEvent finger(InputType type, Vec2 position, int index, bool primary) {
        InputEvent e = pointer(type, position);
        e.pointer_index = index;
        e.primary = primary;
        if (type == InputType::PointerMove) e.pressed = true;
        return e;
    }
};

// "Escape", "Return", "Left"...; Key::Unknown for a name it does not know.
Key key_from_name(std::string_view name);
const char* key_name(Key key);
