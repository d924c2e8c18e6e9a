/*
 * Draws a styled box and fits its children into the content rect of that style. style() is
 * resolved on every call and feeds the minimum size, the layout and the drawing, so a change of
 * style has to refresh all three.
 */
#include "platform/ui/panel_container.h"

namespace {
const StyleBox& default_panel_style() {
    static const StyleBox s = StyleBox::flat(Color(0.13, 0.16, 0.22, 0.96), 24, 24);
    return s;
}
}  // namespace

PanelContainer::PanelContainer(std::string name) : Container(std::move(name)) {
    set_draws(true);
    set_mouse_filter(MouseFilter::Stop);
}

void PanelContainer::set_style(const StyleBox& style) {
    _style = style;
    // The content margins are part of the minimum size and of the children's rect, so a redraw
    // alone would leave the layout on the old margins.
    update_minimum_size();
    queue_sort();
    queue_redraw();
    mark_geometry_changed();
}

void PanelContainer::clear_style() {
    _style.reset();
    update_minimum_size();
    queue_sort();
    queue_redraw();
}

const StyleBox& PanelContainer::style() const {
    if (_style) return *_style;
    const StyleBox* s = theme_style("panel");
    return s ? *s : default_panel_style();
}

Vec2 PanelContainer::get_minimum_size() const {
    Vec2 inner;
    for_each_laid_child([&](Control* c) {
        Vec2 m = c->get_combined_minimum_size();
        // Children overlap in the same rect, so the widest and the tallest set the size, and the
        // margins are added once.
        inner = {std::max(inner.x, m.x), std::max(inner.y, m.y)};
    });
    return inner + style().minimum_size();
}

Rect2 PanelContainer::draw_rect() const { return style().paint_rect({{}, size()}); }

void PanelContainer::_draw(Canvas& canvas) { style().draw(canvas, {{}, size()}); }

void PanelContainer::_sort() {
    Rect2 inner = style().content_rect({{}, size()});
    for_each_laid_child([&](Control* c) { fit_child_in_rect(c, inner); });
}
