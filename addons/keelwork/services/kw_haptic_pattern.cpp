/*
 * Validates a vibration pattern, reads its pulses and builds patterns from records. The lists may
 * hold values beyond the limits, because clipping happens in the getters, and the total length is
 * summed through those getters so that it matches what is played.
 */
#include "addons/keelwork/services/kw_haptic_pattern.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/log.h"

bool KWHapticPattern::is_valid() const {
    if (pattern_id.empty() || durations_ms.empty()) return false;
    if (amplitudes.size() != durations_ms.size() || gaps_ms.size() != durations_ms.size()) return false;
    for (int32_t d : durations_ms)
        if (d <= 0) return false;
    for (int32_t g : gaps_ms)
        if (g < 0) return false;
    for (float a : amplitudes)
        if (!std::isfinite(a)) return false;
    return true;
}

int32_t KWHapticPattern::get_duration_ms(int index) const {
    if (index < 0 || index >= pulse_count()) return 0;
    return std::clamp(durations_ms[static_cast<size_t>(index)], int32_t{0}, MAX_PULSE_MS);
}

float KWHapticPattern::get_amplitude(int index) const {
    if (index < 0 || index >= static_cast<int>(amplitudes.size())) return 0.0f;
    float a = amplitudes[static_cast<size_t>(index)];
    // The finite test comes first because std::clamp would hand a NaN straight through.
    return std::isfinite(a) ? std::clamp(a, -1.0f, 1.0f) : 0.0f;
}

int32_t KWHapticPattern::get_gap_ms(int index) const {
    if (index < 0 || index >= static_cast<int>(gaps_ms.size())) return 0;
    return std::clamp(gaps_ms[static_cast<size_t>(index)], int32_t{0}, MAX_GAP_MS);
}

double KWHapticPattern::get_total_seconds() const {
    int64_t ms = 0;
    // Pulses of 100 and 200 ms with gaps of 50 and 80 ms give 100 + 50 + 200 = 350 ms, or 0.35 s.
    for (int i = 0; i < pulse_count(); ++i) {
        ms += get_duration_ms(i);
        if (i + 1 < pulse_count()) ms += get_gap_ms(i);
    }
    return static_cast<double>(ms) / 1000.0;
}

std::shared_ptr<KWHapticPattern> KWHapticPattern::from_record(const Value& record) {
    constexpr int64_t lo = std::numeric_limits<int32_t>::min(), hi = std::numeric_limits<int32_t>::max();
    auto p = std::make_shared<KWHapticPattern>();
    p->pattern_id = read_name(member(record, "pattern_id"));
    // A new pattern already holds one default pulse, and the record's entries would otherwise be
    // appended behind it.
    p->durations_ms.clear();
    p->amplitudes.clear();
    p->gaps_ms.clear();
    // An entry that cannot be read still takes its place in the list, as a 0 that is_valid
    // refuses. Dropping it would pair later pulses with the wrong strengths and gaps.
    for (const Value& v : read_array(member(record, "durations_ms")))
        p->durations_ms.push_back(static_cast<int32_t>(read_int_clamped(v, 0, lo, hi)));
    for (const Value& v : read_array(member(record, "amplitudes")))
        p->amplitudes.push_back(static_cast<float>(read_real_clamped(v, 0.0, -1.0, 1.0)));
    // The fallback of -1 is an illegal gap, so an unreadable entry rejects the whole pattern
    // instead of passing as no gap.
    for (const Value& v : read_array(member(record, "gaps_ms")))
        p->gaps_ms.push_back(static_cast<int32_t>(read_int_clamped(v, -1, lo, hi)));
    // Only an absent list is filled in. An empty one that is present has the wrong length and
    // fails the check below.
    if (!has_member(record, "gaps_ms")) p->gaps_ms.assign(p->durations_ms.size(), 0);
    if (!p->is_valid()) {
        log_warning("The vibration pattern \"%s\" is not valid and was left out.", p->pattern_id.c_str());
        return nullptr;
    }
    return p;
}
