#pragma once
// Plays the shipped journey from a new game with the greedy player and a fake clock, checking the
// model's invariants after every action and its record every SAVE_EVERY actions. Each record is read
// back into a new model, as the app does on every start, and play goes on with that model.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/scripts/merge_game.h"
#include "tools/sim/greedy_player.h"
#include "tools/sim/invariant_checker.h"
#include "tools/sim/player_times.h"

class Simulation {
public:
    static constexpr int SAVE_EVERY = 50;
    // A game stuck this long on one isle, or with this many actions, counts as soft-locked.
    static constexpr int MAX_ACTIONS_PER_ISLE = 40000;
    static constexpr double MAX_HOURS_PER_ISLE = 72.0;
    static constexpr double START_TIME = 1.75e9;

    struct IsleStats {
        int world = 0;
        int isle = 0;
        std::string name_key;
        int taps = 0, merges = 0, sales = 0, deliveries = 0, steps = 0, refusals = 0;
        int64_t stars = 0;  // earned on the isle
        int64_t coins = 0;  // earned on the isle, its payout included
        double play_seconds = 0;
        double wait_seconds = 0;
        double energy_wait_seconds = 0;    // the part of the wait with the pool empty
        double recharge_wait_seconds = 0;  // the rest: every source wanted was recharging
        double slowest_call_us = 0;
        std::string slowest_call;
    };

    Simulation(MergeGame::Worlds worlds, std::shared_ptr<const Difficulty> difficulty, uint64_t seed, int isles,
               const PlayerTimes& player = FAST_PLAYER);

    // The seed of the model a record is read back into: the app seeds every new model afresh, so a
    // reload must not start the order book and the model's draws over from the run's seed.
    static uint64_t reload_seed(uint64_t run_seed, int actions);

    // Plays until the isles are finished; false on a broken invariant or a soft lock (see error()).
    bool run();
    const std::vector<IsleStats>& isles() const { return _isles; }
    const std::string& error() const { return _error; }

private:
    bool _act(const GreedyPlayer::Action& action);
    bool _check(InvariantChecker::Call call, bool done);
    bool _save_and_compare();
    void _new_model();
    void _open_isle();
    template <class F>
    auto _timed(const char* name, F&& call);
    bool _fail(std::string why);
    void _spend(double seconds);

    MergeGame::Worlds _worlds;
    std::shared_ptr<const Difficulty> _difficulty;
    uint64_t _seed;
    int _isles_wanted;
    PlayerTimes _times;
    std::shared_ptr<ManualClock> _clock = std::make_shared<ManualClock>(START_TIME);
    std::unique_ptr<MergeGame> _game;
    GreedyPlayer _player;
    InvariantChecker _checker;
    std::vector<IsleStats> _isles;
    int _actions_on_isle = 0;
    double _isle_started = 0;
    int _actions = 0;
    std::string _error;
};
