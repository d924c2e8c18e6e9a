/*
 * Draws a box in the style that style() resolves on each call: its own, then the theme's, then a
 * built-in one. Drawing and the painted area use the same lookup.
 */
#include "platform/ui/panel.h"


namespace {
const StyleBox& default_panel_style() {
    static const StyleBox s = StyleBox::flat(Color(0.13, 0.16, 0.22, 0.96), 24, 24);
    return s;
}
}  // namespace

Panel::Panel(std::string name) : Control(std::move(name)) { set_draws(true); }

void Panel::set_style(const StyleBox& style) {
    _style = style;
    queue_redraw();
    // A new shadow can change draw_rect() although the control's size stays the same.
    mark_geometry_changed();
}

void Panel::clear_style() {
    _style.reset();
    queue_redraw();
    mark_geometry_changed();
}

const StyleBox& Panel::style() const {
    if (_style) return *_style;
    const StyleBox* s = theme_style("panel");
    return s ? *s : default_panel_style();
}

Rect2 Panel::draw_rect() const { return style().paint_rect({{}, size()}); }

void Panel::_draw(Canvas& canvas) { style().draw(canvas, {{}, size()}); }

