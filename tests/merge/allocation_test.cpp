// The per-frame queries must not allocate: this binary counts every operator new.
#include <gtest/gtest.h>

#include "game/scripts/energy_pool.h"
#include "game/scripts/merge_board.h"
#include "game/scripts/order_book.h"
#include "tests/merge/game_fixture.h"
#include "tests/merge/merge_fixtures.h"
#include "tests/support/counting_allocator.h"

namespace {
// Runs `body` and answers how many allocations it made.
template <class F>
long allocations_in(F&& body) {
    // Counting begins here and is read straight after the body, so whatever a test sets up
    // beforehand stays out of the number.
    CountedAllocations counted(AllocationScope::AllThreads);
    body();
    return counted.stop();
}

// Everything the queries need is built here, before counting starts, because building the
// catalogue, the items and the order allocates.
struct Scene {
    std::shared_ptr<MergeCatalogue> catalogue = make_catalogue({make_chain("a"), make_chain("b")}, {"a", "b"});
    MergeBoard board;
    MergeOrder order{{{"a", 1, 2}, {"b", 3, 1}, {"a", 1, 1}}, 10, 2};
    Scene() {
        board.set_item({0, 0}, source("a"));
        auto spent = source("b", 1, 0);
        // The queries ask at time 400, before this 500, so they meet a source that is still
        // recharging.
        spent->recharge_at = 500;
        board.set_item({0, 1}, spent);
        // Odd indexes take "a" and even ones "b", with i % 5 running from 0 to 4: index 11 gets
        // "a" with 1, index 16 gets "b" with 1.
        for (int i = 10; i < 40; ++i) board.set_item(board.cell_of(i), plain(i % 2 ? "a" : "b", i % 5));
    }
};
}  // namespace

TEST(Allocation, EnergyRefreshAllocatesNothing) {
    EnergyPool pool;
    pool.refresh(0);
    // Spending first gives the refreshes something to refill; a full pool would leave less of the
    // code exercised.
    pool.spend(30, 0);
    double t = 0;
    EXPECT_EQ(allocations_in([&] {
                  // The time is carried from step to step and covers about 167 seconds in
                  // sixtieths.
                  for (int i = 0; i < 10000; ++i) pool.refresh(t += 1.0 / 60);
              }),
              0);
    EXPECT_GT(pool.current(), 30);
}

TEST(Allocation, BoardViewQueriesAllocateNothing) {
    Scene s;
    // The answers are summed and checked after the loop, which keeps the calls from being
    // optimised away and shows that they reached real items.
    int sink = 0;
    double share = 0;
    const Name a("a"), missing("zzz");  // interned up front: a name's first use stores its text
    EXPECT_EQ(allocations_in([&] {
                  for (int frame = 0; frame < 200; ++frame) {
                      for (int i = 0; i < s.board.capacity(); ++i) {
                          const Cell cell = s.board.cell_of(i);
                          const BoardItem* item = s.board.item_at(cell);
                          if (!item) continue;
                          const MergeChain* chain = s.catalogue->chain(item->chain_id);
                          sink += chain && s.catalogue->item(item->chain_id, item->level) ? 1 : 0;
                          if (item->is_generator) {
                              const GeneratorProfile* p = MergeBoard::generator_profile_for(chain);
                              sink += item->is_ready(400) ? 1 : 0;
                              // The profile pointer may be null, in which case 0 stands in for the
                              // cooldown.
                              share += item->recharge_progress(400, p ? p->cooldown_at(item->level) : 0);
                          }
                          sink += s.board.can_merge({1, 2}, cell, s.catalogue.get()) ? 1 : 0;
                      }
                      sink += s.board.free_squares() + s.board.nearest_free({3, 4}).x + s.board.leftmost_free().y;
                      sink += s.board.count_items(a, 1);
                      sink += s.order.is_fillable(s.board) ? 1 : 0;
                      sink += s.catalogue->has_chain(missing) ? 1 : 0;
                  }
              }),
              0);
    EXPECT_GT(sink, 0);
    EXPECT_GT(share, 0);
}

TEST(Allocation, ModelEnergyRefreshAllocatesNothingWhileNothingChanges) {
    GameFixture fixture;
    auto game = fixture.game();
    game->start_new();
    SignalLog log(*game);
    // This spends on the pool directly, so the model has not yet announced the change.
    game->energy.spend(10, game->now());
    game->refresh_energy();  // announces the change made behind the model's back
    // Emptying the log here means the last check sees just what the counted loop emits.
    log.take();
    EXPECT_EQ(allocations_in([&] {
                  // The clock moves ten seconds in all. An energy change within that span would be
                  // announced and fill the log, so the length of the loop matters.
                  for (int i = 0; i < 600; ++i) {
                      fixture.clock->advance(1.0 / 60);
                      game->refresh_energy();
                  }
              }),
              0);
    EXPECT_TRUE(log.take().empty());
}
