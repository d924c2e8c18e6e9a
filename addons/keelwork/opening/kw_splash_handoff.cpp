#include "addons/keelwork/opening/kw_splash_handoff.h"

#include <algorithm>
#include <cmath>

#include "addons/keelwork/modules/fx/kw_disintegrate_kernel.h"
#include "platform/render/layer.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/texture_rect.h"

namespace {
double smoothstep(double e0, double e1, double x) {
    double t = std::clamp((x - e0) / (e1 - e0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}
}  // namespace

KWSplashHandoff::KWSplashHandoff(std::string name) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
}

KWSplashHandoff::~KWSplashHandoff() = default;

void KWSplashHandoff::_ready() {
    _build();
    set_process(_state != State::Finished);
}

void KWSplashHandoff::_build() {
    if (_built) return;
    _built = true;
    _ground_now = _state == State::Finished ? _settles_to : _ground;
    _backdrop = make_child<ColorRect>("Backdrop", _ground_now);
    _backdrop->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    _backdrop->set_mouse_filter(MouseFilter::Ignore);
    // The ground turns by fading this in over it: the compositor blends, nothing is redrawn.
    // It stands from the start, unseen, so its one drawing falls in the first frame.
    _settle = _backdrop->make_child<ColorRect>("Settle", _settles_to);
    _settle->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    _settle->set_mouse_filter(MouseFilter::Ignore);
    _settle->set_modulate(Color(1, 1, 1, 0));
    _icon_rect = make_child<TextureRect>("Icon", _icon);
    _icon_rect->set_stretch_mode(StretchMode::Scale);
    _icon_rect->set_mouse_filter(MouseFilter::Ignore);
    _material = std::make_shared<KWDisintegrateKernel>();
    _material->set_param(KWDisintegrateKernel::GRAIN, DISSOLVE_GRAIN);
    _material->set_param(KWDisintegrateKernel::EMBER_WIDTH, DISSOLVE_EMBER_WIDTH);
    _material->set_param(KWDisintegrateKernel::DRIFT, DISSOLVE_DRIFT);
    _material->set_param(KWDisintegrateKernel::PROGRESS, _progress);
    _icon_rect->ensure_layer()->set_kernel(_material);
    _icon_rect->set_visible(_icon.is_loaded() && _state != State::Finished);
    _layout_icon();
}

Rect2 KWSplashHandoff::icon_rect() const {
    Vec2 s = size();
    double edge = std::max(0.0, std::min(s.x, s.y) * _icon_share);
    return {(s.x - edge) / 2, (s.y - edge) / 2, edge, edge};
}

void KWSplashHandoff::_layout_icon() {
    if (_icon_rect) _icon_rect->set_rect(icon_rect());
}

void KWSplashHandoff::_resized() { _layout_icon(); }

Color KWSplashHandoff::get_ground_color() const {
    if (_built) return _ground_now;
    return _state == State::Finished ? _settles_to : _ground;
}

void KWSplashHandoff::_process(double delta) {
    if (_state == State::Finished) {
        set_process(false);
        return;
    }
    // Without an icon (or one whose file did not load) there is nothing to hand over: the
    // opening goes on at once.
    if (!_icon.is_loaded()) {
        _finish();
        return;
    }
    _clock += std::max(0.0, delta);
    double hold = std::max(0.0, _hold);
    if (_clock < hold) return;
    _state = State::Dissolving;
    double u = _seconds > 0 ? std::min(1.0, (_clock - hold) / _seconds) : 1.0;
    // Frame steps add up with rounding; the frame that lands on the end ends it.
    if (u > 1.0 - 1e-9) u = 1.0;
    _show(u);
    if (u >= 1.0) _finish();
}

void KWSplashHandoff::_show(double u) {
    // The icon breaks slowly, then quickly; the ground turns while the pieces are in the air.
    _progress = u >= 1.0 ? 1.0 : smoothstep(0.0, 1.0, u);
    if (_material) _material->set_param(KWDisintegrateKernel::PROGRESS, _progress);
    double turn = u >= 1.0 ? 1.0 : smoothstep(0.15, 0.85, u);
    _ground_now = _ground.lerp(_settles_to, turn);
    if (_settle) _settle->set_modulate(Color(1, 1, 1, turn));
}

void KWSplashHandoff::skip() {
    if (_state == State::Finished) return;
    if (_icon_rect) _icon_rect->hide();
    _finish();
}

void KWSplashHandoff::_finish() {
    if (_state == State::Finished) return;
    _state = State::Finished;
    _ground_now = _settles_to;
    if (_backdrop) _backdrop->set_color(_settles_to);
    if (_settle) _settle->hide();
    set_process(false);
    finished.emit();
}
