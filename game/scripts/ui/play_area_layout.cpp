/*
 * Stacks the child controls in one column at full width, in child order. The minimum size and the
 * sort count the same children and do not ask whether one is visible, which is how a hidden row
 * keeps its place.
 */
#include "game/scripts/ui/play_area_layout.h"

#include <algorithm>
#include <vector>

PlayAreaLayout::PlayAreaLayout(std::string name) : Container(std::move(name)) { set_mouse_filter(MouseFilter::Ignore); }

void PlayAreaLayout::set_separation(double separation) {
    if (_separation == separation) return;
    _separation = separation;
    update_minimum_size();
    queue_sort();
}

Vec2 PlayAreaLayout::get_minimum_size() const {
    Vec2 out;
    int rows = 0;
    for (const auto& n : children()) {
        auto* c = dynamic_cast<Control*>(n.get());
        if (!c) continue;
        const Vec2 m = c->get_combined_minimum_size();
        out.x = std::max(out.x, m.x);
        out.y += m.y;
        ++rows;
    }
    if (rows > 1) out.y += _separation * (rows - 1);
    return out;
}

void PlayAreaLayout::_sort() {
    std::vector<Control*> rows;
    double fixed = 0, stretch = 0;
    for (const auto& n : children()) {
        auto* c = dynamic_cast<Control*>(n.get());
        if (!c) continue;
        rows.push_back(c);
        if (c->v_size_flags() & SIZE_EXPAND) stretch += c->stretch_ratio();
        else fixed += c->get_combined_minimum_size().y;
    }
    // Past here rows.size() - 1, an unsigned value, cannot wrap round below zero.
    if (rows.empty()) return;
    // Height 1000, one fixed row of 300 and two expanding rows, 10 apart: 1000 - 300 - 20 = 680,
    // split 170 and 510 for stretch ratios 1 and 3.
    const double spare = std::max(0.0, size().y - fixed - _separation * (rows.size() - 1));
    double y = 0;
    for (Control* c : rows) {
        double h = c->get_combined_minimum_size().y;
        if ((c->v_size_flags() & SIZE_EXPAND) && stretch > 0) h = std::max(h, spare * c->stretch_ratio() / stretch);
        fit_child_in_rect(c, {0, y, size().x, h});
        y += h + _separation;
    }
}
