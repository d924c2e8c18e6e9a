/*
 * Draws a plain white rectangle and animates it through two tints: self-modulate carries the
 * colour, modulate the opacity. flash() rewinds the clock and switches processing on, _process()
 * follows alpha_at(), and _end() returns to transparent and idle.
 */
#include "addons/keelwork/modules/effects/kw_screen_flash.h"

#include <cmath>

#include "platform/render/canvas.h"

KWScreenFlash::KWScreenFlash() : Control("ScreenFlash") {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
    set_draws(true);
    set_modulate(Color(1, 1, 1, 0));
    set_self_modulate(_color);
}

double KWScreenFlash::alpha_at(double time, double rise, double release, double peak) {
    if (!(time >= 0)) return 0;
    // A rise of 0 or less cannot enter this branch, so there is no division by zero.
    if (time < rise) return peak * time / rise;
    double after = time - std::max(0.0, rise);
    if (!(release > 0) || after >= release) return 0;
    // With the default constants, 0.175 s gives left = 0.5 and an opacity of 0.55 * 0.25 = 0.1375.
    double left = 1 - after / release;
    return peak * left * left;
}

void KWScreenFlash::set_color(const Color& color) {
    _color = color;
    set_self_modulate(color);
}

void KWScreenFlash::flash(const Color& colour) {
    if (_reduced_motion) return;
    set_color(colour);
    _time = 0;
    _flashing = true;
    set_modulate(Color(1, 1, 1, 0));
    set_process(true);
}

void KWScreenFlash::set_reduced_motion(bool reduced) {
    _reduced_motion = reduced;
    if (reduced && _flashing) _end();
}

void KWScreenFlash::_process(double delta) {
    if (!_flashing) {
        set_process(false);
        return;
    }
    _time += delta;
    // Checked before posing, so the last step goes straight to 0 through _end().
    if (_time >= RISE + RELEASE) {
        _end();
        return;
    }
    set_modulate(Color(1, 1, 1, alpha_at(_time, RISE, RELEASE, PEAK)));
}

void KWScreenFlash::_end() {
    _flashing = false;
    set_modulate(Color(1, 1, 1, 0));
    set_process(false);
}

// White, tinted by the colour at compositing time: a new colour needs no drawing.
void KWScreenFlash::_draw(Canvas& canvas) { canvas.fill_rect({{}, size()}, Color(1, 1, 1)); }
