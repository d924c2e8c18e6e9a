/*
 * Keeps a list of live popups, each a label with its point and age, and poses them anew every
 * frame from static curves of age and life. show_popup() appends an entry and switches processing
 * on; _process() ages the entries, drops the expired ones and switches itself off once the list is
 * empty. Entries stay in order of birth, so index 0 is the oldest and the one to go when there are
 * too many.
 */
#include "addons/keelwork/modules/effects/kw_score_popup_component.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/label.h"

KWScorePopupComponent::KWScorePopupComponent() : Control("ScorePopups") {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
    // One spare place, because show_popup() appends before it trims to the maximum.
    _popups.reserve(DEFAULT_MAXIMUM + 1);
}

void KWScorePopupComponent::set_maximum(int maximum) {
    if (maximum < 1) return;
    _maximum = maximum;
    while (get_active_count() > _maximum) _drop(0);
}

void KWScorePopupComponent::set_life(double seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    _life = seconds;
}

void KWScorePopupComponent::set_rise(double pixels) {
    if (std::isfinite(pixels)) _rise = pixels;
}

double KWScorePopupComponent::alpha_at(double age, double life) {
    if (!(life > 0)) return 0;
    double half = life / 2;
    if (!(age > half)) return 1.0;
    if (age >= life) return 0;
    // With a life of 0.9, age 0.675 gives u = 0.5 and an opacity of 0.75.
    double u = (age - half) / half;
    return 1 - u * u;
}

double KWScorePopupComponent::rise_at(double age, double life, double rise) {
    if (!(life > 0) || age >= life) return rise;
    if (!(age > 0)) return 0;
    double left = 1 - age / life;
    return rise * (1 - left * left * left);
}

double KWScorePopupComponent::scale_at(double age, double life) {
    // For a life of 0.9 the scale settles within 0.27 s.
    double settle = life * SETTLE_SHARE;
    if (!(settle > 0) || age >= settle) return 1.0;
    if (!(age > 0)) return START_SCALE;
    double left = 1 - age / settle;
    return 1.0 + (START_SCALE - 1.0) * left * left;
}

Label* KWScorePopupComponent::show_popup(const std::string& text, Vec2 point) {
    auto* label = make_child<Label>("Popup");
    label->set_text(text, TextKind::Key);
    label->set_theme_role(_popup_variation);
    if (_popup_variation.empty()) {
        // With no role of the game's, a popup still reads as one: large and bold.
        label->set_font_size_override(DEFAULT_FONT_SIZE);
        label->set_font_override(ThemeFont{"Noto Sans", 700, false});
    }
    label->set_mouse_filter(MouseFilter::Ignore);
    // The size must be set before the pivot and the pose, as both centre the label by it.
    label->set_size(label->get_combined_minimum_size());
    label->set_pivot_offset(label->size() * 0.5);
    _popups.push_back({Handle<Label>(label), point, 0});
    _pose(_popups.back());
    while (get_active_count() > _maximum) _drop(0);
    set_process(true);
    // The maximum is at least 1 and the trimming starts at the oldest, so the new label is still
    // listed here.
    return label;
}

void KWScorePopupComponent::_pose(const Popup& p) {
    Label* label = p.label.get();
    if (!label) return;
    double s = scale_at(p.age, _life);
    label->set_scale({s, s});
    label->set_modulate(Color(1, 1, 1, alpha_at(p.age, _life)));
    label->set_position(p.point - label->size() * 0.5 - Vec2(0, rise_at(p.age, _life, _rise)));
}

void KWScorePopupComponent::_drop(size_t index) {
    if (Label* label = _popups[index].label.get()) {
        if (is_inside_tree()) {
            label->hide();
            // Freeing is deferred, so the label is hidden first to vanish at once.
            label->queue_free();
        } else {
            remove_child(label).reset();  // no frame will come to free it
        }
    }
    _popups.erase(_popups.begin() + static_cast<long>(index));
}

void KWScorePopupComponent::_process(double delta) {
    // No step forward after a drop: the next entry has moved into index i.
    for (size_t i = 0; i < _popups.size();) {
        Popup& p = _popups[i];
        p.age += delta;
        if (!p.label || p.age >= _life) {
            _drop(i);
            continue;
        }
        _pose(p);
        ++i;
    }
    if (_popups.empty()) set_process(false);
}
