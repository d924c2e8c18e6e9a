#pragma once
// A toggle with its text on the left and a switch drawn at the right; `toggled` on every flip.
#include "platform/ui/button.h"

class CheckButton : public Button {
public:
    static constexpr double SWITCH_WIDTH = 104;
    static constexpr double SWITCH_HEIGHT = 56;

    explicit CheckButton(std::string name = "CheckButton", std::string text = {}, TextKind kind = TextKind::Literal);
    const char* kind() const override { return "CheckButton"; }
    Name default_theme_role() const override { return Name("CheckButton"); }

    void set_checked(bool checked) { set_button_pressed(checked); }
    bool is_checked() const { return is_button_pressed(); }
    // The switch's rect in local units.
    Rect2 switch_rect() const;

    void describe(Value& out) const override;

protected:
    void draw_content(Canvas& canvas, const Rect2& content) override;
    Vec2 extra_content_size() const override { return {SWITCH_WIDTH + 24, SWITCH_HEIGHT}; }
    bool toggle_uses_pressed_style() const override { return false; }
    const StyleBox& default_style(ButtonState state) const override;
};
