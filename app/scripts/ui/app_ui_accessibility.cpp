/*
 * One text serves both hover and accessible name, so the two can't drift apart.
 */
#include "app/scripts/ui/app_ui_accessibility.h"

#include "platform/ui/control.h"

void AppUiAccessibility::label_icon_button(Control* button, const std::string& accessible_text) {
    if (!button) return;
    button->set_tooltip_text(accessible_text);
    button->set_accessible_name(accessible_text);
}
