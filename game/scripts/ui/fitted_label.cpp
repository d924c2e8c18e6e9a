#include "game/scripts/ui/fitted_label.h"

#include <algorithm>
#include <cmath>

#include "platform/render/text_layout.h"

double font_size_to_fit(const std::string& text, TextStyle style, double width, double min_size) {
    style.ellipsis = TextEllipsis::None;
    style.wrap = TextWrap::None;
    const double natural = TextLayout::make(text, style, -1)->size().x;
    if (natural <= width || natural <= 0) return style.size;
    return std::max(min_size, std::floor(style.size * width / natural));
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

void FittedLabel::_resized() {
    Label::_resized();
    fit();
}

void FittedLabel::_theme_changed() {
    Label::_theme_changed();
    _fitted_width = -1;
    fit();
}

void FittedLabel::fit() {
    const double width = size().x;
    if (width <= 0 || width == _fitted_width) return;
    _fitted_width = width;
    TextStyle style = text_style();
    style.size = theme_font_size();
    const double size = font_size_to_fit(shown_text(), style, width, _min_font_size);
    _fitted = size;
    if (size == style.size) set_font_size_override(std::nullopt);
    else set_font_size_override(size);
}

bool FittedLabel::fits() const {
    TextStyle style = text_style();
    style.ellipsis = TextEllipsis::None;
    return TextLayout::make(shown_text(), style, -1)->size().x <= size().x + 0.5;
}
