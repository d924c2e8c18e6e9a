#pragma once
// A vertical scroll area: its first visible child control is as wide as the area and as tall as
// it needs, moved up by the scroll and clipped. A drag past the slop scrolls and cancels the press
// beneath it (a button under the finger is not pressed); the wheel scrolls too.
#include "platform/ui/container.h"

class ScrollContainer : public Container {
public:
    static constexpr double WHEEL_STEP = 120;  // layout units per wheel step

    explicit ScrollContainer(std::string name = "ScrollContainer");
    const char* kind() const override { return "ScrollContainer"; }

    // 0 at the top; clamped to 0 .. max_scroll().
    void set_scroll(double scroll);
    double scroll() const { return _scroll; }
    double max_scroll() const;
    // Scrolls the least needed to bring a descendant's rect into view.
    void ensure_visible(Control* descendant);
    bool is_dragging() const { return _dragging; }

    Signal<double> scrolled;

    Vec2 get_minimum_size() const override;

protected:
    void _sort() override;
    bool _gui_input(const InputEvent& event) override;
    bool _intercept_pointer(const InputEvent& event, Control* holder) override;
    void _pointer_cancelled() override;

private:
    Control* content() const;
    void place_content();

    double _scroll = 0;
    bool _dragging = false;
    bool _pressed = false;
    double _drag_start_y = 0;
    double _drag_start_scroll = 0;
    double _press_y = 0;
};
