#pragma once
// What each player action costs in play time, in seconds: the one place the simulation sets them.
struct PlayerTimes {
    static constexpr double TAP = 1.0;     // a tap on a source
    static constexpr double DRAG = 1.8;    // a drag: a merge, a move, a drop on the sell zone
    static constexpr double BUTTON = 1.2;  // a button: deliver, restore, travel on
};
