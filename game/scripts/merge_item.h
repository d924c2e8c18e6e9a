#pragma once
// One rung of a chain: its name, picture and coin worth.
#include <cstdint>

#include "platform/core/name.h"
#include "platform/core/picture.h"
#include "platform/core/value.h"

struct MergeItem {
    static constexpr int64_t MAX_VALUE = 1'000'000'000'000;

    Name name_key;
    Picture texture;
    int64_t value = 1;

    // Missing or damaged members take their defaults.
    static MergeItem from_value(const Value& v);
};
