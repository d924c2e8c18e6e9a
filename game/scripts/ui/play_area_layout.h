#pragma once
// The play area's column: the rows from top to bottom, each as tall as it needs, and the rows
// that expand sharing what is left. A hidden row keeps its place, so a control that an overlay
// hides never moves the board under the overlay's dim.
#include "platform/ui/container.h"

class PlayAreaLayout : public Container {
public:
    explicit PlayAreaLayout(std::string name = "Layout");
    const char* kind() const override { return "PlayAreaLayout"; }

    void set_separation(double separation);
    double separation() const { return _separation; }

    Vec2 get_minimum_size() const override;

protected:
    void _sort() override;

private:
    double _separation = 0;
};
