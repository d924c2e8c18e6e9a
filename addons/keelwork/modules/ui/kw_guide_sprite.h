#pragma once
// One drawn piece of the guided overlay: the touch point, the ripple of a press, the dashed trail
// of a drag with its arrowhead and the ring where it ends, or the halo that rounds the spotlight's
// corners and rings it.
// Drawn once per shape and size; the overlay moves, scales and fades it, which costs no drawing.
#include "platform/ui/control.h"

class KWGuideSprite : public Control {
public:
    enum class Shape { Touch, Ripple, Trail, Halo, Goal };
    static constexpr double TOUCH_RADIUS = 46;
    static constexpr double RIPPLE_RADIUS = 84;
    static constexpr double HALO_RADIUS = 26;

    KWGuideSprite(std::string name, Shape shape);
    const char* kind() const override { return "KWGuideSprite"; }
    Shape shape() const { return _shape; }

    // Touch and ripple: stands centred on `centre`.
    void place_at(Vec2 centre);
    // Trail: runs from `from` to `to` (in the parent's coordinates).
    void set_trail(Vec2 from, Vec2 to);
    // Halo: covers the spotlight; its corners outside the rounded ring take `dim`.
    void set_halo(const Rect2& spotlight, const Color& dim);
    // Goal: a dashed ring around where a drag ends.
    void set_goal(const Rect2& area);

    void _draw(Canvas& canvas) override;

private:
    Shape _shape;
    Vec2 _from, _to;  // the trail's ends in local coordinates
    Color _dim;
};
