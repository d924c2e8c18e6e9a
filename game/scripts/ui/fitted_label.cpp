/*
 * Fits one line of text to a width by lowering its font size, both as a free function and as a
 * label that does so itself. The label refits on a new text, size or theme, and fit() skips a
 * width it has already handled. Whatever else changes the result must therefore set _fitted_width
 * to -1 before calling fit().
 */
#include "game/scripts/ui/fitted_label.h"

#include <algorithm>
#include <cmath>

#include "platform/render/text_layout.h"

namespace {
// How wide `text` runs on one line, uncut, at this size.
double natural_width(const std::string& text, TextStyle style, double size) {
    style.size = size;
    style.ellipsis = TextEllipsis::None;
    style.wrap = TextWrap::None;
    return TextLayout::make(text, style, -1)->size().x;
}
}  // namespace

double font_size_to_fit(const std::string& text, TextStyle style, double width, double min_size) {
    auto natural = [&](double size) { return natural_width(text, style, size); };
    const double own = style.size;
    const double wide = natural(own);
    // Text without width, such as an empty string, leaves here too, which keeps the division below
    // from dividing by zero.
    if (wide <= width || wide <= 0) return own;
    // Widths do not scale exactly with the size: step down until the text fits.
    double size = std::max(min_size, std::floor(own * width / wide));
    while (size > min_size && natural(size) > width) size -= 1;
    return size;
}

FittedLabel::FittedLabel(std::string name, double min_font_size)
    : Label(std::move(name)), _min_font_size(min_font_size) {
    set_autowrap(TextWrap::None);
    set_ellipsis(TextEllipsis::End);
}

void FittedLabel::set_fitted_text(std::string text) {
    if (text == this->text()) return;
    set_text(std::move(text));
    _fitted_width = -1;
    fit();
}

void FittedLabel::set_keeps_whole(bool whole) {
    if (_whole == whole) return;
    _whole = whole;
    set_ellipsis(whole ? TextEllipsis::None : TextEllipsis::End);
    _fitted_width = -1;
    update_minimum_size();
    fit();
}

void FittedLabel::_resized() {
    Label::_resized();
    fit();
}

void FittedLabel::_theme_changed() {
    Label::_theme_changed();
    _fitted_width = -1;
    update_minimum_size();
    fit();
}

Vec2 FittedLabel::get_minimum_size() const {
    const Vec2 own = Label::get_minimum_size();
    return {_whole ? std::ceil(natural_width(shown_text(), text_style(), _min_font_size)) : own.x, own.y};
}

void FittedLabel::fit() {
    const double width = size().x;
    if (width <= 0 || width == _fitted_width) return;
    _fitted_width = width;
    const double own = theme_font_size();
    TextStyle style = text_style();
    // text_style() may carry an earlier override, so measuring starts from the theme's size;
    // otherwise a shrunken text could not grow back in a wider label.
    style.size = own;
    const double size = font_size_to_fit(shown_text(), style, width, _min_font_size);
    _fitted = size;
    if (size == own) set_font_size_override(std::nullopt);
    else set_font_size_override(size);
}

bool FittedLabel::fits() const {
    TextStyle style = text_style();
    style.ellipsis = TextEllipsis::None;
    // Half a unit of slack absorbs rounding in the layout.
    return TextLayout::make(shown_text(), style, -1)->size().x <= size().x + 0.5;
}
