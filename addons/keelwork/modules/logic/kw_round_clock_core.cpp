/*
 * Counts a round down and reports it through signals, with the round number telling advance
 * whether a listener replaced the round during a tick.
 */
#include "addons/keelwork/modules/logic/kw_round_clock_core.h"

#include <algorithm>
#include <cmath>

bool KWRoundClockCore::start() { return start(_duration); }

bool KWRoundClockCore::start(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return false;
    ++_round;
    _remaining = seconds;
    _running = true;
    set_paused(false);
    tick.emit(_remaining);
    return true;
}

void KWRoundClockCore::advance(double seconds) {
    if (!_running || _paused || !(seconds >= 0)) return;
    uint64_t round = _round;
    // A step past the end stops at zero: 0.25 left and a step of 1 announce 0, not -0.75.
    _remaining = std::max(0.0, _remaining - seconds);
    tick.emit(_remaining);
    if (_round != round || !_running || _remaining > 0) return;
    _running = false;
    // Lifts a pause made inside the last tick, which does not hold back the end.
    set_paused(false);
    finished.emit();
}

void KWRoundClockCore::pause() {
    if (_running) set_paused(true);
}

void KWRoundClockCore::resume() { set_paused(false); }

void KWRoundClockCore::stop() {
    if (!_running) return;
    ++_round;
    _running = false;
    set_paused(false);
}

void KWRoundClockCore::set_paused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    pause_changed.emit(paused);
}
