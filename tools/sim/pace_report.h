#pragma once
// The pace of the journey over many seeds: per difficulty, player and isle, the median and the worst
// of play and of waiting, the wait split into the pool's energy and the sources' recharge; and the
// pace targets the shipped content keeps.
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tools/sim/simulation.h"

class PaceReport {
public:
    // What a new player's first isle and the journey must keep (fast player, medians unless said).
    // Two are aims, reported but not held, because the rules of play put them out of the content's
    // reach: the worst seed's wait on the first isle (orders draw their rungs at random, and a top
    // order needs a rung no order asks for before two steps are paid), and on hard the first world's
    // later isles against its first, which asks the full collection of five chains none of which
    // was met before, while every later isle carries chains over.
    static constexpr double FIRST_ISLE_MIN_PLAY = 180.0;  // seconds of play on the first isle
    static constexpr double FIRST_ISLE_MAX_WAIT = 60.0;   // seconds any one seed waits there
    static constexpr double DIFFICULTY_STEP = 0.15;       // medium over easy and hard over medium, in play
    static constexpr double MAX_RISE = 2.0;               // an isle's play against the isle before it

    struct Spread {
        double median = 0;
        double worst = 0;
    };
    struct Row {
        int world = 0;
        int isle = 0;
        std::string name_key;
        Spread taps, play, wait, energy, recharge;
    };
    struct Figures {
        std::vector<Row> isles;  // in journey order
        Row journey;
        int seeds = 0;                       // runs added, finished or not
        std::vector<uint64_t> failed_seeds;  // runs that broke or locked; their isles are left out
    };

    // One run of a difficulty by a player (PlayerTimes::name).
    void add(const std::string& difficulty, const std::string& player, uint64_t seed, bool finished,
             const std::vector<Simulation::IsleStats>& isles);
    // Nothing when no run was added for the pair.
    std::optional<Figures> figures(const std::string& difficulty, const std::string& player) const;

    // One table per difficulty, in the order first added: the fast player beside the relaxed one.
    void print(std::FILE* out) const;
    // One line per target, led by "ok" or "FAIL", over the fast player's runs; false when one fails.
    bool check(std::vector<std::string>& lines) const;

private:
    struct Runs {
        std::vector<uint64_t> seeds;
        std::vector<bool> finished;
        std::vector<std::vector<Simulation::IsleStats>> isles;
    };
    static Figures _figures_of(const Runs& runs);

    std::vector<std::string> _difficulties;                       // in the order first added
    std::map<std::string, std::vector<std::string>> _players;     // per difficulty, in that order
    std::map<std::pair<std::string, std::string>, Runs> _runs;
};
