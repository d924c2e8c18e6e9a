/*
 * Draws a row with text at the start and a rounded track with a knob at the end. The on state
 * lives in Button's toggle flag, so a press and set_checked take the same path; this code reads it
 * back when drawing and describing.
 */
#include "platform/ui/check_button.h"

#include <cmath>

#include "platform/render/canvas.h"
#include "platform/render/text_layout.h"

CheckButton::CheckButton(std::string name, std::string text, TextKind kind)
    : Button(std::move(name), std::move(text), kind) {
    set_toggle_mode(true);
    set_alignment(TextAlign::Left);
}

// With content from x 20 to 420 and y 20 to 100, the switch gets x 420 - 104 = 316 and y 20 + (80
// - 56) / 2 = 32.
Rect2 CheckButton::switch_rect() const {
    Rect2 content = style_for(draw_state()).content_rect({{}, size()});
    return {content.right() - SWITCH_WIDTH, std::floor(content.position.y + (content.size.y - SWITCH_HEIGHT) / 2),
            SWITCH_WIDTH, SWITCH_HEIGHT};
}

void CheckButton::draw_content(Canvas& canvas, const Rect2& content) {
    Rect2 text_area = content;
    text_area.size.x = std::max(0.0, content.size.x - extra_content_size().x);
    if (!shown_text().empty()) {
        auto layout = TextLayout::make(shown_text(), text_style(), -1);
        double y = content.position.y + (content.size.y - layout->size().y) / 2;
        canvas.draw_text(*layout, {text_area.position.x, std::round(y)}, font_color());
    }
    Rect2 sw = switch_rect();
    bool on = is_checked();
    Color track = on ? theme_color("switch_on_color", Color(0.36, 0.78, 0.55, 1))
                     : theme_color("switch_off_color", Color(0.35, 0.38, 0.44, 1));
    if (is_disabled()) track = track.with_alpha(0.5);
    canvas.fill_rounded_rect(sw, CornerRadii(SWITCH_HEIGHT / 2), track);
    // The knob is 56 - 12 = 44 across, which leaves 6 on every side: its centre sits 28 from the
    // track's right end when on, 28 from the left when off.
    double knob = SWITCH_HEIGHT - 12;
    Vec2 centre{on ? sw.right() - 6 - knob / 2 : sw.left() + 6 + knob / 2, sw.position.y + SWITCH_HEIGHT / 2};
    canvas.fill_circle(centre, knob / 2, theme_color("switch_knob_color", Color(0.97, 0.97, 0.98, 1)));
}

const StyleBox& CheckButton::default_style(ButtonState state) const {
    // A form row: a faint plate that lights on hover and darkens while held.
    static const StyleBox styles[4] = {
        StyleBox::flat(Color(1, 1, 1, 0.04), 20, 20),
        StyleBox::flat(Color(1, 1, 1, 0.08), 20, 20),
        StyleBox::flat(Color(0, 0, 0, 0.15), 20, 20),
        StyleBox::flat(Color(1, 1, 1, 0.02), 20, 20),
    };
    // The table is indexed by the state's value, so its rows must stay in the order of
    // ButtonState.
    return styles[static_cast<int>(state)];
}

void CheckButton::describe(Value& out) const {
    Button::describe(out);
    out["checked"] = is_checked();
}
