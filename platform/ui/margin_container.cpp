/*
 * Insets its children by four margins, each either set here or read from the theme when it is
 * needed. The minimum size and the child rect both use margin(), so the space asked for matches
 * the space taken away.
 */
#include "platform/ui/margin_container.h"

#include <cmath>

MarginContainer::MarginContainer(std::string name) : Container(std::move(name)) {}

void MarginContainer::set_margin(Side side, double m) {
    // An unset margin equals no number, so an explicit 0 is stored and overrides the theme.
    if (!std::isfinite(m) || _margins[side] == m) return;
    _margins[side] = m;
    update_minimum_size();
    queue_sort();
}

void MarginContainer::set_margin_all(double m) {
    for (int s = 0; s < 4; ++s) set_margin(static_cast<Side>(s), m);
}

double MarginContainer::margin(Side side) const {
    static const Name KEYS[4] = {"margin_left", "margin_top", "margin_right", "margin_bottom"};
    return _margins[side].value_or(theme_constant(KEYS[side], 0));
}

Vec2 MarginContainer::get_minimum_size() const {
    Vec2 inner;
    for_each_laid_child([&](Control* c) {
        // Children share one rect, so the largest on each axis counts, not the sum: 100x20 and
        // 60x50 need 100x50.
        Vec2 m = c->get_combined_minimum_size();
        inner = {std::max(inner.x, m.x), std::max(inner.y, m.y)};
    });
    return {inner.x + margin(SIDE_LEFT) + margin(SIDE_RIGHT), inner.y + margin(SIDE_TOP) + margin(SIDE_BOTTOM)};
}

void MarginContainer::_sort() {
    Rect2 inner{margin(SIDE_LEFT), margin(SIDE_TOP), size().x - margin(SIDE_LEFT) - margin(SIDE_RIGHT),
                size().y - margin(SIDE_TOP) - margin(SIDE_BOTTOM)};
    for_each_laid_child([&](Control* c) { fit_child_in_rect(c, inner); });
}
