#pragma once
// How the game starts, shared by `wendmoor` and the tests: the shell's boot, the game screen in
// the scene registry, and the game's flags (--play presses Play once the title is up; --unlocked
// counts every isle as finished in debug builds).
class GameBoot {
public:
    // Once per process.
    static void install();
};
