#pragma once
// What each player action costs in play time, in seconds: the one place the simulation sets them.
struct PlayerTimes {
    const char* name;
    double tap;     // a tap on a source
    double drag;    // a drag: a merge, a move, a drop on the sell zone
    double button;  // a button: deliver, restore, travel on
};

// A player who knows the game and acts at once, and one who takes three seconds over everything.
inline constexpr PlayerTimes FAST_PLAYER{"fast", 1.0, 1.8, 1.2};
inline constexpr PlayerTimes RELAXED_PLAYER{"relaxed", 3.0, 3.0, 3.0};
