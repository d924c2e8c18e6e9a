/*
 * Declares a container that takes its look and its inner margins from one style, which can be
 * replaced for a single instance.
 */
#pragma once
// A panel whose children sit inside its style's content margins.
#include "platform/ui/container.h"

class PanelContainer : public Container {
public:
    explicit PanelContainer(std::string name = "PanelContainer");
    const char* kind() const override { return "PanelContainer"; }
    Name default_theme_role() const override { return Name("PanelContainer"); }

    void set_style(const StyleBox& style);
    void clear_style();
    // The result may refer to _style, so do not keep it across clear_style().
    const StyleBox& style() const;

    Vec2 get_minimum_size() const override;
    Rect2 draw_rect() const override;
    void _draw(Canvas& canvas) override;

protected:
    void _sort() override;

private:
    // Empty until set_style(); style() then falls back to the theme.
    std::optional<StyleBox> _style;
};
