// The board in the running app: what each frame costs in rasterised pixels, and what it looks
// like (pictures written to the build tree and compared with goldens).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "game/scripts/ui/board_drag_layer.h"
#include "game/scripts/ui/board_view.h"
#include "platform/harness/app_harness.h"
#include "platform/render/image.h"
#include "platform/render/image_diff.h"
#include "tests/game/board_scene.h"
#include "tests/support/golden.h"
#include "tests/support/test_paths.h"

namespace {
// Boots the app at a chosen window size, sends it pointer input and steps it frame by frame, then
// judges the board by the frame statistics and by screenshots. boot() has to run first, because it
// fills the app, scene and scale that the helpers use. Pointer positions are layout points, while
// pixel budgets are in window pixels, and scale converts between them. The tests let the board
// settle for a few frames before measuring, so the first drawing isn't counted.
class BoardFrames : public ::testing::Test {
protected:
    void boot(const std::string& size) {
        app = std::make_unique<AppHarness>(std::vector<std::string>{"--size", size}, [this](AppSession&) {
            auto s = std::make_unique<BoardScene>();
            // The app takes ownership of the scene when it is returned; this plain pointer is for
            // reaching it afterwards and is good only while the app lives.
            scene = s.get();
            return s;
        });
        ASSERT_TRUE(app->booted());
        // Window pixels per layout unit, taken from the width before the "x": "540x960" gives 540
        // / 1080 = 0.5.
        scale = std::stoi(size.substr(0, size.find('x'))) / 1080.0;
    }
    // A layout point over a cell's centre, and one off it by `d`.
    Vec2 over(Cell c, Vec2 d = {}) const {
        BoardView& b = scene->board();
        return b.global_rect().position + b.rect_of(c).center() + d;
    }
    // One cell's square in window pixels, with a pixel of rounding on each side.
    long long cell_pixels() const {
        // For a cell of 151 units at scale 0.5, 75.5 rounds up to 76, the margin makes it 78, and
        // the budget is 78 * 78 = 6084 pixels.
        const double side = std::ceil(scene->board().cell_size() * scale) + 2;
        return static_cast<long long>(side * side);
    }
    // Steps once and returns the figures of that very frame, so input sent just before the call is
    // what gets measured.
    FrameStats frame() {
        app->step();
        return app->last_frame_stats();
    }
    void save(const std::string& name) {
        auto shot = app->screenshot();
        ASSERT_TRUE(shot);
        const auto dir = binary_dir() / "game-screens";
        std::filesystem::create_directories(dir);
        shot->save_png(dir / (name + ".png"));
    }

