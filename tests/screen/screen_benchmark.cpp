// What a frame of the game screen costs in the running app while only a small part of it moves:
// the guided tour waiting on a new game's first step, its tap gesture repeating over the dimmed
// screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "addons/keelwork/modules/ui/kw_guided_gesture_overlay.h"
#include "game/scripts/ui/game_boot.h"
#include "platform/harness/app_harness.h"
#include "tests/support/test_paths.h"

namespace {
void BM_TourGestureFrame(benchmark::State& state) {
    GameBoot::install();
    const int w = static_cast<int>(state.range(0));
    TempDir home;
    AppHarness app({"--data-dir", home.path().string(), "--skip-opening", "--size",
                    std::to_string(w) + "x" + std::to_string(w * 16 / 9)});
    if (!app.booted() || !app.tap("UI/TitleOverlay/PlayButton")) {
        state.SkipWithError("the app did not reach the title");
        return;
    }
    app.step(60);
    auto* tour = app.node_as<KWGuidedGestureOverlay>("GameHost/Main/TutorialLayer/Tutorial");
    if (!tour || !tour->is_open()) {
        state.SkipWithError("the tour is not waiting");
        return;
    }
    long long frames = 0, presents = 0, composed = 0;
    for (auto _ : state) {
        app.step();
        ++frames;
        presents += app.last_frame_stats().presents;
        composed += app.last_frame_stats().composed_pixels;
    }
    // Per frame: how often it is shown, and the share of the window composed again.
    const double n = frames ? static_cast<double>(frames) : 1.0;
    state.counters["presents"] = static_cast<double>(presents) / n;
    state.counters["composed"] = static_cast<double>(composed) / n / (w * (w * 16.0 / 9));
}
BENCHMARK(BM_TourGestureFrame)->Arg(1080)->Arg(540)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
