/*
 * Holds a radius and emits changed only when it really differs, since each signal makes the
 * CollisionShape2D nodes using it rebuild their fixtures.
 */
#pragma once
// A circle centred on its collision shape's origin.
#include "platform/physics/shape_2d.h"

class CircleShape2D : public Shape2D {
public:
    explicit CircleShape2D(double radius = 10) : _radius(radius) {}
    Kind kind() const override { return Kind::Circle; }

    double radius() const { return _radius; }
    void set_radius(double radius) {
        if (radius == _radius) return;
        _radius = radius;
        changed.emit();
    }

private:
    double _radius;
};
