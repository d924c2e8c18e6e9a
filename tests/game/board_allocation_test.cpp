// Board frames allocate nothing: a recharging generator redrawn every frame, and a drag that
// crosses cells, cost no more allocations than an idle frame of the same app. Every C++
// allocation of this binary is counted while frames run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "game/scripts/ui/board_view.h"
#include "platform/harness/app_harness.h"
#include "tests/game/board_scene.h"

namespace {
bool counting = false;
long allocations = 0;

void* counted(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return counted(n); }
void* operator new[](std::size_t n) { return counted(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {
long allocations_over(AppHarness& app, int frames, const std::function<void(int)>& before_each = {}) {
    allocations = 0;
    counting = true;
    for (int i = 0; i < frames; ++i) {
        if (before_each) before_each(i);
        app.step();
    }
    counting = false;
    return allocations;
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
