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
#include "tests/game/board_scene.h"
#include "tests/support/golden.h"
#include "tests/support/test_paths.h"

namespace {
class BoardFrames : public ::testing::Test {
protected:
    void boot(const std::string& size) {
        app = std::make_unique<AppHarness>(std::vector<std::string>{"--size", size}, [this](AppSession&) {
            auto s = std::make_unique<BoardScene>();
            scene = s.get();
            return s;
        });
        ASSERT_TRUE(app->booted());
        scale = std::stoi(size.substr(0, size.find('x'))) / 1080.0;
    }
    // A layout point over a cell's centre, and one off it by `d`.
    Vec2 over(Cell c, Vec2 d = {}) const {
        BoardView& b = scene->board();
        return b.global_rect().position + b.rect_of(c).center() + d;
    }
    // One cell's square in window pixels, with a pixel of rounding on each side.
    long long cell_pixels() const {
        const double side = std::ceil(scene->board().cell_size() * scale) + 2;
        return static_cast<long long>(side * side);
    }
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
    app->move(over(from, {30, 0}));
    FrameStats f = frame();
    ASSERT_TRUE(scene->board().is_dragging());
    EXPECT_LE(f.rasterised_pixels, 2 * cell_pixels()) << "the emptied cell and the lifted tile";
    // Along a row, down a column, across a diagonal, and within one cell.
    const Cell path[] = {{2, 4}, {3, 4}, {4, 4}, {4, 5}, {5, 6}, {4, 5}};
    for (Cell c : path) {
        app->move(over(c));
        f = frame();
        EXPECT_GT(f.rasterised_pixels, 0) << c.x << "," << c.y;
        EXPECT_LE(f.rasterised_pixels, 2 * cell_pixels()) << c.x << "," << c.y;
        app->move(over(c, {20, -15}));
        f = frame();
        EXPECT_EQ(f.rasterised_pixels, 0) << "moving inside " << c.x << "," << c.y << " only moves the tile's layer";
        EXPECT_EQ(f.presents, 1);
    }
    app->release(over({4, 5}));
    app->step();
    EXPECT_FALSE(scene->board().is_dragging());
    EXPECT_FALSE(scene->board().drag_layer()->is_shown());
}

TEST_F(BoardFrames, PicturesOfTheBoardInPlay) {
    boot("1080x1920");
    scene->arrange_showcase();
    app->step(2);
    save("board_showcase");
    auto shot = app->screenshot();
    ASSERT_TRUE(shot);
    EXPECT_TRUE(matches_golden(*shot, "tests/game/goldens/board_showcase_1080x1920.png"));

    app->press(over(BoardScene::MERGE_FROM));
    app->step();
    app->move(over(BoardScene::MERGE_FROM, {40, 0}));
    app->step();
    app->move(over(BoardScene::MERGE_INTO, {-22, 14}));
    app->step();
    save("board_drag_merge");
    shot = app->screenshot();
    EXPECT_TRUE(matches_golden(*shot, "tests/game/goldens/board_drag_merge_1080x1920.png"));

    app->move(over(BoardScene::EMPTY_CELL, {18, -10}));
    app->step();
    save("board_drag_move");
    shot = app->screenshot();
    EXPECT_TRUE(matches_golden(*shot, "tests/game/goldens/board_drag_move_1080x1920.png"));
    app->release(over(BoardScene::EMPTY_CELL));
    app->step();
}
}  // namespace
