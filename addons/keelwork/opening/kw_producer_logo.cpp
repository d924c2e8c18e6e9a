/*
 * Plays a timed producer card in which one clock decides everything shown. _process() advances the
 * clock and calls _apply_frame(), which takes a Look from _look_at() and writes it to the card,
 * backdrop, mark and shine material. skip() only records when the exit starts and ends; the next
 * frames blend from there. At the end _finish() stops the jingle and emits the signal. The
 * children are built once, so the logo, text keys, backdrop and jingle must be set before _ready()
 * or the first _apply_frame().
 */
#include "addons/keelwork/opening/kw_producer_logo.h"

#include <algorithm>
#include <cmath>

#include "addons/keelwork/modules/fx/kw_shine_kernel.h"
#include "addons/keelwork/services/kw_save_store.h"
#include "addons/keelwork/ui/kw_translated_label.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/render/layer.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/vbox_container.h"

namespace {
double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }
double smooth(double x) {
    double t = clamp01(x);
    return t * t * (3 - 2 * t);
}
// Fast at first, then slowing: half the time gives 0.875 of the way.
double ease_out_cubic(double x) {
    double t = 1 - clamp01(x);
    return 1 - t * t * t;
}
// The share of a step of this length done at `elapsed`; a step of no length is done at once.
double step_share(double elapsed, double length) {
    // Handled apart to avoid dividing by zero; before its start such a step still counts as not
    // begun.
    if (length <= 0) return elapsed >= 0 ? 1.0 : 0.0;
    return clamp01(elapsed / length);
}
// How long after the fade-in begins the mark settles into place.
constexpr double SETTLE_EXTRA = 0.5;
// Where the mark stands: a square of this share of the width (at most of the height), centred.
constexpr double MARK_WIDTH_SHARE = 0.74;
constexpr double MARK_HEIGHT_SHARE = 0.42;
}  // namespace

KWProducerLogo::KWProducerLogo(std::string name) : Control(std::move(name)) {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
}

KWProducerLogo::~KWProducerLogo() = default;

bool KWProducerLogo::set_shine_times(std::vector<double> times) {
    // Keeps the list at exactly one finite entry, which the timeline methods read by index without
    // checking.
    if (times.size() != 1 || !std::isfinite(times[0])) return false;
    _shine_times = std::move(times);
    return true;
}

// 3.0 + 0.6 = 3.6 seconds with the default times; once skipped, the recorded end replaces the sum.
double KWProducerLogo::get_total_time() const {
    if (_skip_at >= 0) return _skip_end;
    return std::max(0.0, _time_fade_out_start) + std::max(0.0, _time_fade_out);
}

double KWProducerLogo::get_shine_duration() const {
    return std::max(0.0, _time_fade_out_start - _shine_times[0]);
}

bool KWProducerLogo::is_sweeping(double t) const {
    if (!is_artwork_mode() || _motion_reduced || get_shine_duration() <= 0) return false;
    // False from the skip on, although _look_at() may still be fading the band out.
    if (_skip_at >= 0 && t >= _skip_at) return false;
    return t >= _shine_times[0] && t < _time_fade_out_start;
}

// The look as if no skip had happened; _look_at() builds on it.
KWProducerLogo::Look KWProducerLogo::_plain_look_at(double t) const {
    Look look;
    double shown = smooth(step_share(t, _time_fade_in));
    double out = step_share(t - std::max(0.0, _time_fade_out_start), _time_fade_out);
    double leaving = smooth(out);
    look.ground_alpha = 1 - leaving;
    // In the pixel exit the card keeps its alpha and the material's dissolve takes the mark away,
    // while the ground fades in both kinds of exit.
    if (_uses_pixel_exit()) {
        look.card_alpha = shown;
        look.dissolve = out;
    } else {
        look.card_alpha = shown * (1 - leaving);
    }
    if (is_artwork_mode() && !_motion_reduced) {
        double start = _shine_times[0], length = get_shine_duration();
        if (length > 0 && t >= start && t < _time_fade_out_start) {
            look.band = SHINE_STRENGTH;
            // With the default times the lap runs from 1.7 to 3.0, so at 2.35 it is 0.65 / 1.3 =
            // 0.5.
            look.lap = (t - start) / length;
        }
        // Settling outlasts the fade-in: 1.3 seconds by default. At 0.65 the eased share is 0.875,
        // so the scale is 0.94 + 0.06 * 0.875 = 0.9925.
        double settle = std::max(0.0, _time_fade_in) + SETTLE_EXTRA;
        look.scale = SETTLE_FROM + (1 - SETTLE_FROM) * ease_out_cubic(step_share(t, settle));
    }
    return look;
}

