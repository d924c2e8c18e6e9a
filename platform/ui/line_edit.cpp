/*
 * Keeps one line of valid UTF-8 and a caret held as a byte index on a character boundary, and
 * edits, scrolls and draws them. Edits from code, typing and keys update _text and _caret first
 * and then end in changed_text(), so handlers of text_changed see a finished state. Moving the
 * caret alone only asks for a redraw. _draw() adjusts _scroll_x to the caret, and a pointer press
 * reads the same value, so a press is matched against the text as it was last drawn.
 */
#include "platform/ui/line_edit.h"

#include <cmath>

#include "platform/core/value.h"
#include "platform/render/canvas.h"
#include "platform/render/text_layout.h"

namespace {
// In UTF-8 every byte after the first of a character has the form 10xxxxxx. For "é" (C3 A9), A9 &
// C0 is 80, a continuation, while C3 & C0 is C0, a lead byte.
bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Steps back one byte, then on to the lead byte. In "aé" (3 bytes) index 3 goes to 2, a
// continuation byte, and stops at 1. `i` must not exceed the size, since s[i - 1] is read.
int prev_boundary(const std::string& s, int i) {
    if (i <= 0) return 0;
    --i;
    while (i > 0 && is_continuation(static_cast<unsigned char>(s[static_cast<size_t>(i)]))) --i;
    return i;
}

// The mirror of prev_boundary: in "aé" index 1 goes to 2 and on to 3, the size. The bound is
// tested before the byte is read, so the end of the string stops the loop.
int next_boundary(const std::string& s, int i) {
    int n = static_cast<int>(s.size());
    if (i >= n) return n;
    ++i;
    while (i < n && is_continuation(static_cast<unsigned char>(s[static_cast<size_t>(i)]))) ++i;
    return i;
}

// Drops control characters (a pasted line break among them) and everything after a line break.
std::string clean_line(std::string_view in) {
    std::string out;
    for (char ch : in) {
        // With a signed char, bytes from 0x80 up would be negative and fall under the 0x20 test,
        // which would strip every non-ASCII character.
        unsigned char c = static_cast<unsigned char>(ch);
        if (c == '\n' || c == '\r') break;
        // Only single-byte ASCII codes are skipped, so a multi-byte character is never split:
        // "a\tb" becomes "ab".
        if (c < 0x20 || c == 0x7F) continue;
        out.push_back(ch);
    }
    return out;
}

const StyleBox& default_style(bool focused) {
    static const StyleBox normal = [] {
        StyleBox s = StyleBox::flat(Color(0.08, 0.10, 0.14, 1), 16, 20);
        s.border_width = 3;
        s.border_color = Color(0.35, 0.40, 0.48, 1);
        return s;
    }();
    // Copied from `normal`, which is built first, so the two boxes differ in border colour only
    // and focus does not shift the content.
    static const StyleBox focus = [] {
        StyleBox s = normal;
        s.border_color = Color(0.40, 0.72, 0.95, 1);
        return s;
    }();
    return focused ? focus : normal;
}
}  // namespace

LineEdit::LineEdit(std::string name) : Control(std::move(name)) {
    set_draws(true);
    set_focus_mode(FocusMode::Click);
    // libsigc++ cannot see the `this` captured in a lambda, so track_object ties the connection to
    // this control's lifetime.
    _placeholder.retranslated.connect(sigc::track_object([this] { queue_redraw(); }, *this));
    focus_entered.connect(sigc::mem_fun(*this, &LineEdit::on_focus));
    focus_exited.connect(sigc::mem_fun(*this, &LineEdit::on_focus));
}

LineEdit::~LineEdit() = default;

// Serves both gaining and losing focus. The two styles may have different shadows, so the painted
// area can change while the size does not.
void LineEdit::on_focus() {
    queue_redraw();
    mark_geometry_changed();
}

int LineEdit::length() const { return count_code_points(_text); }

