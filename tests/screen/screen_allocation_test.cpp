// The screen's per-frame work (the status line's countdown, the pending write's countdown and the
// energy refreshed from the clock) allocates nothing, and an idle frame of the game allocates
// nothing at all. Every C++ allocation of this binary is counted.
#include "tests/screen/screen_fixture.h"
#include "tests/support/counting_allocator.h"

namespace {

using ScreenAllocation = ScreenFixture;

long allocations_over(ScreenFixture& f, int frames) {
    CountedAllocations counted(AllocationScope::AllThreads);
    f.step(frames);
    return counted.stop();
}

TEST_F(ScreenAllocation, CountdownsAndTheEnergyRefreshAllocateNothing) {
    boot_and_play();
    clear_board();
    put({0, 0}, Name("driftwood"), 0, true, 20);
    put({3, 3}, Name("shell"), 1);
    settle();
    step(10);
    tap_cell({0, 0});
    tap_cell({3, 3});
    step(2);
    ASSERT_GT(screen()->save_due(), 0);
    ASSERT_GT(screen()->message_left(), 0);
    const long running = allocations_over(*this, 20);
    ASSERT_GT(screen()->save_due(), 0);
    wait(3.0);
    ASSERT_EQ(screen()->save_due(), 0);
    ASSERT_EQ(screen()->message_left(), 0);
    const long idle = allocations_over(*this, 20);
    EXPECT_LE(running, idle);
    EXPECT_EQ(idle, 0) << "idle frames of the game allocate";
}

}  // namespace
