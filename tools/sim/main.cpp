// wendmoor-sim: plays the shipped journey through the model alone and reports its pace.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game/scripts/difficulty.h"
#include "game/scripts/world_set.h"
#include "platform/core/log.h"
#include "platform/core/records.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/simulation.h"

namespace {
std::string minutes(double seconds) { return format_text("%5.1f min", seconds / 60.0); }

void print_isle(const Simulation::IsleStats& s) {
    std::printf("  world %d isle %d %-22s taps %4d merges %4d sales %3d deliveries %3d steps %d stars %3lld "
                "coins %6lld  play %s  wait %s (energy %s)  slowest %s %.0f us\n",
                s.world + 1, s.isle + 1, s.name_key.c_str(), s.taps, s.merges, s.sales, s.deliveries, s.steps,
                static_cast<long long>(s.stars), static_cast<long long>(s.coins), minutes(s.play_seconds).c_str(),
                minutes(s.wait_seconds).c_str(), minutes(s.energy_wait_seconds).c_str(), s.slowest_call.c_str(),
                s.slowest_call_us);
}

void print_worlds(const std::vector<Simulation::IsleStats>& isles) {
    int world = -1;
    double play = 0, wait = 0;
    auto flush = [&] {
        if (world >= 0) std::printf("  world %d in all: play %s  wait %s\n", world + 1, minutes(play).c_str(), minutes(wait).c_str());
    };
    for (const auto& s : isles) {
        if (s.world != world) {
            flush();
            world = s.world;
            play = wait = 0;
        }
        play += s.play_seconds;
        wait += s.wait_seconds;
    }
    flush();
}
}  // namespace

int main(int argc, char** argv) {
    const SimOptions options = SimOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.errors.empty()) {
        for (const auto& e : options.errors) std::fprintf(stderr, "wendmoor-sim: %s\n", e.c_str());
        std::fputs(SimOptions::usage(), stderr);
        return 2;
    }
    std::filesystem::path root = options.data_root;
    if (root.empty()) {
        std::error_code ec;
        root = std::filesystem::canonical("/proc/self/exe", ec).parent_path() / "data";
    }
    RecordLoader::instance().set_data_root(root);
    auto set = RecordLoader::instance().load<WorldSet>(WorldSet::SHIPPED_PATH);
    auto difficulty = RecordLoader::instance().load<Difficulty>("game/resources/difficulty/" + options.difficulty);
    if (!set || set->playable().empty() || !difficulty) {
        std::fprintf(stderr, "wendmoor-sim: the shipped records could not be read under %s.\n", root.c_str());
        return 2;
    }

    int failures = 0;
    for (int run = 0; run < options.runs; ++run) {
        const uint64_t seed = options.seed + static_cast<uint64_t>(run);
        Simulation sim(set->playable(), difficulty, seed, options.isles);
        const bool ok = sim.run();
        double play = 0, wait = 0;
        for (const auto& s : sim.isles()) play += s.play_seconds, wait += s.wait_seconds;
        std::printf("%s seed %llu, %s: %zu isles, play %s, wait %s\n", ok ? "ok" : "FAILED",
                    static_cast<unsigned long long>(seed), options.difficulty.c_str(), sim.isles().size(),
                    minutes(play).c_str(), minutes(wait).c_str());
        if (!options.quiet) {
            for (const auto& s : sim.isles()) print_isle(s);
            print_worlds(sim.isles());
        }
        if (!ok) {
            std::fprintf(stderr, "wendmoor-sim: %s\n", sim.error().c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
