/*
 * Sweeps a band of gloss across a control at regular intervals by driving one kernel parameter.
 * The look settings live in the kernel's material, while the timing lives here as a clock kept
 * within one sweep period. Whatever changes the clock, the timing or the band's extent must end in
 * _push_progress, which turns the clock into the band's position. Entering the tree restarts the
 * clock from the sweep offset and, under a container, hooks the overlay to the parent's size;
 * leaving undoes both the hooks and the processing.
 */
#include "addons/keelwork/modules/effects/kw_gloss_overlay.h"

#include <cmath>

#include "addons/keelwork/modules/effects/kw_gloss_kernel.h"
#include "platform/render/layer.h"
#include "platform/ui/container.h"

namespace {
// fmod keeps the sign of t, so a negative time is lifted by one period: -1 with a period of 4
// gives 3. The period must be above zero.
double wrap(double t, double period) {
    double r = std::fmod(t, period);
    return r < 0 ? r + period : r;
}
inline double smooth(double t) { return t * t * (3 - 2 * t); }
}  // namespace

KWGlossOverlay::KWGlossOverlay() : Control("GlossOverlay"), _material(std::make_shared<KWGlossKernel>()) {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
    set_draws(true);
    ensure_layer()->set_kernel(_material);
    _push_progress();
}

KWGlossOverlay::~KWGlossOverlay() = default;

// Refuses infinite and NaN values, leaving the old one in place; otherwise passes on set_param's
// answer.
bool KWGlossOverlay::_set(const char* param, double value) {
    if (!std::isfinite(value)) return false;
    return _material->set_param(param, value);
}

void KWGlossOverlay::set_gloss_color(const Color& color) { _material->set_param("gloss_color", color); }
Color KWGlossOverlay::get_gloss_color() const { return _material->get_color("gloss_color"); }
void KWGlossOverlay::set_band_width(double width) {
    // Width and lean feed _band_reach, so the band's position has to be worked out again;
    // strength, sheen and fade do not.
    if (_set("band_width", width)) _push_progress();
}
double KWGlossOverlay::get_band_width() const { return _material->get_float("band_width"); }
void KWGlossOverlay::set_band_strength(double strength) { _set("band_strength", strength); }
double KWGlossOverlay::get_band_strength() const { return _material->get_float("band_strength"); }
void KWGlossOverlay::set_band_lean(double lean) {
    if (_set("band_lean", lean)) _push_progress();
}
double KWGlossOverlay::get_band_lean() const { return _material->get_float("band_lean"); }
void KWGlossOverlay::set_top_sheen(double sheen) { _set("top_sheen", sheen); }
double KWGlossOverlay::get_top_sheen() const { return _material->get_float("top_sheen"); }
void KWGlossOverlay::set_top_falloff(double falloff) { _set("top_falloff", falloff); }
double KWGlossOverlay::get_top_falloff() const { return _material->get_float("top_falloff"); }
void KWGlossOverlay::set_edge_fade(double fade) { _set("edge_fade", fade); }
double KWGlossOverlay::get_edge_fade() const { return _material->get_float("edge_fade"); }

void KWGlossOverlay::set_sweep_period(double seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative periods,
    // which wrap could not take.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    _sweep_period = seconds;
    _elapsed = wrap(_elapsed, _sweep_period);
    _push_progress();
}

void KWGlossOverlay::set_sweep_duration(double seconds) {
    if (!std::isfinite(seconds)) return;
    // Kept as given: zero or less stops the sweep, and more than the period is cut only in
    // _push_progress, so a longer period set later can use it in full.
    _sweep_duration = seconds;
    _push_progress();
}

void KWGlossOverlay::set_sweep_offset(double seconds) {
    if (!std::isfinite(seconds)) return;
    _sweep_offset = seconds;
    // Moves the running sweep at once. The offset itself is stored unwrapped, and _enter_tree
    // wraps it again by the period in force then.
    _elapsed = wrap(seconds, _sweep_period);
    _push_progress();
}

void KWGlossOverlay::_advance(double delta) {
    if (!std::isfinite(delta) || delta <= 0) return;
    // Kept within one period, so a long run keeps its precision.
    _elapsed = wrap(_elapsed + delta, _sweep_period);
    _push_progress();
}

double KWGlossOverlay::get_progress() const { return _material->get_float("progress"); }

// With a width of 0.18 and a lean of -0.35 this is 0.09 + 0.175 + 0.02 = 0.285, so a sweep runs
// from -0.285 to 1.285.
double KWGlossOverlay::_band_reach() const {
    // Half the band, and half the slant over the panel's height, with a little to spare.
    return std::max(0.0, get_band_width()) / 2 + std::abs(get_band_lean()) / 2 + 0.02;
}

void KWGlossOverlay::_push_progress() {
    double duration = std::min(_sweep_duration, _sweep_period);
    double reach = _band_reach();
    // Between sweeps the band waits at least a whole panel width beyond its reach, so even a very
    // wide or slanted one stays out of sight.
    double progress = std::min(PARKED_PROGRESS, -1 - reach);
    if (duration > 0 && _elapsed < duration) {
        // From just off the left edge to just off the right, wherever the band leans.
        progress = -reach + (1 + 2 * reach) * smooth(_elapsed / duration);
    }
    _material->set_param("progress", progress);
}

void KWGlossOverlay::_fit_parent() {
    if (auto* p = parent_control()) set_rect({{0, 0}, p->size()});
}

void KWGlossOverlay::_enter_tree() {
    Control::_enter_tree();
    _elapsed = wrap(_sweep_offset, _sweep_period);
    _push_progress();
    // A container parent places its children inside its content margins: cover it whole anyway.
    if (auto* c = dynamic_cast<Container*>(parent())) {
        _parent_sorted = c->sort_children.connect(sigc::mem_fun(*this, &KWGlossOverlay::_fit_parent));
        _parent_resized = c->resized.connect(sigc::mem_fun(*this, &KWGlossOverlay::_fit_parent));
        // The signals only tell of later changes, so the first fit is made here.
        _fit_parent();
    }
    set_process(true);
}

void KWGlossOverlay::_exit_tree() {
    // Cut before leaving, so that a former parent no longer resizes this overlay.
    _parent_sorted.disconnect();
    _parent_resized.disconnect();
    set_process(false);
    Control::_exit_tree();
}
