/*
 * Scrolls one content control vertically by placing it at a negative offset. set_scroll() clamps
 * the offset, moves the content and then announces it; drags, the wheel and ensure_visible() all
 * go through it. A drag starts either in _gui_input(), after a press received here, or in
 * _intercept_pointer(), and both record the same start values for the moves that follow.
 */
#include "platform/ui/scroll_container.h"

#include <cmath>

#include "platform/ui/ui_root.h"

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
    set_clip_contents(true);
    set_mouse_filter(MouseFilter::Stop);
}

Control* ScrollContainer::content() const {
    // Children that are not controls or are hidden are passed over; later visible ones are never
    // placed by this class.
    for (const auto& n : children())
        if (auto* c = dynamic_cast<Control*>(n.get()); c && c->is_visible()) return c;
    return nullptr;
}

Vec2 ScrollContainer::get_minimum_size() const {
    // As wide as the content needs; any height will do, since the content scrolls.
    Control* c = content();
    return c ? Vec2{c->get_combined_minimum_size().x, 0} : Vec2{};
}

// Content 900 tall in an area of 600 can scroll 300; shorter content gives 0.
double ScrollContainer::max_scroll() const {
    Control* c = content();
    return c ? std::max(0.0, c->get_combined_minimum_size().y - size().y) : 0.0;
}

void ScrollContainer::place_content() {
    Control* c = content();
    if (!c) return;
    // Content shorter than the area is stretched to fill it.
    double h = std::max(c->get_combined_minimum_size().y, size().y);
    c->set_rect({0, -_scroll, size().x, h});
}

void ScrollContainer::_sort() {
    // The content may have shrunk or the area grown since the last layout. This correction does
    // not emit `scrolled`.
    _scroll = std::clamp(_scroll, 0.0, max_scroll());
    place_content();
}

void ScrollContainer::set_scroll(double scroll) {
    if (!std::isfinite(scroll)) return;
    scroll = std::clamp(scroll, 0.0, max_scroll());
    if (scroll == _scroll) return;
    _scroll = scroll;
    // The content is moved before the signal, so handlers see it in its new place.
    place_content();
    scrolled.emit(_scroll);
}

void ScrollContainer::ensure_visible(Control* d) {
    Control* c = content();
    if (!d || !c || !c->is_ancestor_of(d)) return;
    // Content space does not move with the scroll, so the rect compares directly with _scroll.
    // With an area of 600 and a scroll of 100, a rect from 650 to 750 scrolls to 150.
    Rect2 r = c->global_transform().inverse().xform_rect(d->global_rect());  // in content space
    if (r.top() < _scroll) set_scroll(r.top());
    else if (r.bottom() > _scroll + size().y) set_scroll(r.bottom() - size().y);
}

bool ScrollContainer::_intercept_pointer(const InputEvent& e, Control*) {
    if (e.type != InputType::PointerMove || max_scroll() <= 0) return false;
    UiRoot* root = UiRoot::of(tree());
    if (!root) return false;
    // The press point belongs to the root, so it is converted before it is compared with the local
    // event position.
    double press_y = to_local(root->press_point()).y;
    if (std::abs(e.position.y - press_y) <= UiRoot::DRAG_SLOP) return false;
    // Marks the press as ours, since _gui_input() ignores moves without it.
    _pressed = true;
    _dragging = true;
    // Counting from here rather than from the press keeps the content from jumping by the slop
    // distance.
    _drag_start_y = e.position.y;
    _drag_start_scroll = _scroll;
    return true;
}

bool ScrollContainer::_gui_input(const InputEvent& e) {
    switch (e.type) {
    case InputType::PointerPress:
        _pressed = true;
        _dragging = false;
        _press_y = e.position.y;
        return true;
    case InputType::PointerMove:
        if (!_pressed) return false;
        if (!_dragging && std::abs(e.position.y - _press_y) > UiRoot::DRAG_SLOP) {
            _dragging = true;
            _drag_start_y = e.position.y;
            _drag_start_scroll = _scroll;
        }
        // Measured from the start of the drag, so moves add up no rounding: from a scroll of 100,
        // a pointer 50 higher gives 150.
        if (_dragging) set_scroll(_drag_start_scroll - (e.position.y - _drag_start_y));
        return true;
    case InputType::PointerRelease:
        _pressed = false;
        _dragging = false;
        return true;
    case InputType::Wheel:
        // With nothing to scroll the wheel is reported as unhandled.
        if (e.wheel.y == 0 || max_scroll() <= 0) return false;
        set_scroll(_scroll - e.wheel.y * WHEEL_STEP);
        return true;
    default: return false;
    }
}

void ScrollContainer::_pointer_cancelled() {
    _pressed = false;
    _dragging = false;
}
