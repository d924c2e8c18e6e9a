/*
 * Counts down by the frame delta and emits a signal on reaching zero, once or repeatedly.
 */
#include "platform/scene/timer.h"

void Timer::start(double seconds) {
    if (seconds > 0) _wait_time = seconds;
    _left = _wait_time;
    _running = true;
    set_process(true);
}

void Timer::stop() {
    _running = false;
    set_process(false);
}

void Timer::_ready() {
    if (_autostart) start();
}

void Timer::_process(double delta) {
    if (!_running) return;
    _left -= delta;
    if (_left > 0) return;
    if (_one_shot) {
        stop();
    } else {
        // Carries the overshoot over: a wait of 1.0 with -0.2 left gives 0.8. A frame longer than
        // the whole wait emits once and starts afresh.
        _left += _wait_time;
        if (_left <= 0) _left = _wait_time;
    }
    timeout.emit();
}
