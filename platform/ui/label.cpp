/*
 * Measures and draws one text through a TextLayout that is cached and rebuilt on demand. Setters
 * that affect the layout go through changed(), which drops the cache, updates the least size and
 * queues a redraw; those that affect only painting just queue the redraw. Least sizes are computed
 * from fresh layouts rather than the cached one, because they may need another width.
 */
#include "platform/ui/label.h"

#include <cmath>

#include "platform/render/canvas.h"
#include "platform/render/text_layout.h"

Label::Label(std::string name, std::string text, TextKind kind) : Control(std::move(name)) {
    set_draws(true);
    // Pointer events fall through the text to whatever lies below it.
    set_mouse_filter(MouseFilter::Ignore);
    _text.set(std::move(text), kind);
    _text.retranslated.connect(sigc::mem_fun(*this, &Label::changed));
}

Label::~Label() = default;

void Label::changed() {
    // current_layout() only notices a changed width, so a new text or style must drop the cache
    // explicitly.
    _layout.reset();
    update_minimum_size();
    queue_redraw();
}

void Label::set_text(std::string text, TextKind kind) {
    if (_text.set(std::move(text), kind)) changed();
}

void Label::set_horizontal_alignment(TextAlign align) {
    if (_align == align) return;
    _align = align;
    changed();
}

void Label::set_vertical_alignment(VerticalAlign align) {
    if (_valign == align) return;
    _valign = align;
    // Applied in _draw as an offset, so the layout and least size stay valid.
    queue_redraw();
}

void Label::set_autowrap(TextWrap wrap) {
    if (_wrap == wrap) return;
    _wrap = wrap;
    changed();
}

void Label::set_ellipsis(TextEllipsis ellipsis) {
    if (_ellipsis == ellipsis) return;
    _ellipsis = ellipsis;
    changed();
}

void Label::set_max_lines(int lines) {
    lines = std::max(0, lines);
    if (_max_lines == lines) return;
    _max_lines = lines;
    changed();
}

void Label::set_font_override(std::optional<ThemeFont> font) {
    _font = std::move(font);
    changed();
}

void Label::set_font_size_override(std::optional<double> size) {
    // Refuses zero, negative and NaN sizes, keeping the former override; an empty optional passes
    // and returns to the theme's size.
    if (size && !(*size > 0)) return;
    _font_size = size;
    changed();
}

void Label::set_font_color_override(std::optional<Color> color) {
    // The colour is handed over at draw time and is not part of text_style(), so the layout is
    // kept.
    _color = color;
    queue_redraw();
}

Color Label::font_color() const { return _color.value_or(theme_color("font_color", Color(0.93, 0.95, 0.97, 1))); }

TextStyle Label::text_style() const {
    TextStyle s;
    // A font override replaces family, weight and italic together; the size is overridden
    // separately.
    ThemeFont f = _font.value_or(theme_font());
    s.family = f.family;
    s.weight = f.weight;
    s.italic = f.italic;
    s.size = _font_size.value_or(theme_font_size());
    s.align = _align;
    s.wrap = _wrap;
    s.ellipsis = _ellipsis;
    s.max_lines = _max_lines;
    return s;
}

double Label::layout_width() const {
    // Only a label that wraps or shortens is set to its width; others keep their natural lines.
    return (_wrap != TextWrap::None || _ellipsis != TextEllipsis::None) ? size().x : -1.0;
}

double Label::height_for_width(double width) const {
    return TextLayout::make(_text.shown(), text_style(), width)->size().y;
}

std::shared_ptr<const TextLayout> Label::current_layout() const {
    double w = layout_width();
    if (!_layout || _layout->width() != w) _layout = TextLayout::make(_text.shown(), text_style(), w);
    return _layout;
}

int Label::line_count() const { return current_layout()->line_count(); }
bool Label::is_ellipsized() const { return current_layout()->is_ellipsized(); }

Vec2 Label::get_minimum_size() const {
    TextStyle s = text_style();
    if (_wrap != TextWrap::None) {
        // Any width will do; the height is what the text needs at the width it has.
        double w = size().x > 0 ? size().x : TextLayout::make(_text.shown(), s, -1)->size().x;
        return {0, std::ceil(TextLayout::make(_text.shown(), s, w)->size().y)};
    }
    Vec2 natural = TextLayout::make(_text.shown(), s, -1)->size();
    // Shortened text can give up width, so it asks for none and keeps only its unwrapped height.
    if (_ellipsis != TextEllipsis::None) return {0, std::ceil(natural.y)};
    return {std::ceil(natural.x), std::ceil(natural.y)};
}

void Label::_resized() {
    _layout.reset();
    // Without wrapping the least size doesn't depend on the width, so the parent needn't be told.
    if (_wrap != TextWrap::None) update_minimum_size();
}

// The cached layout was built with the former theme's font and size.
void Label::_theme_changed() { _layout.reset(); }

void Label::_draw(Canvas& canvas) {
    if (_text.empty()) return;
    auto layout = current_layout();
    Vec2 sz = layout->size();
    double x = 0;
    // A natural-width layout doesn't know the label's width, so it is aligned here: text 80 wide
    // in a label of 200 starts at 60 when centred and at 120 when right-aligned. Otherwise the
    // layout was given both the width and the alignment.
    if (layout_width() < 0) {
        if (_align == TextAlign::Center) x = (size().x - sz.x) / 2;
        else if (_align == TextAlign::Right) x = size().x - sz.x;
    }
    double y = 0;
    // The offset turns negative when the text is taller than the label, so centred text then
    // overflows equally above and below.
    if (_valign == VerticalAlign::Center) y = (size().y - sz.y) / 2;
    else if (_valign == VerticalAlign::Bottom) y = size().y - sz.y;
    canvas.draw_text(*layout, {x, y}, font_color());
}
