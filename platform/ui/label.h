#pragma once
// One text: a literal or a translation key, with wrapping, ellipsis, alignment and overrides of
// the theme's font, size and colour. A wrapping label's least height follows its width.
#include <memory>
#include <optional>

#include "platform/render/text_style.h"
#include "platform/ui/control.h"
#include "platform/ui/ui_text.h"

class TextLayout;

enum class VerticalAlign { Top, Center, Bottom };

class Label : public Control {
public:
    explicit Label(std::string name = "Label", std::string text = {}, TextKind kind = TextKind::Literal);
    ~Label() override;
    const char* kind() const override { return "Label"; }
    Name default_theme_role() const override { return Name("Label"); }

    void set_text(std::string text, TextKind kind = TextKind::Literal);
    // Shorthand for set_text(key, TextKind::Key).
    void set_text_key(std::string key) { set_text(std::move(key), TextKind::Key); }
    const std::string& text() const { return _text.source(); }
    bool text_is_key() const { return _text.is_key(); }
    std::string shown_text() const override { return _text.shown(); }
    bool has_shown_text() const override { return true; }

    void set_horizontal_alignment(TextAlign align);
    TextAlign horizontal_alignment() const { return _align; }
    void set_vertical_alignment(VerticalAlign align);
    // Word wrapping to the label's width (TextWrap::None keeps one line per paragraph).
    void set_autowrap(TextWrap wrap);
    TextWrap autowrap() const { return _wrap; }
    // Shortens text that does not fit the width (or the last of max_lines) with an ellipsis.
    void set_ellipsis(TextEllipsis ellipsis);
    TextEllipsis ellipsis() const { return _ellipsis; }
    void set_max_lines(int lines);

    void set_font_override(std::optional<ThemeFont> font);
    void set_font_size_override(std::optional<double> size);
    void set_font_color_override(std::optional<Color> color);
    Color font_color() const;

    // The style the text is set in now (theme and overrides).
    TextStyle text_style() const;
    // The height the text needs at a width.
    double height_for_width(double width) const;
    // The text as laid out in the current rect.
    std::shared_ptr<const TextLayout> current_layout() const;
    int line_count() const;
    bool is_ellipsized() const;

    Vec2 get_minimum_size() const override;
    void _draw(Canvas& canvas) override;

protected:
    void _resized() override;
    void _theme_changed() override;

private:
    void changed();
    double layout_width() const;

    UiText _text;
    TextAlign _align = TextAlign::Left;
    VerticalAlign _valign = VerticalAlign::Top;
    TextWrap _wrap = TextWrap::None;
    TextEllipsis _ellipsis = TextEllipsis::None;
    int _max_lines = 0;
    std::optional<ThemeFont> _font;
    std::optional<double> _font_size;
    std::optional<Color> _color;
    mutable std::shared_ptr<const TextLayout> _layout;
};
