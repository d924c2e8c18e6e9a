/*
 * Keeps two children over the same place, the row with the guide and message and the sell zone,
 * and shows one at a time. show_sell_zone and hide_sell_zone swap them, set_sell_highlighted
 * changes the zone's opacity in between, and sell_zone_contains is the hit test. The frame that is
 * measured, laid out and drawn comes from the theme's panel style through _plate().
 */
#include "game/scripts/ui/status_panel.h"

#include <algorithm>

#include "platform/ui/button.h"
#include "platform/ui/hbox_container.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_container.h"

StatusPanel::StatusPanel(std::string name) : Container(std::move(name)) {
    set_draws(true);
    set_mouse_filter(MouseFilter::Ignore);
    set_custom_minimum_size({0, HEIGHT});

    _row = make_child<HBoxContainer>("Row");
    _row->set_separation(ROW_SEPARATION);
    _row->set_mouse_filter(MouseFilter::Ignore);

    _marker = _row->make_child<PanelContainer>("Marker");
    _marker->set_theme_role(Name("GuideMarker"));
    _marker->set_custom_minimum_size({MARKER_SIZE, MARKER_SIZE});
    _marker->set_h_size_flags(SIZE_SHRINK_CENTER);
    _marker->set_v_size_flags(SIZE_SHRINK_CENTER);
    _marker->set_mouse_filter(MouseFilter::Ignore);
    _guide = _marker->make_child<Button>("Guide");
    _guide->set_theme_role(Name("GuideButton"));
    _guide->set_icon(Picture::load(INFO_ICON));
    // The icon is at most 84 - 28 = 56 wide, and the button, centred at its minimum size, leaves
    // 10 on each side of the 104 marker.
    _guide->set_icon_max_width(GUIDE_SIZE - 28);
    _guide->set_custom_minimum_size({GUIDE_SIZE, GUIDE_SIZE});
    _guide->set_h_size_flags(SIZE_SHRINK_CENTER);
    _guide->set_v_size_flags(SIZE_SHRINK_CENTER);

    _message = _row->make_child<Label>("Message");
    _message->set_theme_role(Name("StatusMessage"));
    _message->set_autowrap(TextWrap::Word);
    // A longer message ends in an ellipsis on the second line, so it cannot ask for a taller row.
    _message->set_max_lines(2);
    _message->set_ellipsis(TextEllipsis::End);
    _message->set_vertical_alignment(VerticalAlign::Center);
    _message->set_h_size_flags(SIZE_EXPAND_FILL);
    _message->set_mouse_filter(MouseFilter::Ignore);

    _sell_zone = make_child<PanelContainer>("SellZone");
    _sell_zone->set_theme_role(Name("SellZone"));
    _sell_zone->set_mouse_filter(MouseFilter::Ignore);
    _sell_label = _sell_zone->make_child<Label>("Label");
    _sell_label->set_theme_role(Name("SellZoneLabel"));
    _sell_label->set_horizontal_alignment(TextAlign::Center);
    _sell_label->set_vertical_alignment(VerticalAlign::Center);
    _sell_label->set_mouse_filter(MouseFilter::Ignore);
    _sell_zone->hide();
}

const std::string& StatusPanel::message_text() const { return _message->text(); }

void StatusPanel::set_message(const std::string& text) { _message->set_text(text); }

void StatusPanel::show_sell_zone(const std::string& hint) {
    _sell_label->set_text(hint);
    // Each showing starts dimmed, whatever the last one left; the caller highlights the zone once
    // the item is over it.
    set_sell_highlighted(false);
    // The row would show through the dimmed zone.
    _row->hide();
    _sell_zone->show();
}

void StatusPanel::set_sell_highlighted(bool over) {
    _sell_zone->set_modulate({1, 1, 1, over ? 1.0 : SELL_DIMMED});
}

void StatusPanel::hide_sell_zone() {
    _sell_zone->hide();
    _row->show();
    _sell_zone->set_modulate({1, 1, 1, 1});
}

bool StatusPanel::is_sell_zone_shown() const { return _sell_zone->is_visible_in_tree(); }

bool StatusPanel::sell_zone_contains(Vec2 screen_point) const {
    // The zone's rectangle spans the whole panel, so without the visibility test a point on the
    // message would count as inside it while the zone is hidden. A hidden parent makes this false
    // too.
    return is_sell_zone_shown() && _sell_zone->global_rect().has_point(screen_point);
}

const StyleBox& StatusPanel::_plate() const {
    static const StyleBox none;
    const StyleBox* s = theme_style(Name("panel"));
    return s ? *s : none;
}

Vec2 StatusPanel::get_minimum_size() const {
    const Vec2 frame = _plate().minimum_size();
    // The row is measured whether or not it is visible, and the sell zone is left out, so the
    // length of its hint does not enter the panel's minimum.
    const Vec2 row = _row ? _row->get_combined_minimum_size() : Vec2{};
    return {frame.x + row.x, frame.y + row.y};
}

// The row fills the panel's inner area; the sell zone covers the whole panel.
void StatusPanel::_sort() {
    if (!_row || !_sell_zone) return;
    const Rect2 whole{{}, size()};
    fit_child_in_rect(_row, _plate().content_rect(whole));
    fit_child_in_rect(_sell_zone, whole);
}

Rect2 StatusPanel::draw_rect() const { return _plate().paint_rect({{}, size()}); }

void StatusPanel::_draw(Canvas& canvas) { _plate().draw(canvas, {{}, size()}); }
