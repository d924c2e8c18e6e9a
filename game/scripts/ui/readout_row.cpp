/*
 * Lays out an icon and a value side by side inside a plate taken from the theme. Measuring,
 * sorting and drawing all go through _plate(), so the space reserved and the frame painted come
 * from the same style box. New text enters through show_value.
 */
#include "game/scripts/ui/readout_row.h"

#include <algorithm>

#include "game/scripts/ui/fitted_label.h"
#include "platform/ui/texture_rect.h"

ReadoutRow::ReadoutRow(std::string name, const std::string& icon_path) : Container(std::move(name)) {
    set_draws(true);
    set_mouse_filter(MouseFilter::Pass);
    _icon = make_child<TextureRect>("Icon", Picture::load(icon_path));
    _icon->set_stretch_mode(StretchMode::KeepAspectCentered);
    _icon->set_mouse_filter(MouseFilter::Ignore);
    _value = make_child<FittedLabel>("Value", MIN_VALUE_FONT_SIZE);
    _value->set_keeps_whole(true);
    _value->set_theme_role(Name("GameValue"));
    _value->set_vertical_alignment(VerticalAlign::Center);
    _value->set_mouse_filter(MouseFilter::Ignore);
}

void ReadoutRow::show_value(const std::string& value, const std::string& tooltip) {
    _value->set_fitted_text(value);
    set_tooltip_text(tooltip);
}

const StyleBox& ReadoutRow::_plate() const {
    // Static because the method returns a reference, which must outlive the call when the theme
    // has no panel style.
    static const StyleBox none;
    const StyleBox* s = theme_style(Name("panel"));
    return s ? *s : none;
}

Vec2 ReadoutRow::get_minimum_size() const {
    const Vec2 text = _value ? _value->get_combined_minimum_size() : Vec2{};
    const Vec2 frame = _plate().minimum_size();
    return {frame.x + ICON_SIZE + SEPARATION + text.x, frame.y + std::max(ICON_SIZE, text.y)};
}

void ReadoutRow::_sort() {
    // Both pointers stay null until the constructor has made the children; a sort before then has
    // nothing to place.
    if (!_icon || !_value) return;
    const Rect2 inner = _plate().content_rect({{}, size()});
    const double icon_y = inner.position.y + (inner.size.y - ICON_SIZE) / 2;
    fit_child_in_rect(_icon, {inner.position.x, icon_y, ICON_SIZE, ICON_SIZE});
    const double text_x = inner.position.x + ICON_SIZE + SEPARATION;
    // With no plate margins and a width of 200, the value starts at 64 + 12 = 76 and gets 124; a
    // row narrower than 76 gives it zero, not a negative width.
    fit_child_in_rect(_value, {text_x, inner.position.y, std::max(0.0, inner.end().x - text_x), inner.size.y});
}

// A pulse scales the readout about its centre.
void ReadoutRow::_resized() {
    Container::_resized();
    set_pivot_offset(size() * 0.5);
}

Rect2 ReadoutRow::draw_rect() const { return _plate().paint_rect({{}, size()}); }

void ReadoutRow::_draw(Canvas& canvas) { _plate().draw(canvas, {{}, size()}); }
