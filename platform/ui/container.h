#pragma once
// A control that places its child controls itself. Sorting is queued and runs once in the frame's
// layout phase, after every change of a child's least size, size flags or visibility, a child
// added or removed, or the container's own size.
#include "platform/ui/control.h"

class Container : public Control {
public:
    explicit Container(std::string name = "Container");
    const char* kind() const override { return "Container"; }

    void queue_sort();
    bool sort_queued() const { return _sort_queued; }
    // Places and sizes a child within `rect` by its size flags (fill, or shrink to its least size
    // at the begin, centre or end).
    static void fit_child_in_rect(Control* child, const Rect2& rect);

    // After every sort.
    Signal<> sort_children;

    // Internal, for UiRoot.
    void _run_sort();

protected:
    // Lay out the children in the current rect.
    virtual void _sort() {}
    // The child controls a container lays out: direct children that are visible.
    template <class F>
    void for_each_laid_child(F&& f) const {
        for (const auto& n : children())
            if (auto* c = dynamic_cast<Control*>(n.get()); c && c->is_visible()) f(c);
    }
    void _child_layout_changed(Control* child) override;
    void _children_changed() override;
    void _resized() override;
    void _enter_tree() override;
    void _theme_changed() override;

private:
    bool _sort_queued = false;
};
