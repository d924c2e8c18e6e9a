#pragma once
// Lays its children out left to right, each at its least size and `separation` apart, and starts
// a further line, `line_separation` below, where the next child would pass the right edge. Each
// line is aligned at the begin, centre or end. Its least width is its widest child's, so it never
// makes its parent wider; its least height is what its lines need at the width it has (one line
// until it has a width), so a narrow parent makes it taller instead.
#include "platform/ui/box_container.h"

class HFlowContainer : public Container {
public:
    explicit HFlowContainer(std::string name = "HFlowContainer");
    const char* kind() const override { return "HFlowContainer"; }

    // The space between two children of a line, and between two lines; 12 until set.
    void set_separation(double separation);
    double separation() const { return _separation; }
    void set_line_separation(double separation);
    double line_separation() const { return _line_separation; }
    void set_alignment(BoxAlignment alignment);
    BoxAlignment alignment() const { return _alignment; }

    // The lines its children take at its width now.
    int line_count() const;

    Vec2 get_minimum_size() const override;

protected:
    void _sort() override;
    void _resized() override;

private:
    struct Flow {
        int lines = 0;
        double height = 0;
    };
    // Breaks the children into lines at `width` (below 0: one line); with `place`, also places them.
    Flow _flow(double width, bool place) const;

    double _separation = 12;
    double _line_separation = 12;
    BoxAlignment _alignment = BoxAlignment::Begin;
};
