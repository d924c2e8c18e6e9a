#pragma once
// Whole energy points up to a maximum, given back one per period from the wall clock.
//
// The pool never reads a clock: every call that depends on time takes `now`. The part of a period
// already served is never lost, a full pool banks no time, and a clock that runs backwards
// restarts the countdown without granting anything.
#include "platform/core/value.h"

class EnergyPool {
public:
    explicit EnergyPool(int pool_maximum = 60, double refill_seconds = 12.0);

    int maximum() const { return _maximum; }
    int current() const { return _current; }
    double seconds_per_point() const { return _seconds_per_point; }
    double settled_at() const { return _settled_at; }
    bool is_settled() const { return _settled; }

    // Grants the points earned since the settle time; answers how many.
    int refresh(double now);
    bool can_spend(int cost) const { return cost >= 0 && _current >= cost; }
    bool spend(int cost, double now);
    void grant(int amount, double now);
    // 0 when full; does not refresh.
    double seconds_to_next(double now) const;

    Value to_save() const;
    // Anything but a map changes nothing; otherwise restores and grants the time away at once.
    void from_save(const Value& data, double now);

private:
    int _maximum;
    int _current;
    double _seconds_per_point;
    double _settled_at = 0.0;
    bool _settled = false;
};
