#pragma once
// A rectangle of full width and height, centred on its collision shape's origin.
#include "platform/core/geometry.h"
#include "platform/physics/shape_2d.h"

class RectangleShape2D : public Shape2D {
public:
    explicit RectangleShape2D(Vec2 size = {20, 20}) : _size(size) {}
    Kind kind() const override { return Kind::Rectangle; }

    Vec2 size() const { return _size; }
    void set_size(Vec2 size) {
        if (size == _size) return;
        _size = size;
        changed.emit();
    }

private:
    Vec2 _size;
};
