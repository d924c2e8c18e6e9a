/*
 * Collects the isle figures of many runs under their difficulty and player, reduces them to
 * medians and worst values, prints them as tables and judges them against the pace targets. The
 * runs are kept whole as they are added, and printing and checking each compute the figures afresh
 * from them. Separate lists of difficulties and players remember the order in which they first
 * appeared, and both outputs follow it. Runs that did not finish are listed by seed but kept out
 * of the medians.
 */
#include "tools/sim/pace_report.h"

#include <algorithm>

#include "platform/core/log.h"

namespace {
// Takes its values by copy because it sorts them. For 2, 4, 6, 100 the median is (4 + 6) / 2 = 5
// and the worst 100; an odd count takes the middle value. Without values the default Spread is
// returned.
PaceReport::Spread spread_of(std::vector<double> values) {
    PaceReport::Spread s;
    if (values.empty()) return s;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    s.median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    s.worst = values.back();
    return s;
}

std::string minutes(double seconds) { return format_text("%.1f min", seconds / 60.0); }

// Two fields of 5 and a slash make 11 characters, the width of the column titles in print.
std::string cell(const PaceReport::Spread& s) { return format_text("%5.1f/%5.1f", s.median / 60.0, s.worst / 60.0); }

std::string isle_label(const PaceReport::Row& row) {
    return format_text("%d-%d %s", row.world + 1, row.isle + 1, row.name_key.c_str());
}

std::string seed_list(const std::vector<uint64_t>& seeds) {
    std::string text;
    // Lists at most 20 seeds, so a report with many failures keeps a readable line; the dots show
    // that more follow.
    for (std::size_t i = 0; i < seeds.size() && i < 20; ++i)
        text += (i ? ", " : "") + std::to_string(seeds[i]);
    if (seeds.size() > 20) text += ", ...";
    return text;
}
}  // namespace

void PaceReport::add(const std::string& difficulty, const std::string& player, uint64_t seed, bool finished,
                     const std::vector<Simulation::IsleStats>& isles) {
    if (std::find(_difficulties.begin(), _difficulties.end(), difficulty) == _difficulties.end())
        _difficulties.push_back(difficulty);
    auto [it, added] = _runs.try_emplace({difficulty, player});
    // try_emplace leaves an existing entry alone and reports whether it made a new one, so a
    // player is listed once per difficulty however many runs arrive.
    if (added) _players[difficulty].push_back(player);
    Runs& runs = it->second;
    // The three vectors run in parallel: index k means the same run in each, so they must grow
    // together.
    runs.seeds.push_back(seed);
    runs.finished.push_back(finished);
    runs.isles.push_back(isles);
}

PaceReport::Figures PaceReport::_figures_of(const Runs& runs) {
    Figures f;
    f.seeds = static_cast<int>(runs.seeds.size());
    // Pointers spare copying whole runs and stay valid because runs is not changed here.
    std::vector<const std::vector<Simulation::IsleStats>*> done;
    for (std::size_t k = 0; k < runs.seeds.size(); ++k) {
        if (runs.finished[k]) done.push_back(&runs.isles[k]);
        else f.failed_seeds.push_back(runs.seeds[k]);
    }
    // With no finished run the isle list stays empty, a case that print and check both test for.
    if (done.empty()) return f;
    // Holds one value per finished run for each measure, so that a spread can be taken across
    // runs.
    struct Columns {
        std::vector<double> taps, play, wait, energy, recharge;
        void add(double t, double p, double w, double e, double r) {
            taps.push_back(t), play.push_back(p), wait.push_back(w), energy.push_back(e), recharge.push_back(r);
        }
        void into(Row& row) const {
            row.taps = spread_of(taps), row.play = spread_of(play), row.wait = spread_of(wait);
            row.energy = spread_of(energy), row.recharge = spread_of(recharge);
        }
    };
    // The first finished run fixes the number of isles and their labels. Further isles in a longer
    // run are ignored, and a shorter run just adds fewer values.
    const std::vector<Simulation::IsleStats>& first = *done.front();
    std::vector<Columns> isles(first.size());
    Columns journey;
    for (const auto* run : done) {
        double t = 0, p = 0, w = 0, e = 0, r = 0;
        for (std::size_t i = 0; i < run->size() && i < isles.size(); ++i) {
            const Simulation::IsleStats& s = (*run)[i];
            isles[i].add(s.taps, s.play_seconds, s.wait_seconds, s.energy_wait_seconds, s.recharge_wait_seconds);
            t += s.taps, p += s.play_seconds, w += s.wait_seconds, e += s.energy_wait_seconds;
            r += s.recharge_wait_seconds;
        }
        // The journey is summed per run before the median is taken, so it need not equal the sum
        // of the isle medians. Runs of (1, 9), (2, 2) and (9, 1) have isle medians of 2 and 2 but
        // a journey median of 10.
        journey.add(t, p, w, e, r);
    }
    for (std::size_t i = 0; i < isles.size(); ++i) {
        Row row;
        row.world = first[i].world;
        row.isle = first[i].isle;
        row.name_key = first[i].name_key;
        isles[i].into(row);
        f.isles.push_back(row);
    }
    // This key also tells print to use the plain label instead of a world and isle number.
    f.journey.name_key = "journey";
    journey.into(f.journey);
    return f;
}

