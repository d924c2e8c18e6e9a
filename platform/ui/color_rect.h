#pragma once
// A rectangle of one colour (a dimmer, a backdrop).
#include "platform/ui/control.h"

class ColorRect : public Control {
public:
    explicit ColorRect(std::string name = "ColorRect", Color color = Color(1, 1, 1, 1));
    const char* kind() const override { return "ColorRect"; }

    void set_color(const Color& color);
    const Color& color() const { return _color; }

    void _draw(Canvas& canvas) override;
    void describe(Value& out) const override;

private:
    Color _color;
};
