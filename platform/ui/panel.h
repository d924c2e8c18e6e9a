#pragma once
// A plain box drawn with a style: the theme's "panel" style of its role, or one of its own.
#include "platform/ui/control.h"

class Panel : public Control {
public:
    explicit Panel(std::string name = "Panel");
    const char* kind() const override { return "Panel"; }
    Name default_theme_role() const override { return Name("Panel"); }

    void set_style(const StyleBox& style);
    void clear_style();
    const StyleBox& style() const;

    Rect2 draw_rect() const override;
    void _draw(Canvas& canvas) override;

private:
    std::optional<StyleBox> _style;
};
