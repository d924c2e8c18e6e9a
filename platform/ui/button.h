#pragma once
// A pressable control: text (literal or key), an optional icon drawn at most a given width, a style
// box per state (normal, hover, pressed, disabled) from the theme or its own, and the signals
// button_down, button_up and pressed (on a release over the button). In toggle mode a press
// flips it and announces `toggled`.
#include <memory>
#include <optional>

#include "platform/core/picture.h"
#include "platform/render/text_style.h"
#include "platform/ui/control.h"
#include "platform/ui/ui_text.h"

class TextLayout;

enum class ButtonState { Normal, Hover, Pressed, Disabled };

class Button : public Control {
public:
    explicit Button(std::string name = "Button", std::string text = {}, TextKind kind = TextKind::Literal);
    ~Button() override;
    const char* kind() const override { return "Button"; }
    Name default_theme_role() const override { return Name("Button"); }

    void set_text(std::string text, TextKind kind = TextKind::Literal);
    void set_text_key(std::string key) { set_text(std::move(key), TextKind::Key); }
    const std::string& text() const { return _text.source(); }
    bool text_is_key() const { return _text.is_key(); }
    std::string shown_text() const override { return _text.shown(); }
    bool has_shown_text() const override { return true; }

    void set_icon(Picture icon);
    const Picture& icon() const { return _icon; }
    // The icon is drawn at most this wide (0: its own width), keeping its aspect.
    void set_icon_max_width(double width);
    double icon_max_width() const { return _icon_max_width; }

    void set_disabled(bool disabled);
    bool is_disabled() const { return _disabled; }
    bool is_enabled() const override { return !_disabled; }
    // Down while the pointer that pressed it is held over it.
    bool is_down() const { return _down && _over; }

    void set_toggle_mode(bool toggle);
    bool toggle_mode() const { return _toggle; }
    // The toggle state; announces `toggled` when it changes.
    void set_button_pressed(bool pressed);
    bool is_button_pressed() const { return _on; }

    void set_alignment(TextAlign align);
    // With an ellipsis, a text too long for the button is shortened to fit, and the button asks
    // for no width for its text; by default the button is as wide as its text.
    void set_text_overrun(TextEllipsis overrun);
    TextEllipsis text_overrun() const { return _overrun; }
    // Whether the text shows shortened now.
    bool is_text_shortened() const;
    void set_font_override(std::optional<ThemeFont> font);
    void set_font_size_override(std::optional<double> size);
    void set_font_color_override(std::optional<Color> color);
    // A style of its own for a state (overrides the theme's).
    void set_style_override(ButtonState state, std::optional<StyleBox> style);

    ButtonState draw_state() const;
    const StyleBox& style_for(ButtonState state) const;
    TextStyle text_style() const;
    Color font_color() const;
    // Where the icon is drawn, in local units (empty without an icon).
    Rect2 icon_rect() const;

    // Presses it as a click would (harness and keyboard): down, up, pressed.
    void activate();

    Signal<> pressed;
    Signal<> button_down;
    Signal<> button_up;
    Signal<bool> toggled;

    Vec2 get_minimum_size() const override;
    Rect2 draw_rect() const override;
    void _draw(Canvas& canvas) override;
    void describe(Value& out) const override;

protected:
    bool _gui_input(const InputEvent& event) override;
    void _pointer_cancelled() override;
    void _visibility_changed() override;
    void _hover_changed() override { state_changed(); }
    // Draws what sits inside the style's content rect (a check's switch draws more).
    virtual void draw_content(Canvas& canvas, const Rect2& content);
    virtual Vec2 extra_content_size() const { return {}; }
    // The look of a state when neither the button nor the theme gives one.
    virtual const StyleBox& default_style(ButtonState state) const;
    // A toggled-on button shows its pressed style, unless it draws its state itself.
    virtual bool toggle_uses_pressed_style() const { return true; }
    void state_changed();

private:
    void click();
    Vec2 icon_size() const;
    // The text as it is drawn: natural, or shortened to the room beside the icon.
    std::shared_ptr<const TextLayout> text_layout() const;

    UiText _text;
    Picture _icon;
    double _icon_max_width = 0;
    bool _disabled = false;
    bool _down = false;
    bool _over = false;
    bool _toggle = false;
    bool _on = false;
    TextAlign _align = TextAlign::Center;
    TextEllipsis _overrun = TextEllipsis::None;
    std::optional<ThemeFont> _font;
    std::optional<double> _font_size;
    std::optional<Color> _color;
    std::optional<StyleBox> _styles[4];
};
