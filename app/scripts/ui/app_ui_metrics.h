#pragma once
// The shared button widths of an app, in pixels.
#include "platform/core/value.h"

class AppUiMetrics {
public:
    static constexpr double DEFAULT_MENU_BUTTON_WIDTH = 380.0;
    static constexpr double DEFAULT_NAVIGATION_BUTTON_WIDTH = 300.0;

    // The least width of the buttons of a vertical menu (title and pause).
    double menu_button_width = DEFAULT_MENU_BUTTON_WIDTH;
    // The exact width of back buttons (the Done buttons of cards and overlays).
    double navigation_button_width = DEFAULT_NAVIGATION_BUTTON_WIDTH;

    // From a nested record object; missing or damaged members take their defaults. Values are
    // used as written: the records clamp nothing.
    static AppUiMetrics from_value(const Value& record);
};
