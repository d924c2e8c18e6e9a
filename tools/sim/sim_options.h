#pragma once
// The command line of wendmoor-sim.
#include <cstdint>
#include <string>
#include <vector>

struct SimOptions {
    int isles = 8;                     // isles to finish, over the worlds in order
    std::string difficulty = "medium";
    uint64_t seed = 1;
    int runs = 1;                      // seeds seed, seed + 1, ... each played from a new game
    std::string data_root;             // empty: the data folder beside the executable
    bool quiet = false;                // the summary line of each run only
    std::vector<std::string> errors;   // unreadable arguments, one sentence each

    static SimOptions parse(const std::vector<std::string>& args);
    static const char* usage();
};
