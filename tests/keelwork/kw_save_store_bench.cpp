// What one settings write and one start-up read cost with a full game record in the file.
#include <benchmark/benchmark.h>

#include "addons/keelwork/services/kw_save_store.h"
#include "platform/device/device.h"
#include "tests/support/test_paths.h"

namespace {

// About the size of a late game: a full 7 x 8 board, three orders and every rung seen.
Value game_record() {
    Value board = Value::array();
    // With i running 0 to 55, the rungs cycle through 0 to 5, and i % 9 == 0 marks seven
    // generators, at 0, 9, 18, 27, 36, 45 and 54. The fixed start time with its half second makes
    // ready_at a fractional number, so the record holds reals as well as integers.
    for (int i = 0; i < 56; ++i)
        board.push_back({{"chain", "driftwood"}, {"rung", i % 6}, {"generator", i % 9 == 0}, {"charges", 12},
                         {"ready_at", 1767225600.5 + i}});
    Value orders = Value::array();
    for (int i = 0; i < 3; ++i) orders.push_back({{"wants", {{{"chain", "shells"}, {"rung", 3}, {"count", 2}}}}, {"coins", 40}});
    Value seen = Value::object();
    for (const char* chain : {"driftwood", "shells", "heather", "peat", "wool", "herring", "lanterns", "nets"})
        seen[chain] = {0, 1, 2, 3, 4, 5};
    return {{"board", board}, {"energy", {{"points", 41}, {"stamp", 1767225600.0}}}, {"orders", orders},
            {"coins", 12345}, {"stars", 17}, {"world", 1}, {"level", 3}, {"steps", 5}, {"top_orders", 9},
            {"seen", seen}, {"tutorial_step", 4}};
}

struct Fixture {
    TempDir dir;
    KWSaveStore store;
    // The user folder has to be set before configure, because the relative file name is placed in
    // it. The closing save puts a complete file on disk, which gives BM_LoadAtStart something to
    // read.
    Fixture() {
        Device::instance().set_user_data_dir(dir.path());
        store.configure("app_settings.json", 1,
                        {{"music_volume", 0.7}, {"sfx_volume", 0.9}, {"pause_music_volume", 0.55},
                         {"haptics_enabled", true}, {"reduced_motion", false}, {"locale", ""},
                         {"has_played", false}, {"game", Value::object()}, {"difficulty", 0}});
        store.set_value("game", game_record());
        store.save_values();
    }
};

void BM_SettingChangeWritesTheFile(benchmark::State& state) {
    Fixture f;
    double v = 0;
    for (auto _ : state) {
        // The volume climbs by 0.01 and drops back to 0 once it has passed 0.9, so every pass sets
        // a value different from the last and stays inside the slider's range.
        v = v > 0.9 ? 0 : v + 0.01;
        f.store.set_value("music_volume", v);
        benchmark::DoNotOptimize(f.store.save_values());
    }
}
BENCHMARK(BM_SettingChangeWritesTheFile)->Unit(benchmark::kMicrosecond);

void BM_LoadAtStart(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) benchmark::DoNotOptimize(f.store.load_values());
}
BENCHMARK(BM_LoadAtStart)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