    std::unique_ptr<AppHarness> app;
    BoardScene* scene = nullptr;
    double scale = 1.0;
};

TEST_F(BoardFrames, AnIdleBoardRasterisesNothing) {
    boot("540x960");
    scene->arrange_still();
    app->step(3);
    for (int i = 0; i < 10; ++i) {
        const FrameStats f = frame();
        EXPECT_EQ(f.rasterised_pixels, 0) << "frame " << i;
        EXPECT_EQ(f.presents, 0) << "frame " << i;
    }
}

TEST_F(BoardFrames, ARechargingGeneratorRasterisesOnlyItsCell) {
    boot("540x960");
    scene->arrange_still();
    // The recharge has to last through the 3 settling frames and the 10 measured ones, yet be over
    // after the 20 further steps below.
    scene->spend_a_generator(0.3);
    app->step(3);
    for (int i = 0; i < 10; ++i) {
        const FrameStats f = frame();
        EXPECT_GT(f.rasterised_pixels, 0) << "the arc grows every frame";
        EXPECT_LE(f.rasterised_pixels, cell_pixels()) << "frame " << i;
    }
    // Recharged: ring, tile and a full arc stay as they are until the next tap.
    app->step(20);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(frame().rasterised_pixels, 0);
}

TEST_F(BoardFrames, ADragRasterisesOnlyTheCellsWhoseOutlineChanged) {
    boot("1080x1920");
    scene->arrange_still();
    app->step(3);
    const Cell from = BoardScene::MERGE_FROM;
    app->press(over(from));
    EXPECT_EQ(frame().rasterised_pixels, 0) << "a press draws nothing";
    // The press alone doesn't lift the tile; this 30 unit move starts the drag, as the assertion
    // after the frame confirms.
    app->move(over(from, {30, 0}));
    FrameStats f = frame();
    ASSERT_TRUE(scene->board().is_dragging());
    EXPECT_LE(f.rasterised_pixels, 2 * cell_pixels()) << "the emptied cell and the lifted tile";
    // Along a row, down a column, across a diagonal, and within one cell.
    const Cell path[] = {{2, 4}, {3, 4}, {4, 4}, {4, 5}, {5, 6}, {4, 5}};
    for (Cell c : path) {
        // Entering a new cell changes the outline of the cell left and of the cell entered, hence
        // a budget of two cells.
        app->move(over(c));
        f = frame();
        EXPECT_GT(f.rasterised_pixels, 0) << c.x << "," << c.y;
        EXPECT_LE(f.rasterised_pixels, 2 * cell_pixels()) << c.x << "," << c.y;
        // The offset keeps the pointer in the same cell, so the outline stays put: nothing is
        // rasterised, but the frame is still presented once because the layer moved.
        app->move(over(c, {20, -15}));
        f = frame();
        EXPECT_EQ(f.rasterised_pixels, 0) << "moving inside " << c.x << "," << c.y << " only moves the tile's layer";
        EXPECT_EQ(f.presents, 1);
    }
    // The pointer is already over this cell, the last on the path, so the release changes no
    // target. One step later the drag must be over and its layer hidden.
    app->release(over({4, 5}));
    app->step();
    EXPECT_FALSE(scene->board().is_dragging());
    EXPECT_FALSE(scene->board().drag_layer()->is_shown());
}

// A stored charge count can make a badge wider than its cell. Whatever changes next to it, what
// the frame shows after the change is what a whole redraw of the same board shows.
TEST_F(BoardFrames, ABadgeWiderThanItsCellIsRedrawnWholeAndLeavesNothingBehind) {
    struct Case {
        const char* what;
        int charges_before;
        int charges_after;
        bool fill_the_neighbour;
    };
    const Case cases[] = {
        {"a tap takes the badge from six digits to five", 100000, 99999, false},
        {"the badge grows by a digit", 99999, 100000, false},
        {"the cell the badge reaches into gets an item", 1000000, 1000000, true},
    };
    boot("1080x1920");
    // The neighbour is directly left of the source in the same row.
    const Cell source{3, 1}, neighbour{2, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MergeGame& game = scene->game();
        scene->arrange_still();
        const Name chain = game.catalogue->starting_chains().front();
        // Emptied at the start of each case, so that filling it later is a real change and the
        // other cases start from an empty cell.
        game.board.set_item(neighbour, nullptr);
        game.board.set_item(source, std::make_shared<BoardItem>(chain, 1, true, c.charges_before));
        // Puts the starting state on screen first; the change made afterwards then has to be
        // handled on top of an already drawn badge.
        scene->board().refresh();
        app->step(2);
        if (c.fill_the_neighbour) game.board.set_item(neighbour, std::make_shared<BoardItem>(chain, 0));
        // Written straight into the item without a refresh, so the view has to notice it by itself
        // within the next two steps. In the third case the value is the same and only the
        // neighbour changes.
        game.board.item_at(source)->charges_left = c.charges_after;
        app->step(2);
        auto changed = app->screenshot();
        ASSERT_TRUE(changed);
        // Setting the view up again with the same board gives the reference picture, drawn without
        // relying on what was on screen before.
        scene->board().setup(&game.board, game.catalogue);
        app->step(2);
        auto whole = app->screenshot();
        ASSERT_TRUE(whole);
        const ImageDiff diff = ImageDiff::compare(*changed, *whole, 0);
        EXPECT_EQ(diff.differing_pixels, 0);
        if (diff.differing_pixels > 0 && diff.picture) {
            std::filesystem::create_directories(binary_dir() / "game-screens");
            // The loop variable is a reference into the array, so the pointer difference is the
            // case's index: the first case writes "badge_0_diff.png".
            diff.picture->save_png(binary_dir() / "game-screens" / ("badge_" + std::to_string(&c - cases) + "_diff.png"));
        }
    }
}

TEST_F(BoardFrames, PicturesOfTheBoardInPlay) {
    boot("1080x1920");
    scene->arrange_showcase();
    app->step(2);
    // Saved before the comparison, so the picture is there to look at even when the golden doesn't
    // match.
    save("board_showcase");
    auto shot = app->screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matches_golden(*shot, "tests/game/goldens/board_showcase_1080x1920.png"));

    app->press(over(BoardScene::MERGE_FROM));
    app->step();
    // The small move lifts the tile before it is carried to the merge target. A step after each
    // event gives every pointer change its own frame.
    app->move(over(BoardScene::MERGE_FROM, {40, 0}));
    app->step();
    app->move(over(BoardScene::MERGE_INTO, {-22, 14}));
    app->step();
    save("board_drag_merge");
    shot = app->screenshot();
    EXPECT_TRUE(matches_golden(*shot, "tests/game/goldens/board_drag_merge_1080x1920.png"));

    // Carries on the same drag without a release, so this picture also shows whether the merge
    // target's marking was cleared.
    app->move(over(BoardScene::EMPTY_CELL, {18, -10}));
    app->step();
    save("board_drag_move");
    shot = app->screenshot();
    EXPECT_TRUE(matches_golden(*shot, "tests/game/goldens/board_drag_move_1080x1920.png"));
    app->release(over(BoardScene::EMPTY_CELL));
    app->step();
}
}  // namespace
