/*
 * Works out energy from elapsed time on demand, with no timer. refresh turns the time since
 * _settled_at into points and moves that mark on; spend and grant call it before touching the
 * total. current, can_spend and seconds_to_next see only what the last refresh left.
 */
#include "game/scripts/energy_pool.h"

#include <algorithm>
#include <cmath>

#include "game/scripts/merge_values.h"

EnergyPool::EnergyPool(int pool_maximum, double refill_seconds)
    : _maximum(std::max(1, pool_maximum)),
      _current(_maximum),
      _seconds_per_point(std::isfinite(refill_seconds) ? std::max(0.001, refill_seconds) : 0.001) {}

int EnergyPool::refresh(double now) {
    if (!std::isfinite(now)) return 0;
    if (!_settled) {
        _settled_at = now;
        _settled = true;
        return 0;
    }
    if (now < _settled_at || _current >= _maximum) {
        _settled_at = now;
        return 0;
    }
    // In reals and clamped before converting: a settle time far in the past must not overflow.
    const double earned = std::floor((now - _settled_at) / _seconds_per_point);
    if (earned < 1) return 0;
    const int room = _maximum - _current;
    const int granted = earned >= room ? room : static_cast<int>(earned);
    _current += granted;
    // With 12 seconds per point and 30 elapsed, 2 points are granted and the mark moves 24,
    // keeping 6 seconds served. Reaching the maximum drops the remainder.
    if (_current >= _maximum)
        _settled_at = now;
    else
        _settled_at += earned * _seconds_per_point;
    return granted;
}

bool EnergyPool::spend(int cost, double now) {
    refresh(now);
    if (!can_spend(cost)) return false;
    if (_current >= _maximum && std::isfinite(now)) _settled_at = now;
    _current -= cost;
    return true;
}

void EnergyPool::grant(int amount, double now) {
    refresh(now);
    const int room = _maximum - _current;
    // A negative amount adds nothing, and whatever exceeds the room is lost.
    _current += std::clamp(amount, 0, room);
    if (_current >= _maximum && std::isfinite(now)) _settled_at = now;
}

double EnergyPool::seconds_to_next(double now) const {
    if (_current >= _maximum) return 0.0;
    return std::max(0.0, _seconds_per_point - (now - _settled_at));
}

Value EnergyPool::to_save() const {
    return Value{{"current", _current}, {"settled_at", _settled_at}};
}

void EnergyPool::from_save(const Value& data, double now) {
    if (!data.is_object()) return;
    _current = read_whole(member(data, "current"), _maximum, 0, _maximum);
    _settled_at = read_real(data, "settled_at", now);
    // Must precede refresh, which would otherwise take this for its first call, overwrite the
    // restored mark and grant nothing for the time away.
    _settled = true;
    refresh(now);
}
