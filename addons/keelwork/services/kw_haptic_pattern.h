#pragma once
// A named vibration pattern: pulse lengths, strengths and the gap after each pulse, in three
// parallel lists. Reads are clipped to the ranges the device accepts.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/name.h"
#include "platform/core/value.h"

class KWHapticPattern {
public:
    static constexpr int32_t MAX_PULSE_MS = 5000;
    static constexpr int32_t MAX_GAP_MS = 10000;
    static constexpr const char* RECORD_TYPE = "kw_haptic_pattern";

    // A new pattern is one usable pulse.
    Name pattern_id = "pulse";
    std::vector<int32_t> durations_ms{20};
    std::vector<float> amplitudes{0.5f};
    std::vector<int32_t> gaps_ms{0};

    // A non-empty id, at least one pulse, lists of equal length, every length above 0, no gap
    // below 0 and finite strengths.
    bool is_valid() const;
    int pulse_count() const { return static_cast<int>(durations_ms.size()); }
    // Each is 0 for an index outside its list.
    int32_t get_duration_ms(int index) const;  // clipped to MAX_PULSE_MS
    float get_amplitude(int index) const;      // clamped to -1 ... 1
    int32_t get_gap_ms(int index) const;       // clipped to MAX_GAP_MS
    // Every pulse and the gaps between them; the gap after the last pulse does not count.
    double get_total_seconds() const;

    // From a record {"pattern_id", "durations_ms", "amplitudes", "gaps_ms"}; missing gaps are 0.
    // None (with a warning) when the pattern it describes is invalid.
    static std::shared_ptr<KWHapticPattern> from_record(const Value& record);
};
