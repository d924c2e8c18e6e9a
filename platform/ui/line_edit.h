#pragma once
// A one-line text field: typed text through the window's text input while focused, a placeholder
// (literal or key) while empty, a length limit in code points, caret keys, and the signals
// text_changed and text_submitted (Return).
#include <optional>

#include "platform/render/text_style.h"
#include "platform/ui/control.h"
#include "platform/ui/ui_text.h"

class LineEdit : public Control {
public:
    explicit LineEdit(std::string name = "LineEdit");
    ~LineEdit() override;
    const char* kind() const override { return "LineEdit"; }
    Name default_theme_role() const override { return Name("LineEdit"); }

    // Text that is not valid UTF-8 is refused; a line break ends it; the length limit holds.
    void set_text(std::string text);
    const std::string& text() const { return _text; }
    void clear() { set_text({}); }
    void set_placeholder(std::string text, TextKind kind = TextKind::Literal);
    const std::string& placeholder_shown() const { return _placeholder.shown(); }
    // 0 for no limit.
    void set_max_length(int code_points);
    int max_length() const { return _max_length; }
    int length() const;  // code points
    void set_editable(bool editable);
    bool is_editable() const { return _editable; }
    // The caret as a byte index at a character boundary.
    void set_caret(int byte_index);
    int caret() const { return _caret; }

    // Inserts at the caret (what typing does).
    void insert_text(std::string_view text);

    void set_font_size_override(std::optional<double> size);
    TextStyle text_style() const;

    Signal<const std::string&> text_changed;
    Signal<const std::string&> text_submitted;

    std::string shown_text() const override { return _text.empty() ? _placeholder.shown() : _text; }
    bool has_shown_text() const override { return true; }
    bool is_enabled() const override { return _editable; }
    bool wants_text_input() const override { return _editable; }
    Vec2 get_minimum_size() const override;
    Rect2 draw_rect() const override;
    void _draw(Canvas& canvas) override;
    void describe(Value& out) const override;

protected:
    bool _gui_input(const InputEvent& event) override;

private:
    void changed_text();
    const StyleBox& current_style() const;
    void on_focus();

    std::string _text;
    UiText _placeholder;
    int _max_length = 0;
    int _caret = 0;
    bool _editable = true;
    double _scroll_x = 0;
    std::optional<double> _font_size;
};
