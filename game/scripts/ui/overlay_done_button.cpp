/*
 * Refits the button's icon and font to a fixed box when it is built, when the theme changes and
 * when the texts change.
 */
#include "game/scripts/ui/overlay_done_button.h"

#include <algorithm>

#include "platform/ui/ui_translator.h"

OverlayDoneButton::OverlayDoneButton(std::string text_key, std::string icon_path, Vec2 box)
    : Button("Done", std::move(text_key), TextKind::Key), _box(box) {
    set_custom_minimum_size(box);
    set_alignment(TextAlign::Left);
    set_icon(Picture::load(icon_path));
    set_h_size_flags(SIZE_SHRINK_CENTER);
    UiTranslator::instance().texts_changed.connect(sigc::mem_fun(*this, &OverlayDoneButton::on_retranslated));
    fit();
}

void OverlayDoneButton::_theme_changed() {
    Button::_theme_changed();
    fit();
}

void OverlayDoneButton::on_retranslated() { fit(); }

void OverlayDoneButton::fit() {
    // Guards against re-entry: should a setter below lead to _theme_changed, the nested fit
    // returns and the running one finishes.
    if (_fitting) return;
    _fitting = true;
    double margin_y = 0;
    for (int i = 0; i < 4; ++i) margin_y = std::max(margin_y, style_for(static_cast<ButtonState>(i)).minimum_size().y);
    // The icon may be drawn smaller than its most, never taller than the box leaves room for.
    set_icon_max_width(std::clamp(_box.y - margin_y, MIN_FONT_SIZE, ICON_MAX_WIDTH));
    double size = theme_font_size();
    // Goes down one size at a time: if 30 is too big and 28 fits, it measures 30, 29 and 28. At
    // MIN_FONT_SIZE it stops whatever the measure says.
    for (;; size -= 1) {
        set_font_size_override(size);
        const Vec2 need = Button::get_minimum_size();
        if ((need.x <= _box.x && need.y <= _box.y) || size <= MIN_FONT_SIZE) break;
    }
    _fitted = size;
    _fitting = false;
}
