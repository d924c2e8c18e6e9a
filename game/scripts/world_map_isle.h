#pragma once
// Where one isle sits on its world's painting, in shares of the painting's width and height.
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/value.h"

struct WorldMapIsle {
    static constexpr Color DEFAULT_TINT{0.92, 0.93, 0.97, 1.0};

    Vec2 label_at{0, 0};
    Color tint = DEFAULT_TINT;
    Vec2 veil_center{0.5, 0.5};
    Vec2 veil_radius{0.3, 0.25};
    std::vector<Vec2> steps;  // one restoration socket per step, in step order

    static WorldMapIsle from_value(const Value& v);
};
