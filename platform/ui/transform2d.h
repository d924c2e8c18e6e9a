#pragma once
// A 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
#include <cmath>

#include "platform/core/geometry.h"

struct Transform2D {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform2D translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Transform2D scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Transform2D rotation(double radians) {
        double cs = std::cos(radians), sn = std::sin(radians);
        return {cs, sn, -sn, cs, 0, 0};
    }

    // This after `o`: (this * o)(p) = this(o(p)).
    Transform2D operator*(const Transform2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 xform(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 basis_xform(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    double determinant() const { return a * d - b * c; }
    // The identity when the transform cannot be inverted (a zero scale).
    Transform2D inverse() const {
        double det = determinant();
        if (std::abs(det) < 1e-12) return {};
        double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    Vec2 origin() const { return {tx, ty}; }
    Vec2 scale() const { return {std::hypot(a, b), std::copysign(std::hypot(c, d), determinant())}; }
    double rotation_angle() const { return std::atan2(b, a); }
    // The bounding box of a rect under this transform.
    Rect2 xform_rect(const Rect2& r) const {
        Vec2 p[4] = {xform(r.position), xform({r.right(), r.top()}), xform(r.end()), xform({r.left(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (const Vec2& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
    bool is_axis_aligned() const { return std::abs(b) < 1e-12 && std::abs(c) < 1e-12; }
    bool operator==(const Transform2D&) const = default;
};
