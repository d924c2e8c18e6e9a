#pragma once
// A collision shape's geometry, shareable between collision shapes. Changing it announces
// `changed`, and every collision shape using it rebuilds.
#include "platform/core/signal.h"

class Shape2D {
public:
    enum class Kind { Rectangle, Circle, ConvexPolygon };

    virtual ~Shape2D() = default;
    Shape2D(const Shape2D&) = delete;
    Shape2D& operator=(const Shape2D&) = delete;

    virtual Kind kind() const = 0;

    Signal<> changed;

protected:
    Shape2D() = default;
};
