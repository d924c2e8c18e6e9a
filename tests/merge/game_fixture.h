/*
 * Writes a small set of game records to disk, loads them as a world set and builds games on it
 * that share one hand-driven clock. A test takes a game from the fixture, attaches a signal log to
 * it, then starts a new game or reads a record. The log turns each signal into a line of text, and
 * taking the lines empties it, so a test can check exactly what one action announced. The log
 * should be attached before the action whose signals matter, since earlier ones are not recorded.
 */
#pragma once
// A small journey on disk and a recorder of every model signal, for the game model's tests.
//
// World 0: isle 0 (chains a, b open, c opened by step 0; steps cost 3 and 2 stars),
//          isle 1 (chain d open, b opened by its one step of 1 star).
// World 1: isle 0 (chain a open; its step opens e, which has no generator).
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/scripts/merge_game.h"
#include "game/scripts/world_set.h"
#include "tests/merge/record_files.h"

class GameFixture {
public:
    // The records refer to each other by path, so all of them are written before the world set is
    // loaded on the last line.
    GameFixture() {
        for (const char* id : {"a", "b", "c", "d"}) files.chain(id);
        files.chain("e", false);
        files.write("isles/one_catalogue",
                    R"({"type": "merge_catalogue", "chains": ["a", "b", "c"], "starting_chains": ["a", "b"]})");
        files.write("isles/one_track", R"({"type": "restoration_track", "steps": [
            {"name_key": "ONE_S1", "stars": 3, "unlocks_chain": "c"}, {"name_key": "ONE_S2", "stars": 2}]})");
        files.write("isles/two_catalogue",
                    R"({"type": "merge_catalogue", "chains": ["d", "b"], "starting_chains": ["d"]})");
        files.write("isles/two_track", R"({"type": "restoration_track", "steps": [
            {"name_key": "TWO_S1", "stars": 1, "unlocks_chain": "b"}]})");
        files.write("isles/three_catalogue",
                    R"({"type": "merge_catalogue", "chains": ["a", "e"], "starting_chains": ["a"]})");
        files.write("isles/three_track", R"({"type": "restoration_track", "steps": [
            {"name_key": "THREE_S1", "stars": 1, "unlocks_chain": "e"}]})");
        files.write("levels_1", R"({"type": "level_set", "levels": [)" + isle("ONE", "one", "a", "b", "c") + "," +
                                    isle("TWO", "two", "d", "b") + "]}");
        files.write("levels_2", R"({"type": "level_set", "levels": [)" + isle("THREE", "three", "a", "e") + "]}");
        files.write("map_1", R"({"type": "world_map", "art_path": "maps/1.png", "isles": [{}, {}]})");
        files.write("map_2", R"({"type": "world_map", "isles": [{}]})");
        files.write("worlds", R"({"type": "world_set", "worlds": [
            {"name_key": "WORLD_1", "levels": "levels_1", "map": "map_1"},
            {"name_key": "WORLD_2", "levels": "levels_2", "map": "map_2"}]})");
        set = RecordLoader::instance().load<WorldSet>("worlds");
    }

    // The game comes back with an empty board; the caller goes on with start_new or from_save. The
    // clock is swapped in first, so that both already read the test's time. Games with the same
    // seed make the same draws.
    std::unique_ptr<MergeGame> game(uint64_t seed = 7) {
        auto g = MergeGame::in_worlds(set->playable(), seed);
        g->time_source = clock;
        return g;
    }

    // Declared first and so destroyed last, after the loaded set and the clock.
    RecordFiles files;
    std::shared_ptr<const WorldSet> set;
    // Starts at 1000 and is shared by every game of the fixture, so advancing it moves them all.
    // Expected times in the tests build on it: a 150 s cooldown begun at the start ends at 1150.
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1000.0);

private:
    // Builds one isle entry of a level set. The name picks the files: "two" gives
    // isles/two_catalogue and isles/two_track. The third chain is optional, so "d" and "b" alone
    // give the list ["d", "b"].
    static std::string isle(const std::string& key, const std::string& name, const char* c1, const char* c2,
                            const char* c3 = nullptr) {
        std::string ids = std::string("\"") + c1 + "\", \"" + c2 + "\"" + (c3 ? std::string(", \"") + c3 + "\"" : "");
        return R"({"name_key": ")" + key + R"(", "catalogue_path": "isles/)" + name +
               R"(_catalogue", "track_path": "isles/)" + name + R"(_track", "chain_ids": [)" + ids + "]}";
    }
};

// Every signal of a model, written as text in the order they came.
class SignalLog : public Trackable {
public:
    // Each slot is tracked by the log, so the connections end when the log is destroyed, even if
    // the game lives on.
    explicit SignalLog(MergeGame& g) {
        g.produced.connect(sigc::track_object([this](Cell c, Name id, int l) { add("produced", c, id, l); }, *this));
        g.merged.connect(sigc::track_object(
            [this](Cell c, Name id, int l, bool gen) { add("merged", c, id, l, gen ? "gen" : "plain"); }, *this));
        g.sold.connect(sigc::track_object([this](Cell c, int64_t coins) { add("sold", c, coins); }, *this));
        g.order_delivered.connect(sigc::track_object(
            [this](int slot, int64_t coins, int64_t stars) { add("order_delivered", slot, coins, stars); }, *this));
        g.restored.connect(sigc::track_object([this](int i, Name id) { add("restored", i, id); }, *this));
        g.level_changed.connect(
            sigc::track_object([this](int from, int to, int64_t paid) { add("level_changed", from, to, paid); }, *this));
        g.discovered.connect(sigc::track_object([this](Name id, int l) { add("discovered", id, l); }, *this));
        g.energy_changed.connect(sigc::track_object([this](int c, int m) { add("energy_changed", c, m); }, *this));
        g.wallet_changed.connect(
            sigc::track_object([this](int64_t coins, int64_t stars) { add("wallet_changed", coins, stars); }, *this));
        g.refused.connect(sigc::track_object([this](Name r) { add("refused", r); }, *this));
    }

    // Returns the lines so far and leaves the log empty, so the next call reports only what came
    // in between.
    std::vector<std::string> take() { return std::exchange(entries, {}); }
    // Just the signal names.
    std::vector<std::string> names() {
        // Cuts each line at its bracket, so "energy_changed(59 60)" becomes "energy_changed". This
        // empties the log too.
        std::vector<std::string> out;
        for (const auto& e : take()) out.push_back(e.substr(0, e.find('(')));
        return out;
    }

    std::vector<std::string> entries;

private:
    // Chosen over the template for a cell, which is written as "x,y"; other arguments go through
    // their own stream operator.
    static void put(std::ostream& os, Cell c) { os << c.x << "," << c.y; }
    template <class T>
    static void put(std::ostream& os, const T& v) { os << v; }
    template <class... A>
    void add(const char* name, const A&... args) {
        std::ostringstream os;
        os << name << "(";
        // Puts a space before each argument but the first, as in "produced(1,0 a 0)". The expected
        // strings in the tests depend on this exact form.
        int i = 0;
        ((os << (i++ ? " " : ""), put(os, args)), ...);
        os << ")";
        entries.push_back(os.str());
    }
};
