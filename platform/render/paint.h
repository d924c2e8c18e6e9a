#pragma once
// What a shape is filled or stroked with: a solid colour or a gradient.
#include "platform/core/geometry.h"
#include "platform/render/gradient.h"

class Paint {
public:
    Paint() : _color(0, 0, 0, 0) {}
    Paint(const Color& color) : _color(color) {}         // NOLINT(google-explicit-constructor)
    Paint(Gradient gradient) : _gradient(std::move(gradient)) {}  // NOLINT(google-explicit-constructor)

    bool is_gradient() const { return !_gradient.is_null(); }
    const Color& color() const { return _color; }
    const Gradient& gradient() const { return _gradient; }
    // Nothing would show: a fully transparent solid colour.
    bool is_invisible() const { return !is_gradient() && _color.a <= 0; }

private:
    Color _color;
    Gradient _gradient;
};
