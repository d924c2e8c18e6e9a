#pragma once
// One input event in layout coordinates: the one pointer (mouse and touch alike), keys and text.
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
    InputType type = InputType::PointerMove;
    Vec2 position;         // pointer events and wheel: layout units
    bool pressed = false;  // key events: down or up; pointer moves: whether the pointer is down
    bool repeat = false;   // a key held down
    Key key = Key::Unknown;
    unsigned modifiers = MOD_NONE;
    Vec2 wheel;            // wheel steps, positive y away from the user (scrolls up)
    std::string text;      // text events: UTF-8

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
};

// "Escape", "Return", "Left"...; Key::Unknown for a name it does not know.
Key key_from_name(std::string_view name);
const char* key_name(Key key);
