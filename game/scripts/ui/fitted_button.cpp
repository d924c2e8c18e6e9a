/*
 * Sets a button's one-line text at a size fitted to the width it is given, and draws it centred on
 * the plate. text_layout and draw_content both go through layout_at, so a caller inspects a layout
 * made by the same rules as the drawn one.
 */
#include "game/scripts/ui/fitted_button.h"

#include <algorithm>
#include <cmath>

#include "game/scripts/ui/fitted_label.h"
#include "platform/render/canvas.h"
#include "platform/render/text_layout.h"

FittedButton::FittedButton(std::string name, double min_font_size)
    : Button(std::move(name)), _min_font_size(min_font_size) {}

std::shared_ptr<const TextLayout> FittedButton::layout_at(double width) const {
    TextStyle style = text_style();
    style.size = font_size_to_fit(shown_text(), style, width, _min_font_size);
    style.ellipsis = TextEllipsis::End;
    style.align = TextAlign::Left;  // centred by draw_content
    // natural_width passes -1 for a line without a limit, so a plate narrower than its margins
    // must give 0, not a negative width.
    return TextLayout::make(shown_text(), style, std::max(0.0, width));
}

std::shared_ptr<const TextLayout> FittedButton::text_layout() const {
    return layout_at(style_for(draw_state()).content_rect({{}, size()}).size.x);
}

Vec2 FittedButton::get_minimum_size() const {
    // As tall as the text at the theme's size needs, as narrow as the plate's margins allow.
    double margin_x = 0;
    // Taking the widest margin of the four states keeps the least width the same when the state
    // changes.
    for (int i = 0; i < 4; ++i) margin_x = std::max(margin_x, style_for(static_cast<ButtonState>(i)).minimum_size().x);
    return {std::ceil(margin_x), Button::get_minimum_size().y};
}

void FittedButton::draw_content(Canvas& canvas, const Rect2& content) {
    if (shown_text().empty()) return;
    auto layout = layout_at(content.size.x);
    const Vec2 at{content.position.x + (content.size.x - layout->size().x) / 2,
                  content.position.y + (content.size.y - layout->size().y) / 2};
    canvas.draw_text(*layout, {std::round(at.x), std::round(at.y)}, font_color());
}
