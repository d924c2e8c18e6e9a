#pragma once
// Wall-clock seconds since the Unix epoch, from a source that tests and the harness replace.
#include <memory>

class TimeSource {
public:
    virtual ~TimeSource() = default;
    virtual double now() const = 0;
};

class SystemClock final : public TimeSource {
public:
    double now() const override;
};

// A clock that moves only when told to: the headless harness and tests.
class ManualClock final : public TimeSource {
public:
    explicit ManualClock(double start = 0.0) : _now(start) {}
    double now() const override { return _now; }
    void set(double t) { _now = t; }
    void advance(double seconds) { _now += seconds; }

private:
    double _now;
};

// The process's time source; every component that is handed none uses this one.
std::shared_ptr<TimeSource> app_time_source();
void set_app_time_source(std::shared_ptr<TimeSource> source);  // null restores the system clock
