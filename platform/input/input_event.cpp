#include "platform/input/input_event.h"

#include <array>
#include <strings.h>
#include <utility>

namespace {
constexpr std::array<std::pair<Key, const char*>, 19> KEY_NAMES{{
    {Key::Escape, "Escape"},
    {Key::Back, "Back"},
    {Key::Return, "Return"},
    {Key::Tab, "Tab"},
    {Key::Backspace, "Backspace"},
    {Key::Delete, "Delete"},
    {Key::Left, "Left"},
    {Key::Right, "Right"},
    {Key::Up, "Up"},
    {Key::Down, "Down"},
    {Key::Home, "Home"},
    {Key::End, "End"},
    {Key::Space, "Space"},
    {Key::A, "A"},
    {Key::C, "C"},
    {Key::Q, "Q"},
    {Key::V, "V"},
    {Key::X, "X"},
    {Key::Unknown, "Unknown"},
}};
}  // namespace

Key key_from_name(std::string_view name) {
    if (name == "Enter") return Key::Return;
    for (const auto& [key, text] : KEY_NAMES) {
        std::string_view t(text);
        if (t.size() == name.size() && strncasecmp(t.data(), name.data(), t.size()) == 0) return key;
    }
    return Key::Unknown;
}

const char* key_name(Key key) {
    for (const auto& [k, text] : KEY_NAMES)
        if (k == key) return text;
    return "Unknown";
}