// Gives nullopt for a pair that was never added. Print and check dereference the result directly
// because they take their names from the lists that add fills together with _runs.
std::optional<PaceReport::Figures> PaceReport::figures(const std::string& difficulty, const std::string& player) const {
    auto it = _runs.find({difficulty, player});
    if (it == _runs.end()) return std::nullopt;
    return _figures_of(it->second);
}

void PaceReport::print(std::FILE* out) const {
    for (const std::string& difficulty : _difficulties) {
        const std::vector<std::string>& players = _players.at(difficulty);
        std::vector<Figures> figs;
        for (const auto& p : players) figs.push_back(*figures(difficulty, p));
        const Runs& first_runs = _runs.at({difficulty, players.front()});
        std::string outcome = "every run finished";
        for (std::size_t p = 0; p < players.size(); ++p)
            if (!figs[p].failed_seeds.empty())
                outcome = format_text("%zu %s runs did not finish (seeds %s)", figs[p].failed_seeds.size(),
                                      players[p].c_str(), seed_list(figs[p].failed_seeds).c_str());
        std::fprintf(out, "%s: %d seeds from %llu, %s; minutes, median/worst\n", difficulty.c_str(), figs.front().seeds,
                     static_cast<unsigned long long>(first_runs.seeds.front()), outcome.c_str());
        std::string head = format_text("  %-26s %9s", "", "");
        std::string columns = format_text("  %-26s %9s", "isle", "taps");
        for (const auto& p : players) {
            // Four columns of 11 and the three spaces between them make the 47 characters of a
            // player's heading.
            head += format_text(" | %-47s", (" " + p + " player").c_str());
            columns += format_text(" | %11s %11s %11s %11s", "play", "wait", "energy", "recharge");
        }
        std::fprintf(out, "%s\n%s\n", head.c_str(), columns.c_str());
        // The row is chosen by a function passed in, so isles and the journey share one layout.
        // The label and taps come from the first player, the times from every player.
        auto line = [&](auto row_of) {
            const Row& lead = row_of(figs.front());
            std::string text = format_text("  %-26s %4.0f/%4.0f", lead.name_key == "journey" ? "journey" : isle_label(lead).c_str(),
                                           lead.taps.median, lead.taps.worst);
            for (const Figures& f : figs) {
                const Row& r = row_of(f);
                text += " | " + cell(r.play) + " " + cell(r.wait) + " " + cell(r.energy) + " " + cell(r.recharge);
            }
            std::fprintf(out, "%s\n", text.c_str());
        };
        for (std::size_t i = 0; i < figs.front().isles.size(); ++i) {
            bool everywhere = true;
            // An isle is printed only if every player has figures for it, which also keeps the
            // index in range for all of them.
            for (const Figures& f : figs) everywhere &= i < f.isles.size();
            if (everywhere) line([i](const Figures& f) -> const Row& { return f.isles[i]; });
        }
        if (!figs.front().isles.empty()) line([](const Figures& f) -> const Row& { return f.journey; });
        std::fprintf(out, "\n");
    }
}

