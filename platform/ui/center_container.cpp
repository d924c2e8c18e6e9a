/*
 * Asks for the largest least width and height among its visible children, and centres each child
 * separately, so several overlap; positions are floored to whole units.
 */
#include "platform/ui/center_container.h"

#include <cmath>

Vec2 CenterContainer::get_minimum_size() const {
    Vec2 out;
    for_each_laid_child([&](Control* c) {
        Vec2 m = c->get_combined_minimum_size();
        out = {std::max(out.x, m.x), std::max(out.y, m.y)};
    });
    return out;
}

void CenterContainer::_sort() {
    for_each_laid_child([&](Control* c) {
        Vec2 m = c->get_combined_minimum_size();
        c->set_rect({std::floor((size().x - m.x) / 2), std::floor((size().y - m.y) / 2), m.x, m.y});
    });
}
