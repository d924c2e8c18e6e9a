#pragma once
// One step of an isle's restoration, paid in stars; it may open a chain.
#include <cstdint>

#include "platform/core/name.h"
#include "platform/core/value.h"

struct RestorationStep {
    Name name_key;
    Name done_key;
    int64_t stars = 3;
    Name unlocks_chain;  // empty: opens none

    static RestorationStep from_value(const Value& v);
};
