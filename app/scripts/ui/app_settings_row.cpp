/*
 * Lays out a settings row as a stretching label and a slot on the right, and moves a control into
 * that slot. Both adopt() overloads end with the slot owning the control and the control filling
 * it; they differ in where ownership comes from.
 */
#include "app/scripts/ui/app_settings_row.h"

#include <cmath>

#include "platform/scene/scene_registry.h"
#include "platform/ui/label.h"
#include "platform/ui/margin_container.h"

AppSettingsRow::AppSettingsRow(std::string name) : HBoxContainer(std::move(name)) {
    auto* label = make_child<Label>("Label");
    label->set_h_size_flags(SIZE_EXPAND_FILL);
    label->set_vertical_alignment(VerticalAlign::Center);
    // The slot's least size follows its control, so a wide control widens the row's right side.
    auto* slot = make_child<MarginContainer>("Slot");
    slot->set_custom_minimum_size({_control_width, 0});
    slot->set_v_size_flags(SIZE_SHRINK_CENTER);
    set_custom_minimum_size({0, _row_height});
}

void AppSettingsRow::register_scene() {
    SceneRegistry::instance().register_scene(SCENE_PATH, [] { return std::make_unique<AppSettingsRow>(); });
}

void AppSettingsRow::set_control_width(double width) {
    if (!std::isfinite(width)) return;
    _control_width = width;
    // Just the width changes; the slot's least height is carried over.
    if (Control* slot = get_slot()) slot->set_custom_minimum_size({width, slot->custom_minimum_size().y});
}

void AppSettingsRow::set_row_height(double height) {
    if (!std::isfinite(height)) return;
    _row_height = height;
    set_custom_minimum_size({custom_minimum_size().x, height});
}

// Takes ownership from the current parent. A control already in the slot is left alone, so
// repeating the call does no harm.
void AppSettingsRow::adopt(Control* control) {
    Control* slot = get_slot();
    if (!control || !slot || control->parent() == slot) return;
    std::unique_ptr<Node> owned;
    if (Node* parent = control->parent()) owned = parent->remove_child(control);
    else return;  // a control nobody owns must be handed over as a unique_ptr
    // The raw pointer stays usable after the move, since the node itself doesn't move, only its
    // ownership.
    slot->add_child(std::move(owned));
    control->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
}

// This call owns the control, so if the slot is missing the control is destroyed on return.
void AppSettingsRow::adopt(std::unique_ptr<Control> control) {
    Control* slot = get_slot();
    if (!control || !slot) return;
    Control* raw = slot->add(std::move(control));
    raw->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
}

Label* AppSettingsRow::get_label() const { return get_node_as<Label>("Label"); }

Control* AppSettingsRow::get_slot() const { return get_node_as<Control>("Slot"); }
