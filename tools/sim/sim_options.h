#pragma once
// The command line of wendmoor-sim.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/sim/player_times.h"

struct SimOptions {
    static constexpr int REPORT_RUNS = 200;  // seeds a report takes unless told

    int isles = 8;                     // isles to finish, over the worlds in order
    std::vector<std::string> difficulties{"medium"};
    uint64_t seed = 1;
    int runs = 1;                      // seeds seed, seed + 1, ... each played from a new game
    std::vector<PlayerTimes> players{FAST_PLAYER};
    std::string data_root;             // empty: the data folder beside the executable
    bool quiet = false;                // the summary line of each run only
    bool help = false;                 // print the usage and play nothing
    bool report = false;               // the pace table over the seeds instead of each run
    bool check = false;                // with a report: hold the content to its pace targets
    int jobs = 1;                      // runs played side by side
    std::vector<std::string> errors;   // unreadable arguments, one sentence each

    static SimOptions parse(const std::vector<std::string>& args);
    static const char* usage();
};
