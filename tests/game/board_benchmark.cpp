// What a drag frame of the board costs at 1080 x 1920 (and 540 x 960) in the running app: the pointer crosses
// into another cell every frame (two cells redrawn, the tile's layer moved, the frame composited
// and presented), or moves within one cell (only the layer moves); and a whole-board redraw for
// comparison.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/scripts/ui/board_view.h"
#include "platform/harness/app_harness.h"
#include "tests/game/board_scene.h"

namespace {
struct Running {
    std::unique_ptr<AppHarness> app;
    BoardScene* scene = nullptr;
    int width;

    explicit Running(int w = 1080) : width(w) {
        const std::string size = std::to_string(width) + "x" + std::to_string(width * 16 / 9);
        app = std::make_unique<AppHarness>(std::vector<std::string>{"--size", size}, [this](AppSession&) {
            auto s = std::make_unique<BoardScene>();
            scene = s.get();
            return s;
        });
        scene->arrange_showcase();
        app->step(3);
    }
    Vec2 over(Cell c) const {
        return scene->board().global_rect().position + scene->board().rect_of(c).center();
    }
    void lift() {
        app->press(over(BoardScene::MERGE_FROM));
        app->move(over(BoardScene::MERGE_FROM) + Vec2(40, 0));
        app->step(2);
    }
    void drop() {
        app->release(over(BoardScene::MERGE_FROM));
        app->step();
    }
};

// The share of the window composed again, per frame.
void report_composed(benchmark::State& state, const Running& r, long long composed) {
    const double frames = state.iterations() ? static_cast<double>(state.iterations()) : 1.0;
    state.counters["composed"] = static_cast<double>(composed) / frames / (r.width * (r.width * 16.0 / 9));
}

void BM_DragFrameCrossingCells(benchmark::State& state) {
    Running r(static_cast<int>(state.range(0)));
    r.lift();
    const Cell path[] = {{2, 4}, {3, 4}, {3, 5}, {2, 5}};
    size_t i = 0;
    long long composed = 0;
    for (auto _ : state) {
        r.app->move(r.over(path[i++ % 4]));
        r.app->step();
        composed += r.app->last_frame_stats().composed_pixels;
    }
    report_composed(state, r, composed);
    r.drop();
}
BENCHMARK(BM_DragFrameCrossingCells)->Arg(1080)->Arg(540)->Unit(benchmark::kMillisecond);

void BM_DragFrameWithinACell(benchmark::State& state) {
    Running r(static_cast<int>(state.range(0)));
    r.lift();
    const Vec2 centre = r.over({3, 5});
    int i = 0;
    long long composed = 0;
    for (auto _ : state) {
        r.app->move(centre + Vec2(i++ % 2 ? 12 : -12, 0));
        r.app->step();
        composed += r.app->last_frame_stats().composed_pixels;
    }
    report_composed(state, r, composed);
    r.drop();
}
BENCHMARK(BM_DragFrameWithinACell)->Arg(1080)->Arg(540)->Unit(benchmark::kMillisecond);

void BM_WholeBoardRedraw(benchmark::State& state) {
    Running r;
    for (auto _ : state) {
        r.scene->board().queue_redraw();
        r.app->step();
    }
}
BENCHMARK(BM_WholeBoardRedraw)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
