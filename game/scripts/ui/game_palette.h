#pragma once
// Colours the game's screens share. The tile rule binds them: every chain's tile rim must stand
// out from each ground a tile lies on (the board's plate and the screen's backdrop).
#include "platform/core/geometry.h"

class GamePalette {
public:
    // The game screen's ground, behind the order cards (node `Backdrop`).
    static constexpr Color BACKDROP{0.043, 0.063, 0.125, 1.0};
};
