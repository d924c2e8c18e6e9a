#include "game/scripts/ui/fitted_label.h"

#include <algorithm>
#include <cmath>

#include "platform/render/text_layout.h"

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

double FittedLabel::natural_width(double font_size) const {
    TextStyle style = text_style();
    style.size = font_size;
    style.ellipsis = TextEllipsis::None;
    return TextLayout::make(shown_text(), style, -1)->size().x;
}

Vec2 FittedLabel::get_minimum_size() const {
    const Vec2 own = Label::get_minimum_size();
    return {_whole ? std::ceil(natural_width(_min_font_size)) : own.x, own.y};
}

void FittedLabel::fit() {
    const double width = size().x;
    if (width <= 0 || width == _fitted_width) return;
    _fitted_width = width;
    const double own = theme_font_size();
    double size = own;
    const double natural = natural_width(own);
    if (natural > width && natural > 0) {
        // Widths do not scale exactly with the size: step down until the text fits.
        size = std::max(_min_font_size, std::floor(own * width / natural));
        while (size > _min_font_size && natural_width(size) > width) size -= 1;
    }
    _fitted = size;
    if (size == own) set_font_size_override(std::nullopt);
    else set_font_size_override(size);
}

bool FittedLabel::fits() const {
    TextStyle style = text_style();
    style.ellipsis = TextEllipsis::None;
    return TextLayout::make(shown_text(), style, -1)->size().x <= size().x + 0.5;
}
