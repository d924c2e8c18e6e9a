#pragma once
// How the 1080 x 1920 layout maps onto a window's pixels: one uniform scale, letterboxed and
// centred. Input mapping and the compositor share it so a pointer lands where it is drawn.
#include "platform/core/geometry.h"

struct Viewport {
    static constexpr double LAYOUT_WIDTH = 1080.0;
    static constexpr double LAYOUT_HEIGHT = 1920.0;

    double scale = 1.0;   // window pixels per layout unit
    Vec2 offset;          // window pixel of the layout's top-left corner (whole pixels)
    Vec2i output_size;    // the window's size in pixels

    // The layout fitted into a window of this many pixels; an empty output gives scale 0.
    static Viewport fit(Vec2i output_size);

    Vec2 to_window(Vec2 layout) const { return offset + layout * scale; }
    // The layout point under a window pixel; points in the bars lie outside 0..1080 x 0..1920.
    Vec2 to_layout(Vec2 window) const { return scale > 0 ? (window - offset) / scale : Vec2{}; }
    // The layout's area in window pixels.
    Rect2 layout_rect() const { return {offset, Vec2(LAYOUT_WIDTH, LAYOUT_HEIGHT) * scale}; }
    bool contains_layout_point(Vec2 layout) const {
        return layout.x >= 0 && layout.y >= 0 && layout.x < LAYOUT_WIDTH && layout.y < LAYOUT_HEIGHT;
    }
    bool operator==(const Viewport&) const = default;
};