// Cleaning comes before the limit, so dropped characters use up no room: with a limit of 3,
// "a\tbcd" gives "abc". The caret lands at the end. Unlike insert_text(), this also works on a
// field that is not editable.
void LineEdit::set_text(std::string text) {
    if (!is_valid_utf8(text)) return;
    std::string clean = clean_line(text);
    if (_max_length > 0) clean = std::string(first_code_points(clean, _max_length));
    // Equal text keeps the caret where it is and emits nothing, so a text_changed handler that
    // sets the same text again does not recurse.
    if (clean == _text) return;
    _text = std::move(clean);
    _caret = static_cast<int>(_text.size());
    changed_text();
}

// Call it last, once _text and _caret agree: a handler may call back into the field and change
// both.
void LineEdit::changed_text() {
    queue_redraw();
    text_changed.emit(_text);
}

void LineEdit::set_placeholder(std::string text, TextKind kind) {
    if (_placeholder.set(std::move(text), kind)) queue_redraw();
}

void LineEdit::set_max_length(int code_points) {
    _max_length = std::max(0, code_points);
    if (_max_length > 0 && length() > _max_length) {
        _text = std::string(first_code_points(_text, _max_length));
        // The cut falls between characters, so the new end is a valid caret position. "héllo" (6
        // bytes) cut to 2 characters is "hé" (3 bytes), and a caret at 6 moves to 3.
        _caret = std::min(_caret, static_cast<int>(_text.size()));
        changed_text();
    }
}

void LineEdit::set_editable(bool editable) {
    if (_editable == editable) return;
    _editable = editable;
    // The flag is already stored here, so whatever runs on the loss of focus sees the field as
    // read-only.
    if (!editable) release_focus();
    queue_redraw();
}

// An index inside a character moves back to its lead byte: 1 in "é" becomes 0. The end of the text
// is allowed and is not read as a byte.
void LineEdit::set_caret(int byte_index) {
    byte_index = std::clamp(byte_index, 0, static_cast<int>(_text.size()));
    while (byte_index > 0 && byte_index < static_cast<int>(_text.size()) &&
           is_continuation(static_cast<unsigned char>(_text[static_cast<size_t>(byte_index)])))
        --byte_index;
    if (byte_index == _caret) return;
    _caret = byte_index;
    queue_redraw();
}

void LineEdit::insert_text(std::string_view typed) {
    if (!_editable || !is_valid_utf8(typed)) return;
    std::string add = clean_line(typed);
    // Text that is too long is cut rather than refused: with a limit of 5 and 3 characters
    // present, "abcd" adds "ab".
    if (_max_length > 0) {
        int room = _max_length - length();
        if (room <= 0) return;
        add = std::string(first_code_points(add, room));
    }
    if (add.empty()) return;
    _text.insert(static_cast<size_t>(_caret), add);
    // Advances by bytes, not characters, which leaves the caret just after the inserted text.
    _caret += static_cast<int>(add.size());
    changed_text();
}

void LineEdit::set_font_size_override(std::optional<double> size) {
    // Written as a negation so that NaN is refused too. An empty optional passes and brings back
    // the theme's size.
    if (size && !(*size > 0)) return;
    _font_size = size;
    update_minimum_size();
    queue_redraw();
}

// Measuring, pointer hits and drawing all take their style from here; if they differed, a press
// would pick the wrong character.
TextStyle LineEdit::text_style() const {
    TextStyle s;
    ThemeFont f = theme_font();
    s.family = f.family;
    s.weight = f.weight;
    s.italic = f.italic;
    s.size = _font_size.value_or(theme_font_size());
    s.wrap = TextWrap::None;
    return s;
}

const StyleBox& LineEdit::current_style() const {
    bool focused = has_focus();
    if (const StyleBox* s = theme_style(focused ? "focus" : "normal")) return *s;
    return default_style(focused);
}

// Measures a fixed sample with an ascender and a descender, so the height does not jump as the
// text changes. The width is four font sizes plus margins: at size 30 with the built-in style, 120
// + 40 = 160.
Vec2 LineEdit::get_minimum_size() const {
    double line = TextLayout::make("Ag", text_style(), -1)->size().y;
    Vec2 m = current_style().minimum_size();
    return {std::ceil(m.x + text_style().size * 4), std::ceil(m.y + line)};
}

