/*
 * Keeps the three layers of a modal card laid out and passes on presses of the dimmed surround.
 * The geometry setters store their value and lay out at once only when attached; _enter_tree()
 * finds the layers, lays them out and, the first time, calls _wire(). Until then the layer handles
 * are unset, which is why the methods using them test for null.
 */
#include "app/scripts/ui/app_overlay_card.h"

#include <algorithm>
#include <cmath>

#include "app/scripts/ui/app_cover.h"
#include "platform/ui/button.h"
#include "platform/ui/panel.h"
#include "platform/ui/texture_rect.h"

namespace {
// Theme roles of the three layers, so every card looks alike and a theme can restyle them.
const Name DIM_ROLE{"Dim"};
const Name PANEL_ROLE{"CardPanel"};
}  // namespace

AppOverlayCard::AppOverlayCard(std::string name) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);

    auto* dim = make_child<Button>("Dim");
    dim->set_theme_role(DIM_ROLE);
    dim->set_anchors_and_offsets_preset(LayoutPreset::FullRect);

    auto* panel = make_child<Panel>("Panel");
    panel->set_theme_role(PANEL_ROLE);

    auto* backdrop = make_child<TextureRect>("Backdrop");
    backdrop->set_stretch_mode(StretchMode::KeepAspectCovered);
    backdrop->set_mouse_filter(MouseFilter::Ignore);
    // KeepAspectCovered scales a picture to cover the whole box, so the part that overhangs has to
    // be cut off.
    backdrop->set_clip_contents(true);
    backdrop->hide();
}

AppOverlayCard::~AppOverlayCard() = default;

void AppOverlayCard::set_card_margin_x(double margin) {
    // A NaN or infinite value is ignored and the last good one stays; it would otherwise spread
    // into the layer offsets.
    if (!std::isfinite(margin)) return;
    _card_margin_x = margin;
    if (is_inside_tree()) _layout_card();
}

void AppOverlayCard::set_card_height(double height) {
    if (!std::isfinite(height)) return;
    _card_height = height;
    if (is_inside_tree()) _layout_card();
}

void AppOverlayCard::set_card_offset_y(double offset) {
    if (!std::isfinite(offset)) return;
    _card_offset_y = offset;
    if (is_inside_tree()) _layout_card();
}

void AppOverlayCard::set_backdrop(const Picture& picture, double opacity) {
    if (!is_inside_tree()) return;
    TextureRect* backdrop = _backdrop();
    if (!backdrop) return;
    // A picture set while backdrops were still enabled is dropped here too, not just hidden.
    if (!_backdrop_enabled) {
        backdrop->set_picture({});
        backdrop->hide();
        return;
    }
    // Tested before clamping because std::clamp passes NaN through. Infinity also becomes 0, which
    // hides the picture.
    const double alpha = std::isfinite(opacity) ? std::clamp(opacity, 0.0, 1.0) : 0.0;
    backdrop->set_picture(picture);
    backdrop->set_tint(Color(1, 1, 1, alpha));
    backdrop->set_visible(!picture.is_null() && alpha > 0);
}

Rect2 AppOverlayCard::get_card_rect() const {
    Panel* panel = _panel();
    if (!is_inside_tree() || !panel) return {};
    return panel->rect();
}

void AppOverlayCard::_enter_tree() {
    Control::_enter_tree();
    // Looked up at each attach rather than kept from the constructor, as the layers may have been
    // replaced since.
    _dim_button = get_node_as<Button>("Dim");
    _panel_layer = get_node_as<Panel>("Panel");
    _backdrop_layer = get_node_as<TextureRect>("Backdrop");
    _layout_card();
    // A card can be detached and attached again; wiring it twice would connect the dim button
    // twice and announce each press twice.
    if (!_wired) {
        _wired = true;
        _wire();
    }
}

void AppOverlayCard::_wire() {
    if (Button* dim = _dim()) {
        dim->pressed.connect(sigc::mem_fun(*this, &AppOverlayCard::_on_dim));
        AppCover::frost(*dim);
    }
}

void AppOverlayCard::_layout_card() {
    // Height 600 with offset 50 puts the top at -250 and the bottom at 350 from the middle, so the
    // offset moves the card without resizing it.
    const double half = _card_height / 2;
    for (Control* layer : {static_cast<Control*>(_panel()), static_cast<Control*>(_backdrop())}) {
        if (!layer) continue;
        layer->set_anchor(SIDE_LEFT, 0);
        layer->set_anchor(SIDE_RIGHT, 1);
        layer->set_anchor(SIDE_TOP, 0.5);
        layer->set_anchor(SIDE_BOTTOM, 0.5);
        layer->set_offset(SIDE_LEFT, _card_margin_x);
        layer->set_offset(SIDE_RIGHT, -_card_margin_x);
        layer->set_offset(SIDE_TOP, _card_offset_y - half);
        layer->set_offset(SIDE_BOTTOM, _card_offset_y + half);
    }
}

Button* AppOverlayCard::_dim() const { return _dim_button.get(); }
Panel* AppOverlayCard::_panel() const { return _panel_layer.get(); }
TextureRect* AppOverlayCard::_backdrop() const { return _backdrop_layer.get(); }

void AppOverlayCard::_on_dim() {
    // Read at the time of the press, so dismissal can be switched while the card is showing.
    if (_dim_dismisses) dim_pressed.emit();
}
