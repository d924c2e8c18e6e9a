/*
 * Runs a clock that alternates between random waits and gusts, and writes the resulting wind into
 * the air component after each advance. _start() draws the first wait once, from _ready() or the
 * first advance(), whichever comes first.
 */
#include "addons/keelwork/modules/motion/kw_wind_gusts.h"

#include <algorithm>
#include <cmath>
#include <numbers>

KWWindGusts::KWWindGusts() : Node("KWWindGusts"), _ticker([this](double step) { advance(step); }) {
    set_process(true);
}

bool KWWindGusts::_gusts_possible() const {
    return std::isfinite(gust_every) && gust_every > 0 && std::isfinite(gust_duration) && gust_duration > 0;
}

void KWWindGusts::_draw_wait() { _wait = gust_every * random.range_real(0.5, 1.5); }

void KWWindGusts::_start() {
    if (_started) return;
    _started = true;
    _gusting = false;
    _clock = 0;
    _draw_wait();
}

double KWWindGusts::get_gust() const {
    if (!_gusting || !(gust_duration > 0)) return 0.0;
    double s = std::sin(std::numbers::pi * std::clamp(_clock / gust_duration, 0.0, 1.0));
    return s * s;
}

Vec2 KWWindGusts::get_wind() const {
    double g = get_gust();
    return g == 0.0 ? base : base * (1.0 + gust_strength * g);
}

void KWWindGusts::advance(double delta) {
    _start();
    if (std::isfinite(delta) && delta > 0 && _gusts_possible()) {
        double left = delta;
        int gusts = 0;
        // With a wait of 1 s and a gust of 1.5 s, a 3 s step uses up both and takes the last 0.5 s
        // off the next wait.
        while (left > 0) {
            if (!_gusting) {
                if (_wait > left) {
                    _wait -= left;
                    break;
                }
                // The rest of the step is dropped here, but the wait stays as it was, so the next
                // advance can start that gust.
                if (gusts++ == MAX_GUSTS_PER_ADVANCE) break;
                left -= _wait;
                _gusting = true;
                _clock = 0;
                // A handler of gust_started may delete this node; the handle tells, and no member
                // may be touched after that.
                Handle<KWWindGusts> self(this);
                gust_started.emit();
                if (!self) return;
            } else {
                if (_clock + left < gust_duration) {
                    _clock += left;
                    break;
                }
                left -= gust_duration - _clock;
                _gusting = false;
                _clock = 0;
                _draw_wait();
            }
        }
    }
    if (KWAirComponent* a = air.get()) a->wind = get_wind();
}

void KWWindGusts::_ready() {
    _start();
    if (KWAirComponent* a = air.get()) a->wind = get_wind();
}

void KWWindGusts::_enter_tree() { _ticker.enter(*this); }

void KWWindGusts::_exit_tree() { _ticker.exit(); }

void KWWindGusts::_process(double delta) { _ticker.frame(delta); }
