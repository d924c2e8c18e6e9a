#pragma once
// A 2D affine transform: two basis columns and an origin, in screen coordinates (y grows
// downward, so a positive rotation turns clockwise on screen).
#include <cmath>

#include "platform/core/geometry.h"

struct Transform2D {
    Vec2 x{1, 0};
    Vec2 y{0, 1};
    Vec2 origin;

    constexpr Transform2D() = default;
    constexpr Transform2D(Vec2 x_axis, Vec2 y_axis, Vec2 origin_) : x(x_axis), y(y_axis), origin(origin_) {}
    // Scale first, then rotation, then translation.
    static Transform2D make(Vec2 position, double rotation, Vec2 scale = {1, 1}) {
        double c = std::cos(rotation), s = std::sin(rotation);
        return {Vec2{c, s} * scale.x, Vec2{-s, c} * scale.y, position};
    }

    constexpr Vec2 basis_xform(Vec2 v) const { return x * v.x + y * v.y; }
    constexpr Vec2 xform(Vec2 p) const { return basis_xform(p) + origin; }
    constexpr Transform2D operator*(const Transform2D& o) const {
        return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
    }
    constexpr double determinant() const { return x.x * y.y - x.y * y.x; }
    // Whether the basis can be undone; a transform scaled to nothing cannot.
    bool is_invertible() const { return std::abs(determinant()) > 1e-12; }
    // The inverse of an invertible transform; the identity for one that is not.
    Transform2D inverse() const {
        double det = determinant();
        if (!(std::abs(det) > 1e-12)) return {};
        Vec2 ix{y.y / det, -x.y / det};
        Vec2 iy{-y.x / det, x.x / det};
        Transform2D inv{ix, iy, {}};
        inv.origin = -inv.basis_xform(origin);
        return inv;
    }

    double rotation() const { return std::atan2(x.y, x.x); }
    Vec2 scale() const {
        double sy = y.length();
        return {x.length(), determinant() < 0 ? -sy : sy};
    }
    constexpr bool operator==(const Transform2D&) const = default;
};
