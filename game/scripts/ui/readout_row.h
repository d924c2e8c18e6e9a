#pragma once
// One readout of the game screen's HUD: its icon and its value on a small plate, with the full
// name of what it counts as the tooltip. Setting the same texts again lays out and draws nothing.
#include <string>

#include "platform/core/picture.h"
#include "platform/ui/container.h"

class FittedLabel;
class TextureRect;

class ReadoutRow : public Container {
public:
    static constexpr double ICON_SIZE = 64;
    static constexpr double SEPARATION = 12;
    // A number too long for the readout is set smaller, never below this, and never cut.
    static constexpr double MIN_VALUE_FONT_SIZE = 20;

    ReadoutRow(std::string name, const std::string& icon_path);
    const char* kind() const override { return "ReadoutRow"; }
    Name default_theme_role() const override { return Name("GameReadout"); }

    void show_value(const std::string& value, const std::string& tooltip);
    FittedLabel* value_label() const { return _value; }
    TextureRect* icon() const { return _icon; }

    Vec2 get_minimum_size() const override;
    Rect2 draw_rect() const override;
    void _draw(Canvas& canvas) override;

protected:
    void _sort() override;
    void _resized() override;

private:
    const StyleBox& _plate() const;

    TextureRect* _icon = nullptr;
    FittedLabel* _value = nullptr;
};
