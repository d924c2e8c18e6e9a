#pragma once
// Readable names for icon-only buttons: their tooltip and accessible name.
#include <string>

class Control;

class AppUiAccessibility {
public:
    // No button: nothing.
    static void label_icon_button(Control* button, const std::string& accessible_text);
};
