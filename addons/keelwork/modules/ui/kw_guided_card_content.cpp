/*
 * Lays out labels from the top down at full width and buttons in one row at the bottom right. The
 * minimum size and _sort share _row_size and the same rounding of label heights, so the space
 * asked for matches the space used. Children that are neither labels nor buttons get no space and
 * are not placed.
 */
#include "addons/keelwork/modules/ui/kw_guided_card_content.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/label.h"

KWGuidedCardContent::KWGuidedCardContent(std::string name) : Container(std::move(name)) {
    set_mouse_filter(MouseFilter::Pass);
}

void KWGuidedCardContent::set_wrap_width(double width) {
    if (width == _wrap) return;
    _wrap = width;
    update_minimum_size();
    queue_sort();
}

double KWGuidedCardContent::separation() const { return theme_constant("separation", DEFAULT_SEPARATION); }

// The actual width wins once there is one; the wrap width serves only before the first layout.
double KWGuidedCardContent::_wrap_width() const { return size().x > 0 ? size().x : _wrap; }

Vec2 KWGuidedCardContent::_row_size() const {
    Vec2 row;
    int count = 0;
    for_each_laid_child([&](Control* c) {
        if (!dynamic_cast<Button*>(c)) return;
        Vec2 m = c->get_combined_minimum_size();
        row.x += m.x;
        row.y = std::max(row.y, m.y);
        ++count;
    });
    // Gaps lie between buttons only: three buttons 100 wide with a separation of 10 make a row of
    // 320.
    if (count > 1) row.x += separation() * (count - 1);
    return row;
}

Vec2 KWGuidedCardContent::get_minimum_size() const {
    Vec2 row = _row_size();
    double text = 0;
    for_each_laid_child([&](Control* c) {
        if (auto* label = dynamic_cast<Label*>(c)) text += std::ceil(label->height_for_width(_wrap_width()));
    });
    double gap = text > 0 && row.y > 0 ? separation() : 0;
    // Only the buttons set the width, since the labels wrap to whatever they are given.
    return {row.x, text + gap + row.y};
}

void KWGuidedCardContent::_sort() {
    Vec2 s = size();
    double y = 0;
    Vec2 row = _row_size();
    // The row ends at the right edge: a width of 400 and a row of 220 start it at 180.
    double x = s.x - row.x;
    for_each_laid_child([&](Control* c) {
        if (auto* label = dynamic_cast<Label*>(c)) {
            double h = std::ceil(label->height_for_width(s.x));
            c->set_rect({0, y, s.x, h});
            y += h;
        } else if (dynamic_cast<Button*>(c)) {
            Vec2 m = c->get_combined_minimum_size();
            // Each button keeps its own width but takes the row's full height. Spare height in the
            // card falls between the text and the row.
            c->set_rect({x, s.y - row.y, m.x, row.y});
            x += m.x + separation();
        }
    });
}
