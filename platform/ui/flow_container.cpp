/*
 * Breaks visible child controls into lines and either measures or places them. Both jobs run
 * through _flow, so the height reported and the positions given follow the same breaking rule. The
 * least size is measured at the current width, and _sort then places the children at that width.
 * Since height depends on width, a resize asks for the least size again.
 */
#include "platform/ui/flow_container.h"

#include <algorithm>
#include <cmath>

HFlowContainer::HFlowContainer(std::string name) : Container(std::move(name)) {}

void HFlowContainer::set_separation(double separation) {
    // Written as a negated comparison so that NaN is refused along with negative values.
    if (!(separation >= 0) || _separation == separation) return;
    _separation = separation;
    update_minimum_size();
    queue_sort();
}

void HFlowContainer::set_line_separation(double separation) {
    if (!(separation >= 0) || _line_separation == separation) return;
    _line_separation = separation;
    update_minimum_size();
    queue_sort();
}

void HFlowContainer::set_alignment(BoxAlignment alignment) {
    if (_alignment == alignment) return;
    _alignment = alignment;
    // Alignment only shifts children within their lines, so the least size stands and a new sort
    // is enough.
    queue_sort();
}

HFlowContainer::Flow HFlowContainer::_flow(double width, bool place) const {
    // Two walks per line, the first to measure it and the second to place it: nothing is kept,
    // so a child's least size may ask another flow without disturbing this one.
    auto laid = [](const std::unique_ptr<Node>& n) -> Control* {
        auto* c = dynamic_cast<Control*>(n.get());
        return c && c->is_visible() ? c : nullptr;
    };
    const auto& kids = children();
    Flow flow;
    double y = 0;
    std::size_t i = 0;
    while (i < kids.size()) {
        double line_width = 0, line_height = 0;
        int count = 0;
        std::size_t j = i;
        for (; j < kids.size(); ++j) {
            Control* c = laid(kids[j]);
            if (!c) continue;
            const Vec2 least = c->get_combined_minimum_size();
            // With separation 12 and three children 100 wide at width 220, the sum runs 100, 212,
            // 324; the third child starts the next line.
            const double grown = count == 0 ? least.x : line_width + _separation + least.x;
            // The first child is accepted even if it is too wide, so every line advances and the
            // outer loop ends.
            if (count > 0 && width >= 0 && grown > width) break;
            line_width = grown;
            line_height = std::max(line_height, least.y);
            ++count;
        }
        // Only hidden children or other nodes were left, so they add neither a line nor a
        // separation.
        if (count == 0) break;
        if (place) {
            const double spare = std::max(0.0, width - line_width);
            // Centring rounds down to a whole unit: a spare of 9 gives x = 4.
            double x = _alignment == BoxAlignment::Center ? std::floor(spare / 2) : _alignment == BoxAlignment::End ? spare : 0;
            for (std::size_t k = i; k < j; ++k) {
                Control* c = laid(kids[k]);
                if (!c) continue;
                const double w = c->get_combined_minimum_size().x;
                fit_child_in_rect(c, {x, y, w, line_height});
                x += w + _separation;
            }
        }
        ++flow.lines;
        // Taken before the separation is added, so none trails the last line: heights 40 and 30
        // with 12 between give 82.
        flow.height = y + line_height;
        y += line_height + _line_separation;
        i = j;
    }
    return flow;
}

int HFlowContainer::line_count() const {
    return _flow(size().x > 0 ? size().x : -1, false).lines;
}

Vec2 HFlowContainer::get_minimum_size() const {
    double widest = 0;
    for_each_laid_child([&](Control* c) { widest = std::max(widest, c->get_combined_minimum_size().x); });
    const Flow flow = _flow(size().x > 0 ? size().x : -1, false);
    return {widest, flow.height};
}

void HFlowContainer::_sort() { _flow(size().x, true); }

void HFlowContainer::_resized() {
    Container::_resized();
    // The lines, and so the height wanted, follow the width.
    update_minimum_size();
}
