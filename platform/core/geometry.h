/*
 * Plain value types for points, rectangles and colours; their operations return new values, except
 * the compound assignments of Vec2. A Rect2 is a corner and a size, and one without positive width
 * and height counts as empty, which area(), intersects() and merge() check first. The types do not
 * enforce ranges, so colour channels and interpolation factors can leave 0..1. The read and write
 * functions at the end connect them to Value arrays.
 */
#pragma once
// Small value types shared by the model, the views and the records.
#include <algorithm>
#include <cmath>

#include "platform/core/value.h"

struct Vec2 {
    double x = 0, y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(double x_, double y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(double s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(double s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(double s) { x *= s; y *= s; return *this; }
    // Compares exactly, without a tolerance: a sum of 0.1 and 0.2 does not equal 0.3.
    constexpr bool operator==(const Vec2&) const = default;

    // hypot avoids overflow in the squares on the way, which length_squared() does not.
    double length() const { return std::hypot(x, y); }
    constexpr double length_squared() const { return x * x + y * y; }
    double distance_to(Vec2 o) const { return (o - *this).length(); }
    constexpr double dot(Vec2 o) const { return x * o.x + y * o.y; }
    Vec2 normalized() const {
        double l = length();
        // A zero vector stays zero instead of becoming NaN through 0 / 0.
        return l > 0 ? Vec2{x / l, y / l} : Vec2{};
    }
    // t is not clamped: from (0, 0) to (10, 0), 0.5 gives (5, 0) and 1.5 gives (15, 0).
    Vec2 lerp(Vec2 to, double t) const { return *this + (to - *this) * t; }
};

struct Vec2i {
    int x = 0, y = 0;
    constexpr bool operator==(const Vec2i&) const = default;
    constexpr Vec2i operator+(Vec2i o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2i operator-(Vec2i o) const { return {x - o.x, y - o.y}; }
};

struct Rect2 {
    Vec2 position, size;

    constexpr Rect2() = default;
    constexpr Rect2(Vec2 p, Vec2 s) : position(p), size(s) {}
    constexpr Rect2(double x, double y, double w, double h) : position(x, y), size(w, h) {}

    constexpr double left() const { return position.x; }
    constexpr double top() const { return position.y; }
    constexpr double right() const { return position.x + size.x; }
    constexpr double bottom() const { return position.y + size.y; }
    constexpr Vec2 end() const { return position + size; }
    constexpr Vec2 center() const { return position + size * 0.5; }
    constexpr bool empty() const { return size.x <= 0 || size.y <= 0; }
    // Without the empty() check, two negative sides such as -2 and -3 would give an area of 6.
    constexpr double area() const { return empty() ? 0 : size.x * size.y; }
    // The left and top edges belong to the rect, the right and bottom ones do not, so two rects
    // side by side never both claim a point on their shared edge.
    constexpr bool has_point(Vec2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < right() && p.y < bottom();
    }
    // The comparisons are strict: rects that only touch along an edge do not intersect.
    constexpr bool intersects(const Rect2& o) const {
        return !empty() && !o.empty() && o.left() < right() && left() < o.right() && o.top() < bottom() &&
               top() < o.bottom();
    }
    Rect2 intersection(const Rect2& o) const {
        double l = std::max(left(), o.left()), t = std::max(top(), o.top());
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        // Without an overlap the answer is the zero rect at the origin, not a flat one at the
        // shared edge. (0, 0, 10, 10) with (5, 5, 10, 10) gives (5, 5, 5, 5).
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
    // The smallest rect holding both; an empty rect adds nothing.
    Rect2 merge(const Rect2& o) const {
        if (empty()) return o;
        if (o.empty()) return *this;
        double l = std::min(left(), o.left()), t = std::min(top(), o.top());
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    // Moves each edge by the amount, so a side gains twice that. A negative amount shrinks, and
    // can go past zero: a 10 by 10 rect grown by -6 has sides of -2 and is empty.
    Rect2 grow(double by) const { return {position.x - by, position.y - by, size.x + 2 * by, size.y + 2 * by}; }
    // Every member a finite number (no infinity, no NaN).
    bool is_finite() const {
        return std::isfinite(position.x) && std::isfinite(position.y) && std::isfinite(size.x) && std::isfinite(size.y);
    }
    // Whether all of `o` lies inside, edges included.
    constexpr bool encloses(const Rect2& o) const {
        return o.left() >= left() && o.top() >= top() && o.right() <= right() && o.bottom() <= bottom();
    }
    constexpr bool operator==(const Rect2&) const = default;
};

struct Color {
    double r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(double r_, double g_, double b_, double a_ = 1.0) : r(r_), g(g_), b(b_), a(a_) {}
    // 0xRRGGBB or 0xRRGGBBAA written as hex digits: Color::hex(0x3A7BD5)
    static constexpr Color hex(unsigned rgb, double alpha = 1.0) {
        return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
    }

    constexpr Color with_alpha(double alpha) const { return {r, g, b, alpha}; }
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color lerp(const Color& to, double t) const {
        return {r + (to.r - r) * t, g + (to.g - g) * t, b + (to.b - b) * t, a + (to.a - a) * t};
    }
    // Relative luminance of the sRGB colour (WCAG), ignoring alpha.
    double luminance() const;
    // The target carries this colour's own alpha, so only r, g and b move towards white.
    Color lightened(double amount) const { return lerp(Color(1, 1, 1, a), amount); }
    Color darkened(double amount) const { return lerp(Color(0, 0, 0, a), amount); }
    constexpr bool operator==(const Color&) const = default;
};

// [x, y] arrays; anything else (or non-finite members) reads as the fallback.
Vec2 read_vec2(const Value& v, Vec2 fallback = {});
// [r, g, b] or [r, g, b, a] of reals clamped to 0..1; anything else reads as the fallback.
Color read_color(const Value& v, Color fallback = {});
Value vec2_to_value(Vec2 v);
Value color_to_value(const Color& c);
