/*
 * Converts points between window points, output pixels and layout units, with output pixels as the
 * middle step. update() sets all the factors together, and must run again whenever either size
 * changes.
 */
#include "platform/input/window_mapping.h"

#include <algorithm>
#include <cmath>

#include "platform/input/layout_size.h"
#include "platform/render/viewport.h"

WindowMapping::WindowMapping() : WindowMapping({LAYOUT_WIDTH / 2, LAYOUT_HEIGHT / 2}, {LAYOUT_WIDTH / 2, LAYOUT_HEIGHT / 2}) {}

WindowMapping::WindowMapping(Vec2i window_points, Vec2i output_pixels) { update(window_points, output_pixels); }

void WindowMapping::update(Vec2i window_points, Vec2i output_pixels) {
    // A size of zero, as a minimised window may report, becomes 1 so that the ratios below never
    // divide by zero.
    _window_points = {std::max(1, window_points.x), std::max(1, window_points.y)};
    _output_pixels = {std::max(1, output_pixels.x), std::max(1, output_pixels.y)};
    // With 540 window points over 1080 output pixels the ratio is 2, so window x 270 is pixel 540.
    _pixel_ratio_x = double(_output_pixels.x) / _window_points.x;
    _pixel_ratio_y = double(_output_pixels.y) / _window_points.y;
    // The compositor's own fit, so a pointer lands exactly where things are drawn.
    Viewport fit = Viewport::fit(_output_pixels);
    _scale = fit.scale;
    _offset = fit.offset;
}

Rect2 WindowMapping::viewport_pixels() const { return {_offset, {LAYOUT_WIDTH * _scale, LAYOUT_HEIGHT * _scale}}; }

Vec2 WindowMapping::pixels_to_layout(Vec2 pixel) const { return (pixel - _offset) / _scale; }

Vec2 WindowMapping::layout_to_pixels(Vec2 layout_point) const { return layout_point * _scale + _offset; }

Vec2 WindowMapping::window_to_layout(Vec2 window_point) const {
    return pixels_to_layout({window_point.x * _pixel_ratio_x, window_point.y * _pixel_ratio_y});
}

Vec2 WindowMapping::layout_to_window(Vec2 layout_point) const {
    Vec2 p = layout_to_pixels(layout_point);
    return {p.x / _pixel_ratio_x, p.y / _pixel_ratio_y};
}

// The far edges are outside: x 1079.9 is in, 1080 is not.
bool WindowMapping::inside_layout(Vec2 p) { return p.x >= 0 && p.y >= 0 && p.x < LAYOUT_WIDTH && p.y < LAYOUT_HEIGHT; }
