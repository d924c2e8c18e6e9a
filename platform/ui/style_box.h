#pragma once
// How a panel or a button's body is drawn: fill, rounded corners, border, shadow, and the
// margins that keep content off its edges.
#include <array>

#include "platform/core/geometry.h"

class Canvas;

struct StyleBox {
    Color fill{0, 0, 0, 0};
    std::array<double, 4> corner_radius{0, 0, 0, 0};  // top-left, top-right, bottom-right, bottom-left
    double border_width = 0;
    Color border_color{0, 0, 0, 0};
    Color shadow_color{0, 0, 0, 0};
    double shadow_size = 0;
    Vec2 shadow_offset;
    std::array<double, 4> content_margin{0, 0, 0, 0};  // left, top, right, bottom

    // Content margins around nothing: the least size the box itself needs.
    Vec2 minimum_size() const {
        return {content_margin[0] + content_margin[2], content_margin[1] + content_margin[3]};
    }
    Rect2 content_rect(const Rect2& r) const {
        return {r.position.x + content_margin[0], r.position.y + content_margin[1],
                std::max(0.0, r.size.x - content_margin[0] - content_margin[2]),
                std::max(0.0, r.size.y - content_margin[1] - content_margin[3])};
    }
    // The area the box paints, shadow included (what a layer must hold).
    Rect2 paint_rect(const Rect2& r) const {
        if (shadow_color.a <= 0 || (shadow_size <= 0 && shadow_offset == Vec2{})) return r;
        Rect2 s{r.position + shadow_offset, r.size};
        return r.merge(s.grow(shadow_size));
    }
    bool is_visible() const { return fill.a > 0 || (border_width > 0 && border_color.a > 0) || shadow_color.a > 0; }
    void set_corner_radius_all(double r) { corner_radius = {r, r, r, r}; }
    void set_content_margin_all(double m) { content_margin = {m, m, m, m}; }

    // Paints the box into `rect` (layout units of the canvas).
    void draw(Canvas& canvas, const Rect2& rect) const;

    static StyleBox flat(Color fill, double radius = 0, double margin = 0) {
        StyleBox s;
        s.fill = fill;
        s.set_corner_radius_all(radius);
        s.set_content_margin_all(margin);
        return s;
    }
    bool operator==(const StyleBox&) const = default;
};

// A style box as a record member: {"fill": [r,g,b,a], "corner_radius": 12 or [tl,tr,br,bl],
// "border_width", "border_color", "shadow_color", "shadow_size", "shadow_offset", "content_margin"}.
StyleBox read_style_box(const Value& v, const StyleBox& fallback = {});
