/*
 * Gathers layout changes into a single _sort call. queue_sort raises _sort_queued and hands the
 * container to its UiRoot, or sorts at once when there is none, and _run_sort lowers the flag and
 * does the work.
 */
#include "platform/ui/container.h"

#include "platform/ui/ui_root.h"

Container::Container(std::string name) : Control(std::move(name)) { set_mouse_filter(MouseFilter::Pass); }

void Container::queue_sort() {
    if (_sort_queued) return;
    _sort_queued = true;
    if (!is_inside_tree()) return;  // sorted on entering the tree
    if (UiRoot* root = UiRoot::of(tree())) root->queue_sort(this);
    else _run_sort();  // no frame loop to wait for
}

void Container::_run_sort() {
    if (!_sort_queued) return;
    // Lowered before _sort, so that a change made while sorting can queue another pass.
    _sort_queued = false;
    if (!is_inside_tree()) return;
    _sort();
    sort_children.emit();
}

// In a slot 100 wide, a child of least width 40 lands at 30 with shrink-centre and at 60 with
// shrink-end. A filling child takes all 100, but never less than its least size.
void Container::fit_child_in_rect(Control* child, const Rect2& rect) {
    Vec2 min = child->get_combined_minimum_size();
    auto axis = [](unsigned flags, double start, double extent, double least, double& pos, double& size) {
        if (flags & SIZE_FILL) {
            pos = start;
            size = std::max(extent, least);
        } else {
            size = least;
            if (flags & SIZE_SHRINK_CENTER) pos = start + (extent - least) / 2;
            else if (flags & SIZE_SHRINK_END) pos = start + extent - least;
            else pos = start;
        }
    };
    Rect2 r;
    axis(child->h_size_flags(), rect.position.x, rect.size.x, min.x, r.position.x, r.size.x);
    axis(child->v_size_flags(), rect.position.y, rect.size.y, min.y, r.position.y, r.size.y);
    child->set_rect(r);
}

void Container::_child_layout_changed(Control*) {
    update_minimum_size();
    queue_sort();
}

void Container::_children_changed() {
    Control::_children_changed();
    update_minimum_size();
    queue_sort();
}

void Container::_resized() { queue_sort(); }

void Container::_enter_tree() {
    Control::_enter_tree();
    // A flag raised outside the tree would make queue_sort return early, and the container would
    // never be sorted.
    _sort_queued = false;
    queue_sort();
}

void Container::_theme_changed() { queue_sort(); }
