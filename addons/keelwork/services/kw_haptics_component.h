#pragma once
// The vibration player: a library of registered patterns, one pattern played at a time pulse by
// pulse on the frame step, each pulse announced and handed to the device, and a master switch.
// It runs whatever the tree-wide stop, so cards shown during a pause can still be felt.
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "addons/keelwork/services/kw_haptic_pattern.h"
#include "platform/scene/node.h"

class KWHapticsComponent : public Node {
public:
    explicit KWHapticsComponent(std::string name = "Haptics");
    const char* kind() const override { return "KWHapticsComponent"; }

    // Off stops the running pattern and refuses everything until switched on again.
    void set_enabled(bool enabled);
    bool is_enabled() const { return _enabled; }

    // Keeps a copy under the pattern's id; false for none, an invalid pattern or a taken id.
    bool register_pattern(const KWHapticPattern* pattern);
    bool register_pattern(const KWHapticPattern& pattern) { return register_pattern(&pattern); }
    bool has_pattern(Name pattern_id) const;

    // Starts a pattern from its first pulse, replacing one that runs; the first pulse goes out
    // inside the call. False, with nothing sent, while off, for an unknown id or invalid pattern.
    bool play(Name pattern_id);
    bool play_pattern(const KWHapticPattern* pattern);
    bool play_pattern(const KWHapticPattern& pattern) { return play_pattern(&pattern); }
    // One pulse beside any running pattern, clipped like a pattern's; false while off, for a length
    // of 0 or less or a strength that is not a number.
    bool pulse(int32_t length_ms, double strength = 1.0);
    void stop();

    // Sends every pulse that has come due and ends the pattern when its last pulse has run out.
    void advance(double seconds);
    bool is_playing() const { return _current != nullptr; }
    // Empty while idle.
    Name get_pattern_id() const { return _current ? _current->pattern_id : Name(); }

    // Whether the platform really vibrates (phones). Pulses go to the device layer everywhere; on
    // a desktop it records them.
    static bool is_supported();

    Signal<Name> pattern_started;
    Signal<int, double> pulse_emitted;
    Signal<Name> pattern_finished;

protected:
    void _process(double delta) override { advance(delta); }

private:
    bool _start(const KWHapticPattern* pattern);
    void _send(int32_t length_ms, double strength);

    bool _enabled = true;
    std::unordered_map<Name, KWHapticPattern> _library;
    KWHapticPattern _unregistered;  // the copy play_pattern plays
    const KWHapticPattern* _current = nullptr;
    uint64_t _run = 0;  // changes whenever a pattern starts or stops, so handlers may restart it
    double _clock_ms = 0;
    int _next = 0;
    int64_t _next_due_ms = 0;
    int64_t _end_ms = 0;
};
