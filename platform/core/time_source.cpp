/*
 * Gives out one shared time source that starts as the system clock. Callers receive shared
 * ownership, so a source they hold outlives its replacement but does not follow it.
 */
#include "platform/core/time_source.h"

#include <chrono>

double SystemClock::now() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

namespace {
std::shared_ptr<TimeSource>& installed() {
    static std::shared_ptr<TimeSource> s = std::make_shared<SystemClock>();
    return s;
}
}  // namespace

std::shared_ptr<TimeSource> app_time_source() { return installed(); }

void set_app_time_source(std::shared_ptr<TimeSource> source) {
    installed() = source ? std::move(source) : std::make_shared<SystemClock>();
}
