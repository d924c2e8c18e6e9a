/*
 * Turns the argument list into a SimOptions in one pass, noting a sentence for each argument it
 * cannot use instead of stopping at the first. Words and ranges are checked as each option is met,
 * while whatever depends on several options together waits until the loop is done, so their order
 * on the line does not matter. The options come back filled in either way, so the caller has to
 * look at errors before using them.
 */
#include "tools/sim/sim_options.h"

#include <charconv>

namespace {
// from_chars takes no leading blank or plus sign, and the test on end refuses leftovers, so "", "
// 12" and "12x" all fail. On "12x" out already holds 12, so it counts only when this returns true.
bool to_number(const std::string& text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

// The figures in this text are typed by hand: the 200 seeds, the 50 actions and the seconds per
// action repeat REPORT_RUNS, Simulation::SAVE_EVERY and the PlayerTimes constants, and must change
// with them.
const char* SimOptions::usage() {
    return "usage: wendmoor-sim [--isles N] [--difficulty easy|medium|hard] [--seed S] [--runs R]\n"
           "                    [--player fast|relaxed] [--data-root DIR] [--quiet] [--help]\n"
           "       wendmoor-sim --report [--check] [--difficulty D] [--player P] [--seed S] [--runs R] [--jobs J]\n"
           "\n"
           "Plays the shipped journey from a new game with a greedy player and a fake clock, checking the\n"
           "model after every action. Every 50 actions the game record is saved and read back into a new\n"
           "model, as the app does on each start; that model's seed is drawn from the run's seed and the\n"
           "number of actions so far, so the orders and outputs after a reload differ as they would in play.\n"
           "\n"
           "--player    fast (1 s a tap, 1.8 s a drag, 1.2 s a button) or relaxed (3 s every action)\n"
           "--report    per difficulty (all three unless one is named) and per isle, the median and worst\n"
           "            play and wait over the seeds (200 unless told), the wait split into the pool's\n"
           "            energy and the sources' recharge, for the fast and the relaxed player (or the one named)\n"
           "--check     with --report: fail unless the content keeps its pace targets\n"
           "--jobs      runs played side by side (1 to 16)\n";
}

SimOptions SimOptions::parse(const std::vector<std::string>& args) {
    SimOptions o;
    bool runs_given = false, difficulty_given = false, player_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like, so "--isles --quiet" reports a bad
        // number and leaves quiet unset. On null the error is already noted, so the branches below
        // just skip.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                o.errors.push_back(a + " needs " + what + ".");
                return nullptr;
            }
            return &args[++i];
        };
        long long n = 0;
        if (a == "--isles") {
            if (auto v = value("a number of isles")) {
                if (to_number(*v, n) && n >= 1 && n <= 1000) o.isles = static_cast<int>(n);
                else o.errors.push_back("--isles takes a whole number from 1 to 1000.");
            }
        } else if (a == "--difficulty") {
            if (auto v = value("easy, medium or hard")) {
                // The list is replaced, not extended: of two --difficulty options the last good
                // one counts. The flag lets a report tell a named medium from the default one.
                if (*v == "easy" || *v == "medium" || *v == "hard") o.difficulties = {*v}, difficulty_given = true;
                else o.errors.push_back("--difficulty takes easy, medium or hard.");
            }
        } else if (a == "--seed") {
            if (auto v = value("a seed")) {
                // 0 is refused because it would ask the model for a random seed.
                if (to_number(*v, n) && n >= 1) o.seed = static_cast<uint64_t>(n);
                else o.errors.push_back("--seed takes a whole number of at least 1.");
            }
        } else if (a == "--runs") {
            if (auto v = value("a number of runs")) {
                if (to_number(*v, n) && n >= 1 && n <= 10000) o.runs = static_cast<int>(n), runs_given = true;
                else o.errors.push_back("--runs takes a whole number from 1 to 10000.");
            }
        } else if (a == "--player") {
            if (auto v = value("fast or relaxed")) {
                if (*v == "fast") o.players = {FAST_PLAYER}, player_given = true;
                else if (*v == "relaxed") o.players = {RELAXED_PLAYER}, player_given = true;
                else o.errors.push_back("--player takes fast or relaxed.");
            }
        } else if (a == "--jobs") {
            if (auto v = value("a number of jobs")) {
                if (to_number(*v, n) && n >= 1 && n <= 16) o.jobs = static_cast<int>(n);
                else o.errors.push_back("--jobs takes a whole number from 1 to 16.");
            }
        } else if (a == "--data-root") {
            if (auto v = value("a folder")) o.data_root = *v;
        } else if (a == "--quiet") {
            o.quiet = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--report") {
            o.report = true;
        } else if (a == "--check") {
            o.check = true;
        } else {
            o.errors.push_back("Unknown argument \"" + a + "\".");
        }
    }
    if (o.check && !o.report) o.errors.push_back("--check goes with --report.");
    // A refused --runs leaves its flag unset, so the report's default stands beside the error.
    if (o.report && !runs_given) o.runs = REPORT_RUNS;
    if (o.report && !difficulty_given) o.difficulties = {"easy", "medium", "hard"};
    if (o.report && !player_given) o.players = {FAST_PLAYER, RELAXED_PLAYER};
    return o;
}
