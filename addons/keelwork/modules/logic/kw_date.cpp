/*
 * Finds the device's calendar date for a clock time and converts dates to and from their stored
 * form.
 */
#include "addons/keelwork/modules/logic/kw_date.h"

#include <cmath>
#include <ctime>
#include <limits>

#include "platform/core/time_source.h"

KWDate KWDate::today() { return local_date_at(app_time_source()->now()); }

KWDate KWDate::local_date_at(double unix_seconds) {
    // time_t cannot hold every double; far-off times read as the epoch rather than overflow.
    constexpr double LIMIT = 253402300799.0;  // the last second of year 9999
    if (!std::isfinite(unix_seconds) || std::fabs(unix_seconds) > LIMIT) unix_seconds = 0;
    // Rounds down, not toward zero: -0.5 must become -1, a second before the epoch, where a bare
    // cast would give 0.
    std::time_t t = static_cast<std::time_t>(std::floor(unix_seconds));
    std::tm local{};
    if (!localtime_r(&t, &local)) return KWDate{};
    // tm counts years from 1900 and months from 0, so 126 and 8 mean September 2026.
    return KWDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Value KWDate::to_value() const { return Value{{"year", year}, {"month", month}, {"day", day}}; }

std::optional<KWDate> KWDate::from_value(const Value& value) {
    // Lies outside all three ranges, so no accepted number can equal it.
    constexpr int64_t NONE = std::numeric_limits<int64_t>::min();
    int64_t y = read_int(value, "year", NONE, -999999, 999999);
    int64_t m = read_int(value, "month", NONE, 1, 12);
    int64_t d = read_int(value, "day", NONE, 1, 31);
    if (y == NONE || m == NONE || d == NONE) return std::nullopt;
    return KWDate{static_cast<int>(y), static_cast<int>(m), static_cast<int>(d)};
}
