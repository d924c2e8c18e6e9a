// Board frames allocate nothing: a recharging generator redrawn every frame, and a drag that
// crosses cells, cost no more allocations than an idle frame of the same app. Every C++
// allocation of this binary is counted while frames run.
#include <gtest/gtest.h>

#include <functional>

#include "game/scripts/ui/board_view.h"
#include "platform/harness/app_harness.h"
#include "tests/game/board_scene.h"
#include "tests/support/counting_allocator.h"

namespace {
long allocations_over(AppHarness& app, int frames, const std::function<void(int)>& before_each = {}) {
    CountedAllocations counted(AllocationScope::AllThreads);
    for (int i = 0; i < frames; ++i) {
        if (before_each) before_each(i);
        app.step();
    }
    return counted.stop();
}

TEST(BoardAllocation, RechargingAndDraggingFramesAllocateNothing) {
    BoardScene* scene = nullptr;
    AppHarness app({"--size", "1080x1920"}, [&](AppSession&) {
        auto s = std::make_unique<BoardScene>();
        scene = s.get();
        return s;
    });
    ASSERT_TRUE(app.booted());
    scene->arrange_still();
    app.step(5);
    const long idle = allocations_over(app, 20);

    scene->spend_a_generator(600);
    app.step(5);
    const long recharging = allocations_over(app, 20);
    EXPECT_LE(recharging, idle) << "redrawing the recharging cell every frame";

    BoardView& board = scene->board();
    auto over = [&](Cell c) { return board.global_rect().position + board.rect_of(c).center(); };
    app.press(over(BoardScene::MERGE_FROM));
    app.move(over(BoardScene::MERGE_FROM) + Vec2(40, 0));
    const Cell path[] = {{2, 4}, {3, 4}, {3, 5}, {2, 5}};
    // Once round the path so every tile and outline has been drawn before counting.
    for (int i = 0; i < 8; ++i) {
        app.move(over(path[i % 4]));
        app.step();
    }
    ASSERT_TRUE(board.is_dragging());
    const long dragging = allocations_over(app, 20, [&](int i) { app.move(over(path[i % 4])); });
    EXPECT_LE(dragging, idle) << "a drag crossing into another cell every frame";
    app.release(over(path[0]));
    app.step();
}
}  // namespace
