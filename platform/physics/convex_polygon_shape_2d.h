#pragma once
// A convex polygon in its collision shape's frame. The physics world uses the convex hull of the
// points (any number of them); a polygon with no area takes no part in collisions.
#include <vector>

#include "platform/core/geometry.h"
#include "platform/physics/shape_2d.h"

class ConvexPolygonShape2D : public Shape2D {
public:
    ConvexPolygonShape2D() = default;
    explicit ConvexPolygonShape2D(std::vector<Vec2> points) : _points(std::move(points)) {}
    Kind kind() const override { return Kind::ConvexPolygon; }

    const std::vector<Vec2>& points() const { return _points; }
    void set_points(std::vector<Vec2> points) {
        _points = std::move(points);
        changed.emit();
    }

private:
    std::vector<Vec2> _points;
};
