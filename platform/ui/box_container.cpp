/*
 * Lays children out in a row or column in two steps that use the same least sizes and gaps.
 * get_minimum_size adds them up along the axis and takes the largest across it; _sort then places
 * the children within the size actually given. A new separation affects both steps, a new
 * alignment only the second.
 */
#include "platform/ui/box_container.h"

#include <vector>

BoxContainer::BoxContainer(std::string name, bool vertical) : Container(std::move(name)), _vertical(vertical) {}

void BoxContainer::set_separation(double separation) {
    // Written as a negated comparison so that NaN is refused along with negative values.
    if (!(separation >= 0) || _separation == separation) return;
    _separation = separation;
    update_minimum_size();
    queue_sort();
}

double BoxContainer::separation() const { return _separation.value_or(theme_constant("separation", 12)); }

void BoxContainer::set_alignment(BoxAlignment alignment) {
    if (_alignment == alignment) return;
    _alignment = alignment;
    queue_sort();
}

Vec2 BoxContainer::get_minimum_size() const {
    double along = 0, across = 0;
    int count = 0;
    for_each_laid_child([&](Control* c) {
        Vec2 m = c->get_combined_minimum_size();
        along += _vertical ? m.y : m.x;
        across = std::max(across, _vertical ? m.x : m.y);
        ++count;
    });
    // Gaps lie only between children: with a separation of 12, three children add 24 and a single
    // one adds nothing.
    if (count > 1) along += separation() * (count - 1);
    return _vertical ? Vec2{across, along} : Vec2{along, across};
}

void BoxContainer::_sort() {
    struct Slot {
        Control* c;
        double least;
        double size;
        bool stretch;
    };
    static thread_local std::vector<Slot> slots;
    slots.clear();
    double sep = separation();
    double fixed = 0, ratio_total = 0;
    for_each_laid_child([&](Control* c) {
        Vec2 m = c->get_combined_minimum_size();
        double least = _vertical ? m.y : m.x;
        bool expand = ((_vertical ? c->v_size_flags() : c->h_size_flags()) & SIZE_EXPAND) != 0;
        slots.push_back({c, least, least, expand});
        if (expand) ratio_total += c->stretch_ratio();
        else fixed += least;
    });
    if (slots.empty()) return;
    double extent = _vertical ? size().y : size().x;
    double across = _vertical ? size().x : size().y;
    double space = extent - sep * double(slots.size() - 1);
    // Share what the fixed children leave among the expanding ones; one that would get less than
    // its least size keeps that and drops out of the share, and the rest share again.
    double share_space = space - fixed;
    bool settled = false;
    while (!settled && ratio_total > 0) {
        settled = true;
        for (Slot& s : slots) {
            if (!s.stretch) continue;
            // With 300 to share, equal ratios and least sizes of 200 and 50, the first share of
            // 150 is too small. That child keeps 200, and the next pass gives the other the
            // remaining 100.
            double share = share_space * s.c->stretch_ratio() / ratio_total;
            if (share < s.least) {
                s.stretch = false;
                s.size = s.least;
                ratio_total -= s.c->stretch_ratio();
                share_space -= s.least;
                settled = false;
                // Shares worked out earlier in this pass are now stale, so it starts over. Each
                // restart takes one child out, which bounds the loop.
                break;
            }
            s.size = share;
        }
    }
    double used = sep * double(slots.size() - 1);
    bool any_expand = false;
    for (const Slot& s : slots) {
        used += s.size;
        any_expand = any_expand || s.stretch;
    }
    double at = 0;
    if (!any_expand) {
        // Alignment counts only when no child still stretches. With an extent of 200 and 150 used,
        // Center starts at 25 and End at 50; a run that is too long gives no spare and starts at
        // 0.
        double spare = std::max(0.0, extent - used);
        if (_alignment == BoxAlignment::Center) at = std::floor(spare / 2);
        else if (_alignment == BoxAlignment::End) at = spare;
    }
    for (const Slot& s : slots) {
        Rect2 r = _vertical ? Rect2{0, at, across, s.size} : Rect2{at, 0, s.size, across};
        fit_child_in_rect(s.c, r);
        at += s.size + sep;
    }
}
