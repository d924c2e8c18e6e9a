#pragma once
// A calendar date (year, month, day) and the device's local date today.
#include <optional>

#include "platform/core/value.h"

struct KWDate {
    int year = 1970;
    int month = 1;
    int day = 1;

    // The local calendar date at the app time source's current time.
    static KWDate today();
    // The local calendar date at `unix_seconds`; a non-finite time reads as the epoch.
    static KWDate local_date_at(double unix_seconds);

    // The stored form: {"year": Y, "month": M, "day": D}.
    Value to_value() const;
    // None unless all three members are whole numbers and the month and day are in range.
    static std::optional<KWDate> from_value(const Value& value);

    friend bool operator==(const KWDate&, const KWDate&) = default;
};