Rect2 LineEdit::draw_rect() const { return current_style().paint_rect({{}, size()}); }

bool LineEdit::_gui_input(const InputEvent& e) {
    switch (e.type) {
    case InputType::PointerPress: {
        if (!_editable) return true;
        Rect2 content = current_style().content_rect({{}, size()});
        auto layout = TextLayout::make(_text, text_style(), -1);
        // Undoes the offset _draw() applies: with content starting at 20 and a scroll of 50, a
        // press at x = 100 is 130 in the text.
        set_caret(layout->index_at({e.position.x - content.position.x + _scroll_x, 0}));
        return true;
    }
    case InputType::PointerMove:
    case InputType::PointerRelease: return true;
    case InputType::Text: insert_text(e.text); return true;
    case InputType::Key: {
        if (!e.pressed || !_editable) return false;
        switch (e.key) {
        case Key::Backspace:
            if (_caret > 0) {
                int from = prev_boundary(_text, _caret);
                // Removes the whole character before the caret: in "aé" with the caret at 3,
                // `from` is 1 and two bytes go.
                _text.erase(static_cast<size_t>(from), static_cast<size_t>(_caret - from));
                _caret = from;
                changed_text();
            }
            return true;
        case Key::Delete:
            if (_caret < static_cast<int>(_text.size())) {
                int to = next_boundary(_text, _caret);
                // The caret stays put, since the text after it closes up to it.
                _text.erase(static_cast<size_t>(_caret), static_cast<size_t>(to - _caret));
                changed_text();
            }
            return true;
        case Key::Left: set_caret(prev_boundary(_text, _caret)); return true;
        case Key::Right: set_caret(next_boundary(_text, _caret)); return true;
        case Key::Home: set_caret(0); return true;
        case Key::End: set_caret(static_cast<int>(_text.size())); return true;
        case Key::Return: text_submitted.emit(_text); return true;
        default: return false;
        }
    }
    default: return false;
    }
}

void LineEdit::_draw(Canvas& canvas) {
    const StyleBox& style = current_style();
    Rect2 r{{}, size()};
    style.draw(canvas, r);
    Rect2 content = style.content_rect(r);
    // The box is painted before the clip is set, so its border is not cut. `saved` puts the canvas
    // state back at the end of the scope.
    Canvas::Saved saved(canvas);
    canvas.clip_rect(content);
    TextStyle ts = text_style();
    bool placeholder = _text.empty();
    auto layout = TextLayout::make(placeholder ? _placeholder.shown() : _text, ts, -1);
    double y = content.position.y + (content.size.y - layout->size().y) / 2;
    // Keep the caret in view: the text slides left once it runs past the field.
    double caret_x = placeholder ? 0 : layout->caret_rect(_caret).position.x;
    // The caret is 3 wide, so 4 units are kept for it at the right edge. With a content width of
    // 200 and the caret at 250, the scroll becomes 54 and the caret covers 196 to 199.
    if (caret_x - _scroll_x > content.size.x - 4) _scroll_x = caret_x - content.size.x + 4;
    if (caret_x < _scroll_x) _scroll_x = caret_x;
    if (placeholder) _scroll_x = 0;
    Color color = placeholder ? theme_color("placeholder_color", Color(0.6, 0.64, 0.7, 0.8))
                              : theme_color("font_color", Color(0.95, 0.96, 0.98, 1));
    canvas.draw_text(*layout, {content.position.x - _scroll_x, std::round(y)}, color);
    if (has_focus() && _editable) {
        // A layout without height would hide the caret, so the font size gives one instead.
        double h = layout->size().y > 0 ? layout->size().y : ts.size * 1.2;
        canvas.fill_rect({content.position.x + caret_x - _scroll_x, std::round(y), 3, h},
                         theme_color("caret_color", Color(0.95, 0.96, 0.98, 1)));
    }
}

void LineEdit::describe(Value& out) const {
    out["value"] = _text;
    out["placeholder"] = _placeholder.shown();
    out["focused"] = has_focus();
}
