#pragma once
// A timed round counted down to zero: the time left is announced at the start and after every
// step, each change between paused and running once, and the end of the round exactly once.
// KWRoundClock is the node that steps it every frame; a host that drives time itself uses this.
#include <cstdint>

#include "platform/core/signal.h"

class KWRoundClockCore {
public:
    static constexpr double DEFAULT_DURATION = 60.0;

    KWRoundClockCore() = default;
    KWRoundClockCore(const KWRoundClockCore&) = delete;
    KWRoundClockCore& operator=(const KWRoundClockCore&) = delete;

    // The length a start without an argument counts down.
    void set_duration(double seconds) { _duration = seconds; }
    double get_duration() const { return _duration; }

    // Starts a round (a running or paused one starts over). Refused (false, nothing changed)
    // for a length that is not a finite number above 0.
    bool start();
    bool start(double seconds);
    // One step of the count; ignored while not running or paused, and for a step that is
    // negative or not a number, which would add time.
    void advance(double seconds);
    void pause();
    void resume();
    // Ends the round without finishing it (a paused clock announces that it runs no more).
    void stop();

    bool is_paused() const { return _paused; }
    bool is_running() const { return _running; }
    double get_remaining() const { return _remaining; }

    Signal<double> tick;  // (remaining)
    Signal<bool> pause_changed;
    Signal<> finished;

private:
    void set_paused(bool paused);

    double _duration = DEFAULT_DURATION;
    double _remaining = 0;
    bool _running = false;
    bool _paused = false;
    // Bumped by every start and stop, so a listener that restarts or stops the clock inside
    // `tick` is not followed by the old round's end.
    uint64_t _round = 0;
};
