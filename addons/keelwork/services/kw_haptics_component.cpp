/*
 * Plays one vibration pattern at a time by adding up frame time and sending each pulse once it is
 * due. play and play_pattern meet in _start, which resets the position, announces the pattern and
 * lets advance send the first pulse; the frame step then calls advance until the pattern ends or
 * is stopped. Signal handlers may start or stop patterns in the middle of this, so the code
 * compares _run with a copy taken before emitting and gives up when it differs.
 */
#include "addons/keelwork/services/kw_haptics_component.h"

#include <algorithm>
#include <cmath>

#include "platform/device/device.h"

namespace {
// Frame steps are sums of binary fractions; a due time reached within this is reached.
constexpr double DUE_SLACK_MS = 1e-6;
}  // namespace

KWHapticsComponent::KWHapticsComponent(std::string name) : Node(std::move(name)) {
    set_process_mode(ProcessMode::Always);
}

bool KWHapticsComponent::is_supported() {
#if defined(__ANDROID__) || defined(__IPHONEOS__)
    return true;
#else
    return false;
#endif
}

void KWHapticsComponent::set_enabled(bool enabled) {
    _enabled = enabled;
    if (!enabled) stop();
}

bool KWHapticsComponent::register_pattern(const KWHapticPattern* pattern) {
    if (!pattern || !pattern->is_valid() || _library.count(pattern->pattern_id)) return false;
    // _current may point into this map. Adding entries to an unordered_map does not move the
    // existing ones, so registering during play is fine, but erasing the running entry would leave
    // the pointer dangling.
    _library.emplace(pattern->pattern_id, *pattern);
    return true;
}

bool KWHapticsComponent::has_pattern(Name pattern_id) const { return _library.count(pattern_id) > 0; }

bool KWHapticsComponent::play(Name pattern_id) {
    if (!_enabled) return false;
    auto it = _library.find(pattern_id);
    if (it == _library.end()) return false;
    return _start(&it->second);
}

bool KWHapticsComponent::play_pattern(const KWHapticPattern* pattern) {
    if (!_enabled || !pattern || !pattern->is_valid()) return false;
    // The copy lets the caller's pattern go away during play. It may overwrite the pattern now
    // running, so _start must follow at once to reset the position.
    if (pattern != &_unregistered) _unregistered = *pattern;
    return _start(&_unregistered);
}

bool KWHapticsComponent::_start(const KWHapticPattern* pattern) {
    _current = pattern;
    ++_run;
    _clock_ms = 0;
    _next = 0;
    _next_due_ms = 0;
    _end_ms = 0;
    for (int i = 0; i < pattern->pulse_count(); ++i) {
        _end_ms += pattern->get_duration_ms(i);
        if (i + 1 < pattern->pulse_count()) _end_ms += pattern->get_gap_ms(i);
    }
    set_process(true);
    const uint64_t run = _run;
    pattern_started.emit(pattern->pattern_id);
    // If a handler has started or stopped a pattern, that newer run has already done its own
    // sending, and this call stays out of it.
    if (run == _run) advance(0.0);
    return true;
}

bool KWHapticsComponent::pulse(int32_t length_ms, double strength) {
    if (!_enabled || length_ms <= 0 || !std::isfinite(strength)) return false;
    _send(std::min(length_ms, KWHapticPattern::MAX_PULSE_MS), std::clamp(strength, -1.0, 1.0));
    return true;
}

// Ends the run without emitting pattern_finished, which is left to a pattern that ran out. A pulse
// already handed to the device is not called back.
void KWHapticsComponent::stop() {
    if (!_current) return;
    _current = nullptr;
    ++_run;
    set_process(false);
}

void KWHapticsComponent::advance(double seconds) {
    if (!_current) return;
    if (std::isfinite(seconds) && seconds > 0) _clock_ms += seconds * 1000.0;
    const uint64_t run = _run;
    // Pulses of 20 and 30 ms with a gap of 50 ms fall due at 0 and 70 ms and end at 100. If one
    // late frame jumps from 0 to 100 ms, the second pulse is sent and the pattern ends in the same
    // call.
    while (_current && run == _run && _next < _current->pulse_count() &&
           static_cast<double>(_next_due_ms) <= _clock_ms + DUE_SLACK_MS) {
        // Position and due time move on before the pulse is sent, so a handler that calls advance
        // cannot send the same pulse twice.
        const int i = _next++;
        // Due times count from the start, so a late frame never shifts the pulses after it.
        _next_due_ms += _current->get_duration_ms(i) + _current->get_gap_ms(i);
        _send(_current->get_duration_ms(i), _current->get_amplitude(i));
    }
    if (!_current || run != _run) return;
    if (_next >= _current->pulse_count() && static_cast<double>(_end_ms) <= _clock_ms + DUE_SLACK_MS) {
        // The id is copied before stop clears _current, and stop comes before the signal so that a
        // handler can start the next pattern without having it stopped here.
        Name id = _current->pattern_id;
        stop();
        pattern_finished.emit(id);
    }
}

void KWHapticsComponent::_send(int32_t length_ms, double strength) {
    pulse_emitted.emit(length_ms, strength);
    Device::instance().vibrate(length_ms, strength);
}
