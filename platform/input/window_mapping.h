#pragma once
// Maps the 1080 x 1920 layout into a window of any size: uniform scale, centred, letterboxed.
#include "platform/core/geometry.h"

class WindowMapping {
public:
    WindowMapping();
    // `window_points` is the window's size as SDL reports pointer positions; `output_pixels` is the
    // renderer's output (larger on HiDPI screens).
    WindowMapping(Vec2i window_points, Vec2i output_pixels);

    void update(Vec2i window_points, Vec2i output_pixels);

    // Output pixels per layout unit.
    double scale() const { return _scale; }
    // Where the layout's top-left corner lies in output pixels (whole pixels, so layers stay sharp).
    Vec2 offset() const { return _offset; }
    // The layout's area in output pixels.
    Rect2 viewport_pixels() const;
    Vec2i window_points() const { return _window_points; }
    Vec2i output_pixels() const { return _output_pixels; }

    Vec2 window_to_layout(Vec2 window_point) const;
    Vec2 layout_to_window(Vec2 layout_point) const;
    Vec2 pixels_to_layout(Vec2 pixel) const;
    Vec2 layout_to_pixels(Vec2 layout_point) const;
    // Whether a layout point lies on the layout (not in a letterbox bar).
    static bool inside_layout(Vec2 layout_point);

private:
    Vec2i _window_points;
    Vec2i _output_pixels;
    double _scale = 1.0;
    double _pixel_ratio_x = 1.0, _pixel_ratio_y = 1.0;
    Vec2 _offset;
};
