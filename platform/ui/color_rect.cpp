/*
 * Fills the control's whole rect with one colour; set_draws(true) marks it as drawing, and an
 * unchanged colour queues no redraw.
 */
#include "platform/ui/color_rect.h"

#include "platform/render/canvas.h"

ColorRect::ColorRect(std::string name, Color color) : Control(std::move(name)), _color(color) { set_draws(true); }

void ColorRect::set_color(const Color& color) {
    if (color == _color) return;
    _color = color;
    queue_redraw();
}

void ColorRect::_draw(Canvas& canvas) { canvas.fill_rect({{}, size()}, _color); }

void ColorRect::describe(Value& out) const { out["color"] = color_to_value(_color); }
