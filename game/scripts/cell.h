#pragma once
// A board cell: (column, row) with (0, 0) at the top left; NO_CELL stands for none.
#include "platform/core/geometry.h"

using Cell = Vec2i;

inline constexpr Cell NO_CELL{-1, -1};