KWProducerLogo::Look KWProducerLogo::_look_at(double t) const {
    if (_skip_at < 0 || t < _skip_at) return _plain_look_at(t);
    // A skip leaves from the look it had, whatever that was.
    Look look = _plain_look_at(_skip_at);
    // Everything is blended from the look at the skip, so nothing jumps; scale and lap stay frozen
    // there. Halfway through, a dissolve of 0.5 has become 0.75.
    double k = smooth(step_share(t - _skip_at, _skip_end - _skip_at));
    if (_uses_pixel_exit()) look.dissolve += (1 - look.dissolve) * k;
    else look.card_alpha *= 1 - k;
    look.ground_alpha *= 1 - k;
    look.band *= 1 - k;
    return look;
}

double KWProducerLogo::get_ground_alpha() const { return _backdrop ? _backdrop->modulate().a : 1.0; }

double KWProducerLogo::get_mark_scale() const { return _mark ? _mark->scale().x : 1.0; }

void KWProducerLogo::_ready() {
    _build();
    _apply_frame(_clock);
    // The first frame may already have finished a card of no length, and processing must then stay
    // off.
    set_process(!_finished);
}

void KWProducerLogo::_build() {
    // Both _ready() and _apply_frame() call this, in either order, so a second call must not add
    // the children again.
    if (_built) return;
    _built = true;
    _backdrop = make_child<ColorRect>("Backdrop", _backdrop_color);
    _backdrop->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    _backdrop->set_mouse_filter(MouseFilter::Ignore);
    if (is_artwork_mode()) {
        _mark = make_child<TextureRect>("Logo", _logo);
        _mark->set_stretch_mode(StretchMode::KeepAspectCentered);
        _mark->set_mouse_filter(MouseFilter::Ignore);
        _material = std::make_shared<KWShineKernel>();
        _material->set_param(KWShineKernel::ALPHA_ONLY, 1.0);
        _mark->ensure_layer()->set_kernel(_material);
        // Places the mark by the present size; _resized() repeats it for later ones.
        _layout_mark();
    } else {
        auto* rows = make_child<VBoxContainer>("TextFallback");
        rows->set_anchors_and_offsets_preset(LayoutPreset::Center);
        rows->set_grow_direction(GrowDirection::Both, GrowDirection::Both);
        rows->set_alignment(BoxAlignment::Center);
        rows->set_mouse_filter(MouseFilter::Ignore);
        auto* name = rows->make_child<KWTranslatedLabel>("ProducerName");
        name->set_theme_role("ProducerLogoName");
        name->set_horizontal_alignment(TextAlign::Center);
        name->set_key(_name_key);
        if (!_subtitle_key.empty()) {
            auto* subtitle = rows->make_child<KWTranslatedLabel>("ProducerSubtitle");
            subtitle->set_theme_role("ProducerLogoSubtitle");
            subtitle->set_horizontal_alignment(TextAlign::Center);
            subtitle->set_key(_subtitle_key);
        }
    }
    if (_jingle) {
        _player = make_child<AudioStreamPlayer>("Jingle");
        _player->set_stream(_jingle);
        _player->set_bus(_jingle_bus);
    }
}

