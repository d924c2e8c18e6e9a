/*
 * Plays a timed title card by turning one clock into a progress from 0 to 1 and reading scales and
 * opacities off pure curves. play() sets the texts, rewinds the clock, poses the first frame and
 * switches processing on. _process() then advances the clock and hands the progress to _pose(),
 * which applies title_at() and shade_at() to the labels and the shade. At the end it hides the
 * control, stops processing and emits finished.
 */
#include "addons/keelwork/modules/effects/kw_level_intro.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/color_rect.h"
#include "platform/ui/label.h"

namespace {
// The phases of one playing, as shares of the whole.
constexpr double LANDED = 0.3;
// With a TOTAL_TIME of 2 s the hold ends at 1.4 s; the subtitle's quick fade in _pose() starts
// here too.
constexpr double HOLD_END = 0.7;
constexpr double START_SCALE = 3.4;
constexpr double HOLD_DRIFT = 0.04;
constexpr double END_SCALE = 7.0;

// The clamp lets callers overshoot: title_at() passes up to 1.4 and _pose() up to about 2, and
// both simply stay at 1.
inline double smooth(double t) {
    t = std::clamp(t, 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
}  // namespace

KWLevelIntro::KWLevelIntro() : Control("LevelIntro") {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
    _shade = make_child<ColorRect>("Shade", SHADE_COLOR);
    _shade->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    _shade->set_mouse_filter(MouseFilter::Ignore);
    // Top and bottom are both anchored to the vertical middle, so the two offsets are distances
    // from it: -130 to 30 gives a title box 160 high.
    auto band = [this](const char* name, double top, double bottom, double size) {
        auto* l = make_child<Label>(name);
        l->set_anchor(SIDE_LEFT, 0, true);
        l->set_anchor(SIDE_RIGHT, 1, true);
        l->set_anchor(SIDE_TOP, 0.5, true);
        l->set_anchor(SIDE_BOTTOM, 0.5, true);
        l->set_offset(SIDE_TOP, top);
        l->set_offset(SIDE_BOTTOM, bottom);
        l->set_horizontal_alignment(TextAlign::Center);
        l->set_vertical_alignment(VerticalAlign::Center);
        l->set_font_size_override(size);
        l->set_mouse_filter(MouseFilter::Ignore);
        return l;
    };
    _title = band("Title", -130, 30, 120);
    _title->set_font_override(ThemeFont{"Noto Sans", 700, false});
    _subtitle = band("Subtitle", 40, 120, 52);
    hide();
}

KWLevelIntro::TitleLook KWLevelIntro::title_at(double progress, bool reduced) {
    double p = std::clamp(std::isfinite(progress) ? progress : 0.0, 0.0, 1.0);
    TitleLook look;
    if (p < LANDED) {
        double u = p / LANDED;
        double left = 1 - u;
        // Cubic ease-out: halfway to landing the scale is 1 + 2.4 * 0.125 = 1.3.
        look.scale = 1 + (START_SCALE - 1) * left * left * left;
        look.opacity = smooth(u * 1.4);
    } else if (p < HOLD_END) {
        look.scale = 1 + HOLD_DRIFT * (p - LANDED) / (HOLD_END - LANDED);
        look.opacity = 1;
    } else if (p >= 1) {
        look.scale = END_SCALE;
        look.opacity = 0;
    } else {
        double v = (p - HOLD_END) / (1 - HOLD_END);
        // The rush starts from the scale the hold ended on, 1.04, so nothing jumps at HOLD_END.
        double from = 1 + HOLD_DRIFT;
        look.scale = from + (END_SCALE - from) * v * v;
        look.opacity = 1 - smooth(v);
    }
    if (reduced) look.scale = 1;
    return look;
}

double KWLevelIntro::shade_at(double progress) {
    double p = std::clamp(std::isfinite(progress) ? progress : 0.0, 0.0, 1.0);
    if (p < 0.2) return smooth(p / 0.2);
    if (p <= 0.8) return 1;
    return 1 - smooth((p - 0.8) / 0.2);
}

double KWLevelIntro::zoom_scale(double seconds) {
    double p = std::clamp(std::isfinite(seconds) ? seconds / CAMERA_FLIGHT : 0.0, 0.0, 1.0);
    // Halfway through the flight, at 0.75 s, the factor is already 1 + 2 * 0.125 = 1.25.
    double left = 1 - p;
    return 1 + 2 * left * left * left;
}

void KWLevelIntro::play(const std::string& title, const std::string& subtitle) {
    _title->set_text(title, TextKind::Key);
    _subtitle->set_text(subtitle, TextKind::Key);
    _subtitle->set_visible(!subtitle.empty());
    _time = 0;
    _playing = true;
    // Posed before it is shown, so the last pose of an earlier playing does not appear.
    _pose(0);
    show();
    set_process(true);
}

void KWLevelIntro::_resized() {
    if (!_title) return;  // laid out while it is still being built
    _title->set_pivot_offset(_title->size() * 0.5);
    _subtitle->set_pivot_offset(_subtitle->size() * 0.5);
}

void KWLevelIntro::_pose(double progress) {
    TitleLook look = title_at(progress, _reduced_motion);
    _title->set_pivot_offset(_title->size() * 0.5);
    _title->set_scale({look.scale, look.scale});
    _title->set_modulate(Color(1, 1, 1, look.opacity));
    // The subtitle follows the title's fade but leaves the rush early, so it never lingers.
    double sub = progress < HOLD_END ? look.opacity : 1 - smooth((progress - HOLD_END) / 0.15);
    // Reaches 0 at progress 0.85, while the title still has half its opacity.
    _subtitle->set_modulate(Color(1, 1, 1, sub));
    _shade->set_modulate(Color(1, 1, 1, shade_at(progress)));
}

void KWLevelIntro::_process(double delta) {
    if (!_playing) {
        set_process(false);
        return;
    }
    _time += delta;
    double progress = _time / TOTAL_TIME;
    if (progress >= 1) {
        _playing = false;
        set_process(false);
        hide();
        // Emitted last, after the state is cleared, so a handler may call play() again without
        // this call undoing it.
        finished.emit();
        return;
    }
    _pose(progress);
}
