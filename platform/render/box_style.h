#pragma once
// A box with rounded corners, a border and a soft drop shadow, drawn in one call.
#include "platform/core/geometry.h"
#include "platform/render/paint.h"

struct CornerRadii {
    double top_left = 0, top_right = 0, bottom_right = 0, bottom_left = 0;

    constexpr CornerRadii() = default;
    constexpr CornerRadii(double all) : top_left(all), top_right(all), bottom_right(all), bottom_left(all) {}  // NOLINT
    constexpr CornerRadii(double tl, double tr, double br, double bl)
        : top_left(tl), top_right(tr), bottom_right(br), bottom_left(bl) {}
    constexpr bool is_zero() const { return top_left <= 0 && top_right <= 0 && bottom_right <= 0 && bottom_left <= 0; }
    constexpr bool operator==(const CornerRadii&) const = default;
};

struct BorderWidths {
    double left = 0, top = 0, right = 0, bottom = 0;

    constexpr BorderWidths() = default;
    constexpr BorderWidths(double all) : left(all), top(all), right(all), bottom(all) {}  // NOLINT
    constexpr BorderWidths(double l, double t, double r, double b) : left(l), top(t), right(r), bottom(b) {}
    constexpr bool is_zero() const { return left <= 0 && top <= 0 && right <= 0 && bottom <= 0; }
    constexpr bool is_uniform() const { return left == top && top == right && right == bottom; }
    constexpr bool operator==(const BorderWidths&) const = default;
};

struct BoxStyle {
    Paint fill = Color(0, 0, 0, 0);
    CornerRadii corners;
    // The border lies inside the box's rectangle.
    BorderWidths border;
    Color border_color = Color(0, 0, 0, 0);
    // The shadow spreads `shadow_size` beyond the box, fading to nothing, moved by the offset.
    double shadow_size = 0;
    Vec2 shadow_offset;
    Color shadow_color = Color(0, 0, 0, 0);
};
