/*
 * Animates a number from the value now shown to a target along a slowing curve and writes it as
 * text at each step. count_to() records the start, target and duration, _process() advances the
 * elapsed time, and _land() ends the count, by time or under reduced motion. All text goes through
 * _show(), which keeps the unrounded value in _shown so that a later count can start from it.
 */
#include "addons/keelwork/modules/effects/kw_count_up_label.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

KWCountUpLabel::KWCountUpLabel() : Label("CountUpLabel") { _show(0); }

double KWCountUpLabel::value_at(double from, double to, double elapsed, double duration) {
    if (!(duration > 0)) return to;
    double p = std::clamp(elapsed / duration, 0.0, 1.0);
    double left = 1 - p;
    // Halfway through the time, 1 - 0.5³ = 0.875 of the distance is covered: a count from 0 to
    // 1000 shows 875.
    return from + (to - from) * (1 - left * left * left);
}

double KWCountUpLabel::duration_for(double from, double to) {
    double distance = std::abs(to - from);
    // The difference of two huge finite values can overflow to infinity.
    if (!std::isfinite(distance)) return LONGEST;
    // A distance of 999 gives log10(1000) / 12 = 0.25, so the count takes 0.4 + 1.2 * 0.25 = 0.7
    // s.
    double share = std::clamp(std::log10(1 + distance) / std::log10(FAR), 0.0, 1.0);
    return SHORTEST + (LONGEST - SHORTEST) * share;
}

std::string KWCountUpLabel::format_value(double value, const std::string& suffix) {
    // Rounded halves go away from zero, as people count; "%.0f" also serves values past int64,
    // every digit of them.
    double rounded = std::round(value);
    if (rounded == 0) rounded = 0;  // no "-0"
    return format_text("%.0f", rounded) + suffix;
}

void KWCountUpLabel::set_suffix(std::string suffix) {
    _suffix = std::move(suffix);
    _show(_shown);
}

void KWCountUpLabel::set_reduced_motion(bool reduced) {
    _reduced_motion = reduced;
    if (reduced && _counting) _land();
}

void KWCountUpLabel::count_to(double target, double seconds) {
    if (!std::isfinite(target)) return;
    _target = target;
    // A count started during another goes on from the number on screen, without a jump.
    _from = _shown;
    _elapsed = 0;
    _duration = std::isfinite(seconds) && seconds > 0 ? seconds : duration_for(_from, target);
    _counting = true;
    if (_reduced_motion) {
        _land();
        return;
    }
    _show(_from);
    set_process(true);
}

void KWCountUpLabel::_process(double delta) {
    if (!_counting) {
        set_process(false);
        return;
    }
    _elapsed += delta;
    if (_elapsed >= _duration) {
        _land();
        return;
    }
    _show(value_at(_from, _target, _elapsed, _duration));
}

// Shows the target itself, free of the curve's rounding. The signal comes last, so a listener
// reads the final number and may start a new count without this method stopping it.
void KWCountUpLabel::_land() {
    _counting = false;
    set_process(false);
    _show(_target);
    finished.emit();
}

void KWCountUpLabel::_show(double value) {
    _shown = value;
    set_text(format_value(value, _suffix));
}
