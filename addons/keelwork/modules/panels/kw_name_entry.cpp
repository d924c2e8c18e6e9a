/*
 * Builds a column of labels, a text field and two buttons, and reports the outcome through signals
 * instead of acting on it. Edits reach _text_changed, which enables or disables the confirm
 * button, while the button and the field's own submission both end in _try_confirm, which tests
 * again before emitting. Text going into the field through open and names coming out of it pass
 * through _clean, so the test and the reported name agree. Focus is requested by a deferred call,
 * with _focus_pending carrying the request over when the card is not yet in a tree.
 */
#include "addons/keelwork/modules/panels/kw_name_entry.h"

#include "addons/keelwork/modules/logic/kw_score_table.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/vbox_container.h"

KWNameEntry::KWNameEntry() : PanelContainer("NameEntry") {
    set_custom_minimum_size({CARD_WIDTH, 0});
    set_anchors_and_offsets_preset(LayoutPreset::Center);
    set_grow_direction(GrowDirection::Both, GrowDirection::Both);
    auto* content = make_child<VBoxContainer>("Content");
    content->set_separation(24);
    auto label = [content](const char* name) {
        auto* l = content->make_child<Label>(name);
        l->set_horizontal_alignment(TextAlign::Center);
        l->set_autowrap(TextWrap::Word);
        return l;
    };
    _title = label("Title");
    _rank = label("Rank");
    _hint = label("Hint");
    _rank->hide();
    _hint->hide();
    _field = content->make_child<LineEdit>("Field");
    _field->set_custom_minimum_size({0, FIELD_HEIGHT});
    _field->set_max_length(_max_length);
    _field->text_changed.connect(sigc::mem_fun(*this, &KWNameEntry::_text_changed));
    // Submitting from the field does not go through the confirm button, so its disabled state
    // cannot stop a blank name here; _try_confirm makes that test itself.
    _field->text_submitted.connect(sigc::track_object([this](const std::string&) { _try_confirm(); }, *this));
    auto* buttons = content->make_child<VBoxContainer>("Buttons");
    buttons->set_separation(20);
    _confirm = buttons->make_child<Button>("Confirm");
    _skip = buttons->make_child<Button>("Skip");
    for (Button* b : {_confirm, _skip}) {
        b->set_custom_minimum_size(BUTTON_MIN_SIZE);
        b->set_h_size_flags(SIZE_SHRINK_CENTER);
    }
    _confirm->pressed.connect(sigc::mem_fun(*this, &KWNameEntry::_try_confirm));
    _skip->pressed.connect(sigc::track_object([this] { cancelled.emit(); }, *this));
    _skip->hide();
    // Gives the confirm button its first state: with an empty field and _allow_empty still false,
    // it starts disabled.
    _text_changed(_field->text());
    hide();
}

void KWNameEntry::set_max_length(int length) {
    if (length < 1) return;
    // Kept as well as passed to the field, because _clean clips names to this same length.
    _max_length = length;
    _field->set_max_length(length);
}

void KWNameEntry::set_allow_empty(bool allow) {
    _allow_empty = allow;
    // The text has not changed, but whether it may be confirmed can have, so the button's state is
    // worked out again.
    _text_changed(_field->text());
}

void KWNameEntry::set_show_skip(bool show) {
    _show_skip = show;
    _skip->set_visible(show);
}

void KWNameEntry::set_title_variation(Name role) {
    _title_variation = role;
    _title->set_theme_role(role);
}

void KWNameEntry::set_subtitle_variation(Name role) {
    _subtitle_variation = role;
    _rank->set_theme_role(role);
}

void KWNameEntry::set_hint_variation(Name role) {
    _hint_variation = role;
    _hint->set_theme_role(role);
}

std::string KWNameEntry::_clean(std::string_view name) const {
    // The score table's own rule, so the card shows exactly what the table will keep.
    return KWScoreTable(1, _max_length).sanitize_name(name);
}

void KWNameEntry::open(std::string_view name) {
    _field->set_text(_clean(name));
    show();
    _focus_pending = true;
    // Outside a tree nothing is scheduled; the flag stays set and _enter_tree makes the call
    // later.
    if (is_inside_tree()) call_deferred([this] { _focus_field(); });
}

void KWNameEntry::_enter_tree() {
    PanelContainer::_enter_tree();
    if (_focus_pending) call_deferred([this] { _focus_field(); });
}

void KWNameEntry::_focus_field() {
    // Cleared before the visibility test, so a request that finds the card hidden is dropped and
    // not repeated at the next entry into a tree.
    _focus_pending = false;
    if (!is_visible_in_tree()) return;
    _field->grab_focus();
    _field->set_caret(static_cast<int>(_field->text().size()));
}

void KWNameEntry::close() {
    // Without this, a card opened outside a tree and closed again would still schedule a focus
    // request on entering one.
    _focus_pending = false;
    _field->release_focus();
    hide();
}

std::string KWNameEntry::get_entered_name() const { return _clean(_field->text()); }

// Tests the cleaned name, not the raw text, so a field holding only spaces counts as empty.
bool KWNameEntry::_can_confirm() const { return _allow_empty || !get_entered_name().empty(); }

void KWNameEntry::_text_changed(const std::string&) { _confirm->set_disabled(!_can_confirm()); }

void KWNameEntry::_try_confirm() {
    if (!_can_confirm()) return;
    submitted.emit(get_entered_name());
}

void KWNameEntry::set_texts(const std::string& title, const std::string& rank, const std::string& hint,
                            const std::string& confirm, const std::string& skip, const std::string& field) {
    _title->set_text(title, TextKind::Key);
    _rank->set_text(rank, TextKind::Key);
    _rank->set_visible(!rank.empty());
    _hint->set_text(hint, TextKind::Key);
    _hint->set_visible(!hint.empty());
    _confirm->set_text(confirm, TextKind::Key);
    _skip->set_text(skip, TextKind::Key);
    _field->set_placeholder(field, TextKind::Key);
}
