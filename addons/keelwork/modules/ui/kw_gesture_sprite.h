#pragma once
// One drawn piece of the guided overlay's gesture: the touch point, the ripple of a press, or the
// dashed trail of a drag with its arrowhead. Drawn once per shape; the overlay moves, scales and
// fades it, which costs no drawing.
#include "platform/ui/control.h"

class KWGestureSprite : public Control {
public:
    enum class Shape { Touch, Ripple, Trail };
    static constexpr double TOUCH_RADIUS = 34;
    static constexpr double RIPPLE_RADIUS = 70;

    KWGestureSprite(std::string name, Shape shape);
    const char* kind() const override { return "KWGestureSprite"; }
    Shape shape() const { return _shape; }

    // Touch and ripple: stands centred on `centre`.
    void place_at(Vec2 centre);
    // Trail: runs from `from` to `to` (in the parent's coordinates).
    void set_trail(Vec2 from, Vec2 to);

    void _draw(Canvas& canvas) override;

private:
    Shape _shape;
    Vec2 _from, _to;  // the trail's ends in local coordinates
};
