/*
 * Wraps a button's text to the width its row gives it and asks for the height those lines need. A
 * resize leads to a new minimum size, which measures the text through layout_at(), the one cached
 * layout that drawing shares. The minimum width is the margins alone, so the wrapping never feeds
 * back into the width.
 */
#include "game/scripts/ui/collection_tab.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"
#include "platform/render/text_layout.h"

namespace {
// The theme's size always: a long name takes another line between words, never a smaller size.
// Only a single word wider than the whole tab breaks.
TextStyle tab_text_style(TextStyle style) {
    style.align = TextAlign::Center;
    style.wrap = TextWrap::WordChar;
    return style;
}
}  // namespace

CollectionTab::CollectionTab(std::string name, std::string text, bool active)
    : Button(std::move(name), std::move(text)) {
    set_h_size_flags(SIZE_EXPAND_FILL);
    set_theme_role(Name(active ? "HelpTabActive" : "HelpTab"));
    take_theme_look();
}

void CollectionTab::_theme_changed() {
    Button::_theme_changed();
    take_theme_look();
}

void CollectionTab::take_theme_look() {
    // Stops recursion if setting a style leads back into _theme_changed().
    if (_taking_look) return;
    _taking_look = true;
    for (int i = 0; i < 4; ++i) {
        const auto state = static_cast<ButtonState>(i);
        // The earlier override goes first, so style_for() gives the theme's style and not our
        // trimmed copy. A side margin of 24 becomes 10, while one of 6 stays 6.
        set_style_override(state, std::nullopt);
        StyleBox look = style_for(state);
        look.content_margin[0] = std::min(look.content_margin[0], SIDE_MARGIN);
        look.content_margin[2] = std::min(look.content_margin[2], SIDE_MARGIN);
        set_style_override(state, look);
    }
    _taking_look = false;
}

// The widest of the four states, so a press or hover cannot rewrap the text.
double CollectionTab::margin_x() const {
    double m = 0;
    for (int i = 0; i < 4; ++i) m = std::max(m, style_for(static_cast<ButtonState>(i)).minimum_size().x);
    return m;
}

double CollectionTab::margin_y() const {
    double m = 0;
    for (int i = 0; i < 4; ++i) m = std::max(m, style_for(static_cast<ButtonState>(i)).minimum_size().y);
    return m;
}

double CollectionTab::content_width() const { return size().x - margin_x(); }

std::shared_ptr<const TextLayout> CollectionTab::layout_at(double width) const {
    const std::string text = shown_text();
    const TextStyle base = text_style();
    // Laid out again only when width, text or style differs from last time.
    if (!_layout || width != _layout_width || text != _layout_text || base != _layout_base) {
        _layout_width = width;
        _layout_text = text;
        _layout_base = base;
        _layout = TextLayout::make(text, tab_text_style(base), width > 0 ? width : -1);
    }
    return _layout;
}

std::shared_ptr<const TextLayout> CollectionTab::text_layout() const { return layout_at(content_width()); }

int CollectionTab::line_count() const { return layout_at(content_width())->line_count(); }

double CollectionTab::text_width() const { return layout_at(content_width())->logical_rect().size.x; }

Vec2 CollectionTab::get_minimum_size() const {
    // Any width will do: the row shares itself out; the height follows the lines at that width.
    const double width = size().x > 0 ? content_width() : -1;
    const Vec2 text = layout_at(width)->size();
    return {std::ceil(margin_x()), std::ceil(text.y + margin_y())};
}

void CollectionTab::_resized() {
    Button::_resized();
    update_minimum_size();
}

void CollectionTab::draw_content(Canvas& canvas, const Rect2& content) {
    if (shown_text().empty()) return;
    auto layout = layout_at(content.size.x);
    // Centres the lines: text 50 high in 80 starts 15 down.
    const double y = content.position.y + (content.size.y - layout->size().y) / 2;
    canvas.draw_text(*layout, {content.position.x, std::round(y)}, font_color());
}