bool PaceReport::check(std::vector<std::string>& lines) const {
    bool all = true;
    // A failed verdict clears the result but does not stop the check, so lines receives the later
    // findings too.
    auto verdict = [&](bool ok, const std::string& what) {
        lines.push_back((ok ? "ok    " : "FAIL  ") + what);
        all &= ok;
    };
    // Aims are reported with their figures but fail nothing: see the header.
    auto aim = [&](bool ok, const std::string& what) { lines.push_back((ok ? "ok    " : "miss  ") + what); };
    std::map<std::string, Figures> fast;
    for (const std::string& d : _difficulties) {
        for (const std::string& p : _players.at(d)) {
            const Figures f = *figures(d, p);
            verdict(f.failed_seeds.empty(),
                    format_text("%s, %s player: %d of %d seeds finished", d.c_str(), p.c_str(),
                                f.seeds - static_cast<int>(f.failed_seeds.size()), f.seeds) +
                        (f.failed_seeds.empty() ? "" : " (not " + seed_list(f.failed_seeds) + ")"));
            // The fast player's figures are set aside here; all targets below are judged on them
            // alone.
            if (p == FAST_PLAYER.name) fast.emplace(d, f);
        }
    }
    for (const std::string& d : _difficulties) {
        // Without a finished fast run there are no rows to judge, and front() below needs at least
        // one.
        if (!fast.count(d) || fast.at(d).isles.empty()) continue;
        const Figures& f = fast.at(d);
        if (d == "easy" || d == "medium") {
            // The verdict uses medians, so a minority of seeds may wait without failing it; the
            // worst seed is covered by the aim that follows.
            const Row& first = f.isles.front();
            verdict(first.play.median >= FIRST_ISLE_MIN_PLAY && first.wait.median <= 0,
                    format_text("%s, first isle: play %s (at least %s), wait %s (none)", d.c_str(),
                                minutes(first.play.median).c_str(), minutes(FIRST_ISLE_MIN_PLAY).c_str(),
                                minutes(first.wait.median).c_str()));
            aim(first.wait.worst <= FIRST_ISLE_MAX_WAIT,
                format_text("%s, first isle: the worst seed waits %s (aim: at most %s)", d.c_str(),
                            minutes(first.wait.worst).c_str(), minutes(FIRST_ISLE_MAX_WAIT).c_str()));
        }
        std::string steep, short_isles, short_first_world;
        double world_first = 0;
        for (std::size_t i = 0; i < f.isles.size(); ++i) {
            const Row& row = f.isles[i];
            // Isle index 0 opens a new world and sets the floor for the isles after it. The
            // opening isle is compared with itself, which the strict comparison lets pass.
            if (row.isle == 0) world_first = row.play.median;
            // The previous isle may belong to the world before, so the step from one world into
            // the next is held to the same limit.
            if (i > 0 && row.play.median > MAX_RISE * f.isles[i - 1].play.median)
                steep += format_text("; %s plays %s after %s", isle_label(row).c_str(), minutes(row.play.median).c_str(),
                                     minutes(f.isles[i - 1].play.median).c_str());
            // Short isles in the first world of hard go into a separate string, which feeds an aim
            // rather than a verdict. Each entry begins with a semicolon so that it can be appended
            // to the line as it is.
            if (row.play.median < world_first)
                (d == "hard" && row.world == 0 ? short_first_world : short_isles) +=
                    format_text("; %s plays %s, less than its world's first isle, %s", isle_label(row).c_str(),
                                minutes(row.play.median).c_str(), minutes(world_first).c_str());
        }
        verdict(steep.empty() && short_isles.empty(),
                d + ": no isle plays more than twice the one before it, nor less than its world's first" + steep +
                    short_isles);
        if (d == "hard")
            aim(short_first_world.empty(), "hard, first world: no isle plays less than the journey's first (aim)" +
                                               short_first_world);
    }
    const char* order[] = {"easy", "medium", "hard"};
    // Compares each difficulty with the next easier one and skips the pair if either has no fast
    // figures.
    for (int k = 1; k < 3; ++k) {
        auto lower = fast.find(order[k - 1]), upper = fast.find(order[k]);
        if (lower == fast.end() || upper == fast.end()) continue;
        const double a = lower->second.journey.play.median, b = upper->second.journey.play.median;
        // Journeys of 40 and 50 minutes are shown as +25%. The test multiplies instead of
        // dividing, so it also works when the easier journey is 0, and the printed percentage
        // guards that case itself.
        verdict(b >= (1 + DIFFICULTY_STEP) * a,
                format_text("%s journey plays %s, %+.0f%% on %s's %s (at least %+.0f%%)", order[k], minutes(b).c_str(),
                            a > 0 ? 100 * (b / a - 1) : 0.0, order[k - 1], minutes(a).c_str(), 100 * DIFFICULTY_STEP));
    }
    return all;
}
