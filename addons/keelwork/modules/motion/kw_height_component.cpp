#include "addons/keelwork/modules/motion/kw_height_component.h"

#include <algorithm>
#include <cmath>

KWHeightComponent::KWHeightComponent()
    : Node("KWHeightComponent"), _ticker([this](double step) { advance(step); }) {
    set_process(true);
}

bool KWHeightComponent::launch(double speed) {
    if (!std::isfinite(speed) || speed <= 0) return false;
    vertical_velocity = speed;
    if (!_airborne) {
        _airborne = true;
        _bounce_count = 0;
        took_off.emit();
    }
    return true;
}

double KWHeightComponent::_shadow_t() const {
    if (!(height > 0)) return 0.0;
    if (!(shadow_fade_height > 0)) return 1.0;
    return std::min(1.0, height / shadow_fade_height);
}

double KWHeightComponent::shadow_scale() const {
    double t = _shadow_t();
    return t >= 1.0 ? shadow_minimum_scale : 1.0 + (shadow_minimum_scale - 1.0) * t;
}

double KWHeightComponent::shadow_alpha() const {
    double t = _shadow_t();
    return t >= 1.0 ? shadow_minimum_alpha : 1.0 + (shadow_minimum_alpha - 1.0) * t;
}

void KWHeightComponent::reset() {
    height = 0;
    vertical_velocity = 0;
    _airborne = false;
    _bounce_count = 0;
    _accumulated = 0;
}

void KWHeightComponent::advance(double delta) {
    if (!(delta > 0) || !std::isfinite(delta)) return;
    _accumulated += delta;
    // Slack for rounding, so a 60 Hz world makes exactly one step a frame.
    while (_accumulated >= INTEGRATION_STEP - 1e-9) {
        _accumulated -= INTEGRATION_STEP;
        _step(INTEGRATION_STEP);
    }
    _accumulated = std::max(0.0, _accumulated);
    _place_visual();
}

void KWHeightComponent::_step(double dt) {
    if (!enabled || !std::isfinite(height) || !std::isfinite(vertical_velocity)) return;
    // Without a pull toward the ground a throw would never come down, or never stop bouncing.
    if (!(gravity > 0) || !std::isfinite(gravity)) return;
    if (!_airborne) {
        if (!(height > 0)) return;
        // Set above the ground by hand: it falls from there.
        _airborne = true;
        _bounce_count = 0;
        took_off.emit();
    }
    vertical_velocity -= gravity * dt;
    height += vertical_velocity * dt;
    if (height > 0 || vertical_velocity >= 0) return;
    double impact = -vertical_velocity;
    height = 0;
    const KWBounceProfile* p = bounce_profile.get();
    if (!p || impact < p->minimum_impact_speed) {
        _land(impact);
        return;
    }
    Vec2 out = p->calculate_rebound_velocity({0, impact}, {0, -1}, _bounce_count + 1, surface_restitution_multiplier);
    double rebound = std::max(0.0, -out.y);
    // A rebound that cannot lift it clear of the ground within one step would hit the ground
    // again at once, for ever: that is a landing.
    if (rebound < p->minimum_rebound_speed || rebound <= gravity * dt) {
        _land(impact);
        return;
    }
    ++_bounce_count;
    vertical_velocity = rebound;
    bounced.emit(_bounce_count, impact, rebound);
}

void KWHeightComponent::_land(double impact) {
    vertical_velocity = 0;
    height = 0;
    _airborne = false;
    landed.emit(impact);
}

void KWHeightComponent::_place_visual() {
    Node2D* visual = visual_path.empty() ? nullptr : get_node_as<Node2D>(visual_path);
    // Moving the thing, or what holds it, would move it off its place on the ground.
    if (visual && visual->is_ancestor_of(this)) visual = nullptr;
    if (!visual) {
        _visual.reset();
        return;
    }
    if (visual != _visual.get()) {
        _visual = Handle<Node2D>(visual);
        _rest = visual->position();
    } else if (visual->position() != _placed) {
        // Someone else moved the artwork: its new place is where it rises from.
        _rest = visual->position() - (_placed - _rest);
    }
    _placed = _rest + visual_offset();
    visual->set_position(_placed);
}

void KWHeightComponent::_enter_tree() { _ticker.enter(*this); }

void KWHeightComponent::_exit_tree() { _ticker.exit(); }

void KWHeightComponent::_process(double delta) {
    _ticker.frame(delta);
    _place_visual();
}
