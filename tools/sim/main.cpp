// wendmoor-sim: plays the shipped journey through the model alone and reports its pace.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game/scripts/difficulty.h"
#include "game/scripts/world_set.h"
#include "platform/core/log.h"
#include "platform/core/records.h"
#include "tools/sim/pace_report.h"
#include "tools/sim/sim_options.h"
#include "tools/sim/simulation.h"

namespace {
// The fixed width keeps columns aligned: 90 seconds become "  1.5 min".
std::string minutes(double seconds) { return format_text("%5.1f min", seconds / 60.0); }

// World and isle indices start at zero and are printed from one. The strings made by minutes live
// until the printf call ends, so their c_str pointers stay valid.
void print_isle(const Simulation::IsleStats& s) {
    std::printf("  world %d isle %d %-22s taps %4d merges %4d sales %3d deliveries %3d steps %d stars %3lld "
                "coins %6lld  play %s  wait %s (energy %s, recharge %s)  slowest %s %.0f us\n",
                s.world + 1, s.isle + 1, s.name_key.c_str(), s.taps, s.merges, s.sales, s.deliveries, s.steps,
                static_cast<long long>(s.stars), static_cast<long long>(s.coins), minutes(s.play_seconds).c_str(),
                minutes(s.wait_seconds).c_str(), minutes(s.energy_wait_seconds).c_str(),
                minutes(s.recharge_wait_seconds).c_str(), s.slowest_call.c_str(), s.slowest_call_us);
}

// Relies on the isles of one world standing next to each other, as a total is printed whenever the
// world changes and once more at the end. The starting value -1 suppresses a total before the
// first isle and for an empty list.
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

struct Job {
    std::string difficulty;
    PlayerTimes player;
    uint64_t seed;
};

// Holds copies of what a run produced, because the Simulation itself is gone when its turn in the
// loop ends.
struct Outcome {
    bool ok = false;
    std::string error;
    std::vector<Simulation::IsleStats> isles;
};

// Plays every job, `threads` at a time; the outcomes come back in the jobs' order.
std::vector<Outcome> play(const std::vector<Job>& jobs, const MergeGame::Worlds& worlds,
                          const std::map<std::string, std::shared_ptr<const Difficulty>>& difficulties, int isles,
                          int threads) {
    // Sized up front so that no thread makes the vector grow; each writes only to the element of
    // the job it drew, which needs no lock.
    std::vector<Outcome> outcomes(jobs.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment hands every index to exactly one thread, and a thread stops once
        // its number is past the last job. A long run therefore holds up its own thread while the
        // others go on drawing jobs.
        for (std::size_t i; (i = next++) < jobs.size();) {
            Simulation sim(worlds, difficulties.at(jobs[i].difficulty), jobs[i].seed, isles, jobs[i].player);
            outcomes[i].ok = sim.run();
            outcomes[i].error = sim.error();
            outcomes[i].isles = sim.isles();
        }
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works too: 8 threads for 3 jobs start 2
    // extra ones, and a limit of 1 starts none.
    for (int t = 1; t < std::min<int>(threads, static_cast<int>(jobs.size())); ++t) pool.emplace_back(work);
    work();
    // All threads must be joined before the outcomes are returned, since they write into that
    // local vector.
    for (auto& t : pool) t.join();
    return outcomes;
}
}  // namespace

int main(int argc, char** argv) {
    const SimOptions options = SimOptions::parse(std::vector<std::string>(argv + 1, argv + argc));
    if (!options.errors.empty()) {
        for (const auto& e : options.errors) std::fprintf(stderr, "wendmoor-sim: %s\n", e.c_str());
        std::fputs(SimOptions::usage(), stderr);
        // Exit code 2 stands for bad options or unreadable records, 1 for a failed run or a missed
        // pace check, 0 for success.
        return 2;
    }
    if (options.help) {
        std::fputs(SimOptions::usage(), stdout);
        return 0;
    }
    std::filesystem::path root = options.data_root;
    if (root.empty()) {
        std::error_code ec;
        // By default the data lies beside the executable, whatever the working directory. If the
        // link cannot be resolved, the error code overload returns an empty path and the root
        // becomes the relative "data".
        root = std::filesystem::canonical("/proc/self/exe", ec).parent_path() / "data";
    }
    // Must come before the first load, which reads below this root.
    RecordLoader::instance().set_data_root(root);
    auto set = RecordLoader::instance().load<WorldSet>(WorldSet::SHIPPED_PATH);
    std::map<std::string, std::shared_ptr<const Difficulty>> difficulties;
    for (const auto& name : options.difficulties)
        if (auto d = RecordLoader::instance().load<Difficulty>("game/resources/difficulty/" + name)) difficulties[name] = d;
    // A difficulty that failed to load is absent from the map, so comparing the sizes catches it
    // before play looks names up with at().
    if (!set || set->playable().empty() || difficulties.size() != options.difficulties.size()) {
        std::fprintf(stderr, "wendmoor-sim: the shipped records could not be read under %s.\n", root.c_str());
        return 2;
    }
    // Every isle's records stay loaded for the whole process, so reloads and new runs read no files.
    std::vector<std::shared_ptr<const void>> kept;
    for (const auto& world : set->playable())
        for (const auto& isle : world->playable_levels()) {
            // Pointers to const void let one vector own records of different types. This loading
            // is done before play starts any thread.
            kept.push_back(isle->load_catalogue());
            kept.push_back(isle->load_track());
        }

    // Seeds count up from the given one, so seed 10 with 3 runs plays 10, 11 and 12. Each
    // difficulty and player gets the same seeds, which makes their figures comparable.
    std::vector<Job> jobs;
    for (const auto& difficulty : options.difficulties)
        for (const PlayerTimes& player : options.players)
            for (int run = 0; run < options.runs; ++run)
                jobs.push_back({difficulty, player, options.seed + static_cast<uint64_t>(run)});
    const std::vector<Outcome> outcomes = play(jobs, set->playable(), difficulties, options.isles, options.jobs);

    int failures = 0;
    PaceReport report;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        const Job& job = jobs[i];
        const Outcome& o = outcomes[i];
        // A failed run is counted but not skipped: the isles it did record are still reported or
        // printed.
        if (!o.ok) {
            std::fprintf(stderr, "wendmoor-sim: %s player, %s\n", job.player.name, o.error.c_str());
            ++failures;
        }
        if (options.report) {
            report.add(job.difficulty, job.player.name, job.seed, o.ok, o.isles);
            continue;
        }
        double play_seconds = 0, wait = 0;
        for (const auto& s : o.isles) play_seconds += s.play_seconds, wait += s.wait_seconds;
        std::printf("%s seed %llu, %s: %zu isles, play %s, wait %s\n", o.ok ? "ok" : "FAILED",
                    static_cast<unsigned long long>(job.seed), job.difficulty.c_str(), o.isles.size(),
                    minutes(play_seconds).c_str(), minutes(wait).c_str());
        if (!options.quiet) {
            for (const auto& s : o.isles) print_isle(s);
            print_worlds(o.isles);
        }
    }
    if (!options.report) return failures == 0 ? 0 : 1;
    report.print(stdout);
    std::vector<std::string> lines;
    const bool kept_pace = report.check(lines);
    std::printf("pace targets (medians of the fast player unless said):\n");
    for (const auto& line : lines) std::printf("  %s\n", line.c_str());
    // Missed pace targets change the exit code only when the check option is set; failed runs do
    // so in any case.
    return failures == 0 && (!options.check || kept_pace) ? 0 : 1;
}