// At 1080 by 1920 the edge is the smaller of 799.2 and 806.4, floored to 799. The pivot is the
// mark's centre, so the settling scale grows it evenly on all sides.
void KWProducerLogo::_layout_mark() {
    if (!_mark) return;
    Vec2 s = size();
    // Whole units keep the mark on the pixel grid at rest.
    double edge = std::floor(std::max(0.0, std::min(s.x * MARK_WIDTH_SHARE, s.y * MARK_HEIGHT_SHARE)));
    _mark->set_rect({std::round((s.x - edge) / 2), std::round((s.y - edge) / 2), edge, edge});
    _mark->set_pivot_offset({edge / 2, edge / 2});
}

void KWProducerLogo::_resized() { _layout_mark(); }

void KWProducerLogo::_start_jingle() {
    // Set before the checks, so a card without a jingle or with a silent one does not try again
    // each frame.
    _jingle_started = true;
    double level = std::min(1.0, _jingle_volume);
    if (!_player || !(level > SILENT_VOLUME)) return;
    // Turns the linear level into decibels: 0.5 gives about -6 - 6.02 = -12.02. The silence check
    // above keeps zero away from the logarithm.
    _player->set_volume_db(JINGLE_BASE_DB + 20.0 * std::log10(level));
    _player->play();
}

void KWProducerLogo::_process(double delta) {
    if (_finished) {
        set_process(false);
        return;
    }
    if (!_jingle_started) _start_jingle();
    _clock += std::max(0.0, delta);
    _apply_frame(_clock);
}

void KWProducerLogo::skip() {
    if (_finished || _skip_at >= 0) return;
    // Read before _skip_at is set, since get_total_time() answers with _skip_end from then on.
    double end = get_total_time();
    if (_clock >= end) return;
    _skip_at = _clock;
    // Takes at most half of the time left, so a skip always ends sooner: at 3.4 of 3.6 seconds the
    // exit lasts 0.1 and ends at 3.5.
    _skip_end = _clock + std::min(SKIP_EXIT, (end - _clock) * 0.5);
}

// Leaves _clock alone, so a caller can show any time, but a t at or past the end finishes the card
// for good.
void KWProducerLogo::_apply_frame(double t) {
    _build();
    Look look = _look_at(t);
    set_modulate(Color(1, 1, 1, look.card_alpha));
    _backdrop->set_modulate(Color(1, 1, 1, look.ground_alpha));
    if (_mark) _mark->set_scale({look.scale, look.scale});
    if (_material) {
        _material->set_param(KWShineKernel::PROGRESS, look.lap);
        _material->set_param(KWShineKernel::BAND_STRENGTH, look.band);
        _material->set_param(KWShineKernel::DISSOLVE, look.dissolve);
    }
    if (_player && _player->is_playing() && _skip_at >= 0 && t >= _skip_at) {
        // The jingle leaves with the card.
        double k = step_share(t - _skip_at, _skip_end - _skip_at);
        // The floor of 1e-4 keeps the logarithm finite when the exit is complete.
        double level = std::min(1.0, _jingle_volume) * std::max(1e-4, 1 - k);
        _player->set_volume_db(JINGLE_BASE_DB + 20.0 * std::log10(level));
    }
    // Comes last, so the final look is already in place when the end is announced.
    if (!_finished && t >= get_total_time()) _finish();
}

void KWProducerLogo::_finish() {
    // Set before the signal goes out, so a listener that calls skip() or _apply_frame() cannot
    // cause a second announcement.
    _finished = true;
    if (_player) _player->stop();
    set_process(false);
    finished.emit();
}

double KWProducerLogo::read_stored_music_volume(std::string_view save_path, int64_t schema_version, Name key,
                                                double fallback) {
    KWSaveStore store;
    // Set before configure(), so the store is read-only from its first use of the path.
    store.set_read_only(true);
    // The one key is declared with the fallback as its value; a failed setup, a missing key or an
    // unreadable value each lead back to that fallback.
    if (!store.configure(save_path, schema_version, {{key, Value(fallback)}})) return fallback;
    auto values = store.load_values();
    auto it = values.find(key);
    return it == values.end() ? fallback : read_real(it->second, fallback);
}
