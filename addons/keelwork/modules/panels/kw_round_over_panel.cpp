/*
 * Shows a heading, detail lines and choice buttons, and emits the index of the button pressed.
 * Each call to open raises the _opening counter, moves the old lines and buttons into _retired and
 * builds new ones. Each button carries the counter value it was built with, and _choose drops a
 * press whose value is out of date. Closing only hides the card, so its lines and buttons stay
 * until the next opening.
 */
#include "addons/keelwork/modules/panels/kw_round_over_panel.h"

#include <memory>

#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/vbox_container.h"

KWRoundOverPanel::KWRoundOverPanel() : PanelContainer("RoundOverPanel") {
    set_custom_minimum_size({CARD_WIDTH, 0});
    set_anchors_and_offsets_preset(LayoutPreset::Center);
    set_grow_direction(GrowDirection::Both, GrowDirection::Both);
    auto* content = make_child<VBoxContainer>("Content");
    content->set_separation(28);
    _title = content->make_child<Label>("Title");
    _title->set_horizontal_alignment(TextAlign::Center);
    _title->set_autowrap(TextWrap::Word);
    _lines = content->make_child<VBoxContainer>("Lines");
    _lines->set_separation(10);
    _button_box = content->make_child<VBoxContainer>("Buttons");
    _button_box->set_separation(20);
    hide();
}

KWRoundOverPanel::~KWRoundOverPanel() = default;

void KWRoundOverPanel::set_title_variation(Name role) {
    _title_variation = role;
    _title->set_theme_role(role);
}

void KWRoundOverPanel::set_line_variation(Name role) { _line_variation = role; }

void KWRoundOverPanel::set_button_min_size(Vec2 size) {
    // Negative sides become zero, so {-5, 80} is stored as {0, 80}.
    _button_min_size = {std::max(0.0, size.x), std::max(0.0, size.y)};
    for (Button* b : _buttons) b->set_custom_minimum_size(_button_min_size);
}

void KWRoundOverPanel::_retire_children(Node* container) {
    // Detached now, so they stop counting at once; freed at the end of the frame, since the press
    // that reopens the card may still be running inside one of them.
    while (container->child_count() > 0) _retired.push_back(container->remove_child(container->child(0)));
}

void KWRoundOverPanel::open(const std::string& title, const std::vector<std::string>& lines,
                            const std::vector<std::string>& choices) {
    // Raised before anything is rebuilt, so presses from buttons of the previous opening no longer
    // match.
    ++_opening;
    _title->set_text(title, TextKind::Key);
    _retire_children(_lines);
    _retire_children(_button_box);
    // These plain pointers refer to buttons that were just retired and will be freed, so they must
    // not outlast this call.
    _buttons.clear();
    for (const std::string& line : lines) {
        // The container was emptied above, so the names run from Line1 upwards.
        auto* label = _lines->make_child<Label>("Line" + std::to_string(_lines->child_count() + 1));
        label->set_text(line, TextKind::Key);
        label->set_horizontal_alignment(TextAlign::Center);
        label->set_autowrap(TextWrap::Word);
        label->set_theme_role(_line_variation);
    }
    for (size_t i = 0; i < choices.size(); ++i) {
        auto* button = _button_box->make_child<Button>("Choice" + std::to_string(i + 1));
        button->set_text(choices[i], TextKind::Key);
        button->set_custom_minimum_size(_button_min_size);
        button->set_h_size_flags(SIZE_SHRINK_CENTER);
        int index = static_cast<int>(i);
        // Copied into a local so that the handler captures the number itself; reading _opening at
        // press time would match whatever button was pressed.
        uint64_t opening = _opening;
        button->pressed.connect(sigc::track_object([this, opening, index] { _choose(opening, index); }, *this));
        _buttons.push_back(button);
    }
    _button_box->set_visible(!choices.empty());
    _lines->set_visible(!lines.empty());
    // If the card is opened twice before the deferred call runs, the first call frees both batches
    // and the second finds an empty list.
    if (is_inside_tree() && !_retired.empty())
        call_deferred([this] { _retired.clear(); });
    else if (!is_inside_tree())
        _retired.clear();  // nothing can be pressing them outside a tree
    _open = true;
    show();
}

void KWRoundOverPanel::close() {
    _open = false;
    hide();
}

void KWRoundOverPanel::_choose(uint64_t opening, int index) {
    // A button built in opening 3 keeps the number 3; once open has raised _opening to 4, its
    // press ends here and emits nothing.
    if (opening != _opening) return;
    chosen.emit(index);
}
