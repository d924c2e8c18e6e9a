/*
 * Builds a panel with a value inside a margin holder and a crown over its top edge, and keeps
 * sizes, placement and text in step with the settings. Each setter stores its cleaned value and
 * pushes it to the child controls at once. The value is kept in _value and written by
 * _write_value() to the plain label and to the host's control, if there is one, so a control
 * handed over later shows the current value immediately.
 */
#include "addons/keelwork/modules/effects/kw_crowned_badge.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/margin_container.h"
#include "platform/ui/panel.h"
#include "platform/ui/texture_rect.h"

namespace {
// Each axis is treated by itself: (NaN, 5) becomes (0, 5) and (-3, 5) also becomes (0, 5).
Vec2 non_negative(Vec2 v) {
    return {std::isfinite(v.x) ? std::max(0.0, v.x) : 0.0, std::isfinite(v.y) ? std::max(0.0, v.y) : 0.0};
}
}  // namespace

// The holder sorts its child inside its margins at the next layout; anchors and offsets put the
// child in the same place within the call.
void KWCrownedBadge::_place(Control& c) const {
    c.set_anchors_preset(LayoutPreset::FullRect);
    c.set_offset(SIDE_LEFT, _content_margin.x);
    c.set_offset(SIDE_TOP, _content_margin.y);
    // Right and bottom offsets count from the far edges, so they are negative to point inward.
    // Margins of 34 and 16 in a 320 x 120 panel leave 252 x 88 for the value.
    c.set_offset(SIDE_RIGHT, -_content_margin.x);
    c.set_offset(SIDE_BOTTOM, -_content_margin.y);
    c.set_h_size_flags(SIZE_EXPAND_FILL);
    c.set_v_size_flags(SIZE_EXPAND_FILL);
}

KWCrownedBadge::KWCrownedBadge() : Control("CrownedBadge") {
    set_mouse_filter(MouseFilter::Ignore);
    _panel = make_child<Panel>("Panel");
    _panel->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    _panel->set_theme_role(PANEL_VARIATION);
    _panel->set_mouse_filter(MouseFilter::Ignore);
    _margin = _panel->make_child<MarginContainer>("Margin");
    _margin->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    _margin->set_mouse_filter(MouseFilter::Ignore);
    _value_label = _margin->make_child<Label>("Value");
    _value_label->set_theme_role(VALUE_VARIATION);
    _value_label->set_horizontal_alignment(TextAlign::Center);
    _value_label->set_vertical_alignment(VerticalAlign::Center);
    _value_label->set_mouse_filter(MouseFilter::Ignore);
    _crown = make_child<TextureRect>("Crown");
    _crown->set_mouse_filter(MouseFilter::Ignore);
    _crown->hide();
    // The margin holder sits inside the panel, not directly under the badge, so its changes of
    // size are passed on here and a longer value can widen the badge.
    _margin->minimum_size_changed.connect(sigc::mem_fun(*this, &KWCrownedBadge::update_minimum_size));
    // These calls reach into the children, so they have to follow their creation.
    set_content_margin(_content_margin);
    set_badge_min_size(_badge_min_size);
    _layout_crown();
}

Vec2 KWCrownedBadge::get_minimum_size() const {
    Vec2 content = _margin->get_combined_minimum_size();
    // The larger wins on each axis: a 320 x 120 minimum with 400 x 90 content gives 400 x 120.
    return {std::max(_badge_min_size.x, content.x), std::max(_badge_min_size.y, content.y)};
}

void KWCrownedBadge::set_crown_size(Vec2 size) {
    _crown_size = non_negative(size);
    _layout_crown();
}

void KWCrownedBadge::set_crown_overlap(double overlap) {
    if (!std::isfinite(overlap)) return;
    _crown_overlap = std::clamp(overlap, 0.0, 1.0);
    _layout_crown();
}

void KWCrownedBadge::set_crown_texture(Picture picture) {
    _crown_texture = std::move(picture);
    _crown->set_picture(_crown_texture);
    _crown->set_visible(!_crown_texture.is_null());
}

void KWCrownedBadge::set_crown_region(const Rect2& region) {
    _crown_region = region;
    _crown->set_region(region);
}

void KWCrownedBadge::set_badge_min_size(Vec2 size) {
    _badge_min_size = non_negative(size);
    _panel->set_custom_minimum_size(_badge_min_size);
    update_minimum_size();
}

void KWCrownedBadge::set_content_margin(Vec2 margin) {
    _content_margin = non_negative(margin);
    _margin->set_margin(SIDE_LEFT, _content_margin.x);
    _margin->set_margin(SIDE_RIGHT, _content_margin.x);
    _margin->set_margin(SIDE_TOP, _content_margin.y);
    _margin->set_margin(SIDE_BOTTOM, _content_margin.y);
    _place(*_value_label);
    if (Control* host = _host_control.get()) _place(*host);
    update_minimum_size();
}

void KWCrownedBadge::_resized() {
    // The crown is null until the constructor has made it, and a resize before then has nothing to
    // lay out.
    if (_crown) _layout_crown();
}

void KWCrownedBadge::_layout_crown() {
    // Centred on the middle of the top edge, standing above it and reaching `overlap` below.
    double w = _crown_size.x, h = _crown_size.y;
    // A 104 x 78 crown with overlap 0.18 on a badge 320 wide lands at x = 108 and y = -63.96,
    // which leaves 14.04 px of it below the edge.
    _crown->set_rect({size().x / 2 - w / 2, -h * (1 - _crown_overlap), w, h});
}

Control* KWCrownedBadge::get_value_control() const {
    Control* host = _host_control.get();
    return host ? host : _value_label;
}

void KWCrownedBadge::set_value(const std::string& text) {
    _value = text;
    _write_value();
}

void KWCrownedBadge::_write_value() {
    // The plain label is kept current even while a host's control hides it.
    _value_label->set_text(_value);
    Control* host = _host_control.get();
    if (!host) return;
    // A writer takes precedence over the built-in types, even for a label. Without one, a control
    // of another type is left as it is.
    if (_writer) _writer(*host, _value);
    else if (auto* l = dynamic_cast<Label*>(host)) l->set_text(_value);
    else if (auto* b = dynamic_cast<Button*>(host)) b->set_text(_value);
    else if (auto* e = dynamic_cast<LineEdit*>(host)) e->set_text(_value);
}

void KWCrownedBadge::set_value_control(std::unique_ptr<Control> control, ValueWriter writer) {
    // Leaves before anything is touched, so the present control and its writer both stay.
    if (!control) return;
    if (Control* old = _host_control.get()) {
        if (is_inside_tree()) {
            // Freeing is put off because the old control may be what led to this call; hiding it
            // takes it off the screen meanwhile. Outside the tree it is detached and destroyed on
            // the spot.
            old->hide();
            old->queue_free();
        } else {
            old->parent()->remove_child(old).reset();
        }
    }
    _place(*control);
    // The margins hold it, whatever size flags the host gave; it sits above the plain label.
    _host_control = Handle<Control>(_margin->add(std::move(control)));
    // Has to be replaced before _write_value(), or the previous control's writer would be handed
    // the new one. An empty writer clears it.
    _writer = std::move(writer);
    _value_label->hide();
    _write_value();
}
