// Nanoseconds per call of the per-frame queries.
#include <benchmark/benchmark.h>

#include "game/scripts/energy_pool.h"
#include "game/scripts/merge_game.h"
#include "game/scripts/world_set.h"
#include "platform/core/json.h"
#include "platform/core/records.h"
#include "tests/support/test_paths.h"
#include "game/scripts/merge_board.h"
#include "game/scripts/order_book.h"
#include "tests/merge/merge_fixtures.h"

namespace {
// A fixed, busy board shared by the benchmarks below. The catalogue must stay declared above the
// book, because members are initialised in that order and the book is built from it.
struct Scene {
    std::shared_ptr<MergeCatalogue> catalogue =
        make_catalogue({make_chain("a"), make_chain("b"), make_chain("c"), make_chain("d")}, {"a", "b"});
    MergeBoard board;
    OrderBook book{catalogue, 3};
    Scene() {
        const char* ids[] = {"a", "b", "c", "d"};
        // Generators take levels 0, 1, 2, 0. The second one gets no charges and a recharge time of
        // 500, so a frame drawn at time 400 also meets a generator that is still waiting.
        for (int g = 0; g < 4; ++g) board.set_item({0, g}, source(ids[g], g % 3, g == 1 ? 0 : 5));
        board.item_at({0, 1})->recharge_at = 500;
        // Chain repeats every 4 cells and rung every 6, so the 40 items cycle through 12 pairs.
        // Cell 8 holds a at rung 2 and cell 9 holds b at rung 3.
        for (int i = 8; i < 48; ++i) board.set_item(board.cell_of(i), plain(ids[i % 4], i % 6));
        // Fills the three slots, which the orders benchmark needs because it uses order_at without
        // a null check.
        book.refill({"a", "b", "c", "d"}, 3);
    }
};

void BM_EnergyRefresh(benchmark::State& state) {
    EnergyPool pool;
    pool.refresh(0);
    pool.spend(40, 0);
    double t = 0;
    // Time moves on by one frame per call, so 3,600 calls cover a minute. DoNotOptimize keeps the
    // compiler from dropping the unused result.
    for (auto _ : state) benchmark::DoNotOptimize(pool.refresh(t += 1.0 / 60));
}
BENCHMARK(BM_EnergyRefresh);

// Everything the board view asks while it draws one frame of 56 cells.
void BM_BoardViewFrame(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < s.board.capacity(); ++i) {
            const BoardItem* item = s.board.item_at(s.board.cell_of(i));
            if (!item) continue;
            const MergeChain* chain = s.catalogue->chain(item->chain_id);
            if (item->is_generator) {
                // The profile is used unchecked below, which holds because make_chain gives each
                // chain in the scene a generator.
                const GeneratorProfile* p = MergeBoard::generator_profile_for(chain);
                sum += item->is_ready(400) + item->recharge_progress(400, p->cooldown_at(item->level));
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BoardViewFrame);

// A drag hover: can_merge against every cell.
void BM_DragHover(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        int n = 0;
        // The dragged item is the level 2 generator of chain c. Its own cell and the empty cells
        // are asked about too.
        for (int i = 0; i < s.board.capacity(); ++i) n += s.board.can_merge({0, 2}, s.board.cell_of(i), s.catalogue.get());
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_DragHover);

void BM_CatalogueLookup(benchmark::State& state) {
    Scene s;
    // Built outside the loop so that only the lookup is timed.
    const Name id("c");
    for (auto _ : state) benchmark::DoNotOptimize(s.catalogue->chain(id));
}
BENCHMARK(BM_CatalogueLookup);

void BM_NearestFree(benchmark::State& state) {
    Scene s;
    for (auto _ : state) benchmark::DoNotOptimize(s.board.nearest_free({3, 4}));
}
BENCHMARK(BM_NearestFree);

// The orders row: is_fillable for the three slots.
void BM_OrdersRowFillable(benchmark::State& state) {
    Scene s;
    for (auto _ : state) {
        int n = 0;
        for (int slot = 0; slot < OrderBook::SLOTS; ++slot) n += s.book.order_at(slot)->is_fillable(s.board);
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(BM_OrdersRowFillable);
// A game of the shipped journey, a few minutes in.
struct ShippedGame {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>(1.75e9);
    std::unique_ptr<MergeGame> game;
    ShippedGame() {
        // Must come before the load, so the shipped records are read from the source tree.
        RecordLoader::instance().set_data_root(source_dir());
        auto set = RecordLoader::instance().load<WorldSet>(WorldSet::SHIPPED_PATH);
        game = MergeGame::in_worlds(set->playable(), 5);
        game->time_source = clock;
        game->start_new();
        // Eight taps, four on each of the first two cells, so the saved and refreshed state is not
        // that of a fresh start.
        for (int i = 0; i < 8; ++i) game->tap({0, i % 2});
    }
};

void BM_GameRefreshEnergy(benchmark::State& state) {
    ShippedGame g;
    for (auto _ : state) {
        g.clock->advance(1.0 / 60);
        benchmark::DoNotOptimize(g.game->refresh_energy());
    }
}
BENCHMARK(BM_GameRefreshEnergy);

// A tap and the sale of what it made, so the board stays as it was.
void BM_GameTapAndSell(benchmark::State& state) {
    ShippedGame g;
    for (auto _ : state) {
        g.clock->advance(200);  // recharged and refilled
        g.game->refresh_energy();
        // Asked before the tap, since the new item then fills this cell and a later question would
        // name another one. Selling it frees the cell for the next round.
        const Cell target = g.game->board.nearest_free({0, 0});
        g.game->tap({0, 0});
        g.game->sell(target);
    }
}
BENCHMARK(BM_GameTapAndSell);

void BM_GameRecordWrite(benchmark::State& state) {
    ShippedGame g;
    // Times both building the save value and turning it into text.
    for (auto _ : state) benchmark::DoNotOptimize(dump_json(g.game->to_save()));
}
BENCHMARK(BM_GameRecordWrite);

void BM_GameRecordRead(benchmark::State& state) {
    ShippedGame g;
    const std::string text = dump_json(g.game->to_save());
    // Uses the same worlds and clock as the saved game. It is never started, so the first pass
    // loads into a blank game and later passes load over an earlier one.
    auto fresh = MergeGame::in_worlds(g.game->worlds, 5);
    fresh->time_source = g.clock;
    for (auto _ : state) benchmark::DoNotOptimize(fresh->from_save(*parse_json(text).value));
}
BENCHMARK(BM_GameRecordRead);
}  // namespace

BENCHMARK_MAIN();
