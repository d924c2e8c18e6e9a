/*
 * Holds a column of two fitted lines and a button, and decides the button's visibility from two
 * independent flags, _wanted and _covered. show_button and set_covered may be called in either
 * order, as each stores its own flag and then applies both.
 */
#include "game/scripts/ui/restore_row.h"

#include "game/scripts/ui/fitted_label.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/vbox_container.h"

RestoreRow::RestoreRow(std::string name) : BoxContainer(std::move(name), false) {
    set_separation(SEPARATION);
    set_mouse_filter(MouseFilter::Ignore);
    _text = make_child<VBoxContainer>("Text");
    _text->set_separation(2);
    _text->set_h_size_flags(SIZE_EXPAND_FILL);
    _text->set_v_size_flags(SIZE_SHRINK_CENTER);
    _text->set_mouse_filter(MouseFilter::Ignore);
    _level = _text->add(std::make_unique<FittedLabel>("Level", MIN_FONT_SIZE));
    _level->set_theme_role(Name("IsleRow"));
    _level->set_mouse_filter(MouseFilter::Ignore);
    _step = _text->add(std::make_unique<FittedLabel>("Step", MIN_FONT_SIZE));
    _step->set_theme_role(Name("StepLine"));
    _step->set_mouse_filter(MouseFilter::Ignore);
    _button = make_child<Button>("Button");
    _button->set_theme_role(Name("RestoreButton"));
    _button->set_icon_max_width(ICON_WIDTH);
    _button->set_v_size_flags(SIZE_SHRINK_CENTER);
}

void RestoreRow::show_button(bool shown, const std::string& text, std::optional<bool> enabled) {
    _button->set_text(text);
    // An empty optional leaves the flag as it was, so a caller that only hides the button need not
    // know it.
    if (enabled) _button->set_disabled(!*enabled);
    _wanted = shown;
    _button->set_visible(_wanted && !_covered);
}

void RestoreRow::set_covered(bool covered) {
    _covered = covered;
    _button->set_visible(_wanted && !_covered);
}

void RestoreRow::dress_button(const Picture& icon, const std::optional<StyleBox>& pill) {
    _button->set_icon(icon);
    // The icon is set on each call, the styles only when the pill differs. _dressed is needed
    // because _pill starts empty: a first call with no pill would otherwise compare equal and skip
    // the overrides.
    if (_dressed && _pill == pill) return;
    _dressed = true;
    _pill = pill;
    for (ButtonState state : {ButtonState::Normal, ButtonState::Hover, ButtonState::Pressed})
        _button->set_style_override(state, pill);
    // Both dresses letter alike: the theme's colours.
    _button->set_font_color_override(std::nullopt);
}
