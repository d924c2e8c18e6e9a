// The board stays the cheap screen inside the whole game screen: an idle frame of play draws
// nothing, a drag draws at most the two cells it changes, the readouts and rows are drawn again
// only when their value changes, and a cancelled or doubled gesture leaves no sell zone behind.
#include "tests/screen/screen_fixture.h"

#include <cmath>

#include "platform/input/input_queue.h"
#include "platform/render/frame_stats.h"

namespace {

const Name DRIFTWOOD{"driftwood"};
const Name SHELL{"shell"};

class ScreenFrames : public ScreenFixture {
public:
    void SetUp() override {
        boot_and_play(true, {}, true);
        clear_board();
        put({0, 0}, DRIFTWOOD, 0, true, 20);
        put({0, 1}, SHELL, 0, true, 20);
        put({3, 3}, SHELL, 1);
        put({5, 5}, DRIFTWOOD, 2);
        settle();
        step(30);
    }
    FrameStats frame() {
        step();
        return app->last_frame_stats();
    }
    long long cell_pixels() const {
        const double scale = 1.0;  // the window is the reference size
        const double side = std::ceil(board()->cell_size() * scale) + 2;
        return static_cast<long long>(side * side);
    }
};

TEST_F(ScreenFrames, AnIdleFrameOfPlayDrawsAndPresentsNothing) {
    for (int i = 0; i < 30; ++i) {
        const FrameStats f = frame();
        EXPECT_EQ(f.rasterised_pixels, 0) << "frame " << i;
        EXPECT_EQ(f.presents, 0) << "frame " << i;
    }
}

TEST_F(ScreenFrames, ADragDrawsAtMostTheTwoCellsItChanges) {
    app->press(at({3, 3}));
    frame();
    app->move(at({3, 3}) + Vec2(30, 0));
    frame();  // the sell zone appears once
    ASSERT_TRUE(status()->is_sell_zone_shown());
    const Cell path[] = {{4, 3}, {4, 4}, {3, 4}, {2, 4}, {2, 3}};
    for (const Cell c : path) {
        app->move(at(c));
        const FrameStats f = frame();
        EXPECT_LE(f.rasterised_pixels, 2 * cell_pixels()) << c.x << "," << c.y;
        app->move(at(c) + Vec2(6, 4));
        EXPECT_EQ(frame().rasterised_pixels, 0) << "moving inside " << c.x << "," << c.y;
    }
    app->release(at({2, 3}));
    step(2);
}

TEST_F(ScreenFrames, AnotherFingerDuringADragIsIgnoredAndACancelLeavesNoSellZone) {
    app->press(at({3, 3}));
    step();
    app->move(at({3, 3}) + Vec2(0, 50));
    step();
    ASSERT_TRUE(board()->is_dragging());
    // A second finger comes down on a generator and lifts again.
    InputQueue::instance().push(InputEvent::finger(InputType::PointerPress, at({0, 0}), 1, false));
    InputQueue::instance().push(InputEvent::finger(InputType::PointerRelease, at({0, 0}), 1, false));
    step();
    EXPECT_TRUE(board()->is_dragging());
    EXPECT_TRUE(status()->is_sell_zone_shown());
    EXPECT_EQ(game().energy.current(), 60);
    const Vec2 sell = centre_of(status()->sell_zone());
    app->move(sell);
    step();
    app->release(sell);
    step();
    EXPECT_EQ(game().board.item_at({3, 3}), nullptr) << "the first finger's drag sold its item";

    // The pointer taken away mid-drag: the board forgets the gesture without a word.
    app->press(at({5, 5}));
    step();
    app->move(at({5, 5}) + Vec2(0, -50));
    step();
    ASSERT_TRUE(status()->is_sell_zone_shown());
    InputEvent cancel = InputEvent::pointer(InputType::PointerCancel, at({5, 5}));
    InputQueue::instance().push(cancel);
    step(2);
    EXPECT_FALSE(board()->is_dragging());
    EXPECT_FALSE(status()->is_sell_zone_shown());
    EXPECT_NE(game().board.item_at({5, 5}), nullptr);
}

}  // namespace
