#pragma once
// One row of a settings form: its text on the left (`Label`) and the holder of its control on
// the right (`Slot`, at least `control_width` wide).
#include <string>

#include "platform/ui/hbox_container.h"

class Label;
class MarginContainer;

class AppSettingsRow : public HBoxContainer {
public:
    static constexpr const char* SCENE_PATH = "app/scenes/ui/settings_row";
    static constexpr double DEFAULT_CONTROL_WIDTH = 250.0;
    static constexpr double DEFAULT_ROW_HEIGHT = 72.0;

    explicit AppSettingsRow(std::string name = "SettingsRow");
    const char* kind() const override { return "AppSettingsRow"; }
    static void register_scene();

    void set_control_width(double width);
    double get_control_width() const { return _control_width; }
    void set_row_height(double height);
    double get_row_height() const { return _row_height; }

    // Moves the control out of its parent, if any, into `Slot`, filling it.
    void adopt(Control* control);
    void adopt(std::unique_ptr<Control> control);
    Label* get_label() const;
    Control* get_slot() const;

private:
    double _control_width = DEFAULT_CONTROL_WIDTH;
    double _row_height = DEFAULT_ROW_HEIGHT;
};
