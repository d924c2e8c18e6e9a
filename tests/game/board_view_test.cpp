/*
 * Checks the board view's layout, the dimming of its tiles and the signals it sends for scripted
 * pointer input. BoardFixture puts a view at the scene's origin over a bare board, so pointer
 * positions and view positions agree. Said turns each signal into a line of text, and the gesture
 * tests compare the whole list, which catches extra or misordered signals as well as lost ones.
 * The geometry tests ask the view directly and send input only to show that a view without a board
 * ignores it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/scripts/board_item.h"
#include "game/scripts/merge_board.h"
#include "game/scripts/ui/board_view.h"
#include "platform/core/log.h"
#include "tests/ui/ui_fixture.h"

namespace {
// %g drops trailing zeros, so a point at 180.0, 60.0 reads "180,60" in the expected lines.
std::string pt(Vec2 p) { return format_text("%g,%g", p.x, p.y); }
// NO_CELL comes out as "-1,-1", the text the off-grid test looks for.
std::string cl(Cell c) { return format_text("%d,%d", c.x, c.y); }

// What the view said, in order.
struct Said : Trackable {
    std::vector<std::string> lines;
    void watch(BoardView& v) {
        // track_object ties the connection to this recorder, so the view cannot call into a Said
        // that is gone.
        v.cell_tapped.connect(sigc::track_object([this](Cell c) { lines.push_back("tap " + cl(c)); }, *this));
        v.drag_started.connect(sigc::track_object([this](Cell c) { lines.push_back("start " + cl(c)); }, *this));
        v.drag_moved.connect(sigc::track_object([this](Vec2 p) { lines.push_back("move " + pt(p)); }, *this));
        v.drag_finished.connect(sigc::track_object(
            [this](Cell f, Cell t, Vec2 p) { lines.push_back("finish " + cl(f) + ">" + cl(t) + " @" + pt(p)); }, *this));
    }
};

struct BoardFixture {
    explicit BoardFixture(int cols, int rows, Vec2 size) : board(cols, rows) {
        view = ui.scene->add(std::make_unique<BoardView>("Board"));
        view->set_rect({{0, 0}, size});
        // The catalogue is null: these tests look at places and signals, not at pictures.
        view->setup(&board, nullptr);
        said.watch(*view);
    }
    // The events of one call go into the same frame; separate calls are separate frames.
    void send(std::initializer_list<InputEvent> events) { ui.frame(events); }
    UiFixture ui;
    MergeBoard board;
    BoardView* view = nullptr;
    // Declared last and so destroyed first: its connections drop while the scene in ui, which owns
    // the view, still lives.
    Said said;
};

TEST(BoardViewGeometry, CellsAreEqualSquaresCentredInTheView) {
    BoardFixture f(7, 8, {1032, 1298});
    BoardView& v = *f.view;
    // The cell is the smaller of 1032 / 7 = 147.43 and 1298 / 8 = 162.25. Eight rows take 1179.43,
    // and half of the remaining 118.57 is the 59.29 above the grid.
    EXPECT_NEAR(v.cell_size(), 147.43, 0.005) << "the width binds";
    EXPECT_NEAR(v.grid_box().size.x, 1032, 1e-9);
    EXPECT_NEAR(v.grid_box().size.y, 1179.43, 0.01);
    EXPECT_NEAR(v.origin().y, 59.29, 0.005);
    EXPECT_NEAR(v.origin().x, 0, 1e-9);
    for (int i = 0; i < f.board.capacity(); ++i) {
        const Cell c = f.board.cell_of(i);
        // The tile is 0.86 of the cell's side and the drawn square 0.94; both sizes are checked at
        // every cell of the board.
        EXPECT_NEAR(v.tile_rect(c).size.x, 126.79, 0.005);
        EXPECT_NEAR(v.drawn_rect(c).size.x, 138.58, 0.005);
        EXPECT_LT(v.tile_rect(c).center().distance_to(v.rect_of(c).center()), 1e-9);
        EXPECT_EQ(v.cell_at(v.rect_of(c).center()), c) << "every centre answers its cell";
    }
    // A cell owns its left and top lines but not its right and bottom ones. So x at one cell size
    // is column 1, y at eight cell sizes is off the grid, and 0.01 short of the far corner is
    // still cell 6,7.
    const Vec2 o = v.origin();
    const Vec2 last_corner = v.rect_of({6, 7}).position;
    const struct {
        Vec2 point;
        Cell cell;
    } points[] = {
        {o + Vec2(1, 1), {0, 0}},
        {last_corner + Vec2(1, 1), {6, 7}},
        {o - Vec2(2, 2), NO_CELL},
        {v.rect_of({0, 0}).position - Vec2(4, 4), NO_CELL},
        {o + Vec2(v.cell_size(), 5), {1, 0}},  // on the line: the cell to the right
        {o + Vec2(5, v.cell_size() * 8), NO_CELL},
        {o + Vec2(v.cell_size() * 7 - 0.01, v.cell_size() * 8 - 0.01), {6, 7}},
    };
    for (const auto& p : points) EXPECT_EQ(v.cell_at(p.point), p.cell) << pt(p.point);
}

TEST(BoardViewGeometry, RingsTouchTheDrawnSquareAndPlatesStayInside) {
    for (Vec2 size : {Vec2(1032, 1298), Vec2(504, 640), Vec2(320, 900)}) {
        BoardFixture f(7, 8, size);
        const double s = f.view->cell_size();
        // The radius runs to the middle of the ring's stroke, so half the stroke's width is added
        // to reach its outer edge.
        const double outer = BoardView::ring_radius(s) + BoardView::RING_WIDTH / 2;
        EXPECT_NEAR(outer, f.view->drawn_rect({3, 3}).size.x / 2, 1e-9) << pt(size);
        EXPECT_GT(outer, f.view->tile_rect({3, 3}).size.x / 2) << "the ring shows past the tile";
    }
    // Width binds in the first and third sizes. In 1200 by 900 height does: cells are 112.5, the
    // grid is 787.5 wide, and the check of the side edges below is skipped.
    for (Vec2 size : {Vec2(1000, 1300), Vec2(1200, 900), Vec2(620, 1400)}) {
        BoardFixture f(7, 8, size);
        const Rect2 plate = f.view->plate_box(), grid = f.view->grid_box(), view{{}, size};
        // Merging a rectangle with one it already contains leaves it unchanged, so equality here
        // means containment.
        EXPECT_EQ(plate.merge(grid), plate) << "covers the grid at " << pt(size);
        EXPECT_EQ(view.merge(plate), view) << "inside the view at " << pt(size);
        if (grid.size.x >= size.x - 1e-9) {
            EXPECT_EQ(plate.left(), 0);
            EXPECT_EQ(plate.right(), size.x) << "no margin at the sides when the grid fills the width";
        }
    }
}

TEST(BoardViewGeometry, WithoutABoardThereIsNoGrid) {
    UiFixture ui;
    auto* v = ui.scene->add(std::make_unique<BoardView>());
    // setup() is not called, so the view has no board. Its geometry must come out as zero and
    // empty, and a full press, move and release must not begin a drag.
    v->set_rect({0, 0, 500, 500});
    EXPECT_EQ(v->cell_size(), 0);
    EXPECT_EQ(v->origin(), Vec2());
    EXPECT_TRUE(v->grid_box().empty());
    EXPECT_TRUE(v->plate_box().empty());
    EXPECT_EQ(v->cell_at({10, 10}), NO_CELL);
    ui.frame({UiFixture::press({10, 10}), UiFixture::move({200, 200}), UiFixture::release({200, 200})});
    EXPECT_FALSE(v->is_dragging());
}

TEST(BoardViewLook, SpentGeneratorsAreDimmedUntilTheirTime) {
    BoardFixture f(7, 8, {700, 800});
    BoardItem spent(Name("bee"), 0, true, 0);
    spent.recharge_at = 500;
    BoardItem charged(Name("bee"), 0, true, 3);
    BoardItem plain(Name("bee"), 2);
    const struct {
        const BoardItem* item;
        double now, alpha, expected;
    } cases[] = {
        {&spent, 400, 1.0, 0.4}, {&spent, 500, 1.0, 1.0}, {&charged, 400, 1.0, 1.0},
        {&plain, 400, 1.0, 1.0}, {&spent, 400, 0.92, 0.368}, {nullptr, 400, 0.7, 0.7},
    };
    // Dimming multiplies the alpha passed in: 0.92 * 0.4 = 0.368. It ends exactly at the recharge
    // time, so now = 500 already gives 1.0, and a null item leaves the alpha alone.
    for (const auto& c : cases) EXPECT_NEAR(f.view->tile_alpha(c.item, c.now, c.alpha), c.expected, 1e-12);
}

TEST(BoardViewGestures, ALeftPressAndReleaseOnACellIsATap) {
    BoardFixture f(7, 8, {1032, 1298});
    const Vec2 c = f.view->rect_of({0, 0}).center();
    f.send({UiFixture::press(c), UiFixture::release(c)});
    EXPECT_EQ(f.said.lines, (std::vector<std::string>{"tap 0,0"})) << "empty cells are tapped too";
}

TEST(BoardViewGestures, ADragPastTheSlopStartsMovesAndFinishes) {
    BoardFixture f(2, 2, {240, 240});
    f.board.set_item({0, 0}, std::make_shared<BoardItem>(Name("shell"), 1));
    // Cells are 120 wide here, so this starts at the centre of cell 0,0 and stops 17.9 to the
    // right, still short of a drag.
    f.send({UiFixture::press({60, 60}), UiFixture::move({60 + 17.9, 60})});
    EXPECT_TRUE(f.said.lines.empty()) << "inside the slop";
    f.send({UiFixture::move({180, 60})});
    // The move that leaves the slop sends both the start and its own position.
    EXPECT_EQ(f.said.lines, (std::vector<std::string>{"start 0,0", "move 180,60"}));
    EXPECT_TRUE(f.view->is_dragging());
    EXPECT_EQ(f.view->dragging_from(), Cell(0, 0));
    f.send({UiFixture::move({170, 70})});
    // The release sends no move of its own, just the finish: x = 180 lies in column 1, hence cell
    // 1,0.
    f.send({UiFixture::release({180, 60})});
    EXPECT_EQ(f.said.lines, (std::vector<std::string>{"start 0,0", "move 180,60", "move 170,70", "finish 0,0>1,0 @180,60"}));
    EXPECT_FALSE(f.view->is_dragging());
    EXPECT_EQ(f.view->dragging_from(), NO_CELL);
}

TEST(BoardViewGestures, ReleasesOffTheGridOrOutsideTheViewFinishWithNoCell) {
    // Right of the view, left of and below it, and one unit below its lower edge. The finish
    // reports these points as they are, not pulled back to the view.
    for (Vec2 release : {Vec2(300, 60), Vec2(-40, 500), Vec2(120, 241)}) {
        BoardFixture f(2, 2, {240, 240});
        f.board.set_item({0, 0}, std::make_shared<BoardItem>(Name("shell"), 1));
        f.send({UiFixture::press({60, 60}), UiFixture::move({100, 100}), UiFixture::move(release),
                UiFixture::release(release)});
        ASSERT_FALSE(f.said.lines.empty());
        EXPECT_EQ(f.said.lines.back(), "finish 0,0>-1,-1 @" + pt(release));
    }
}

TEST(BoardViewGestures, PressesThatDoNotBecomeDrags) {
    // Paths are relative to the grid's origin, which is 0,40 in the view. Empty cells do not drag
    // however far the pointer goes, and a tap needs press and release in one cell. The third case
    // crosses the line at 120 by moving 10, too little for a drag, and ends in another cell, so
    // nothing is sent.
    const struct {
        const char* what;
        std::vector<Vec2> path;  // press, moves..., release
        std::vector<std::string> said;
    } cases[] = {
        {"an empty cell wanders and comes back: a tap", {{180, 180}, {40, 40}, {170, 190}}, {"tap 1,1"}},
        {"an empty cell released elsewhere", {{180, 180}, {60, 180}}, {}},
        {"an item moved less than the slop onto the next cell", {{115, 60}, {125, 60}}, {}},
        {"an item released where it was pressed", {{60, 60}, {70, 65}, {60, 60}}, {"tap 0,0"}},
        {"a press in the margin above the grid", {{5, -20}, {60, 60}, {60, 60}}, {}},
    };
    for (const auto& c : cases) {
        BoardFixture f(2, 2, {240, 320});  // 40 px of margin above and below the grid
        f.board.set_item({0, 1}, std::make_shared<BoardItem>(Name("shell"), 1));
        f.board.set_item({0, 0}, std::make_shared<BoardItem>(Name("shell"), 1));
        const Vec2 o = f.view->origin();
        std::vector<InputEvent> events;
        events.push_back(UiFixture::press(c.path.front() + o));
        // Takes the points between first and last; a path of two points has no move at all.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) events.push_back(UiFixture::move(c.path[i] + o));
        events.push_back(UiFixture::release(c.path.back() + o));
        for (const auto& e : events) f.ui.ui.dispatch(e);
        EXPECT_EQ(f.said.lines, c.said) << c.what;
    }
}

TEST(BoardViewGestures, CancelledDragsSendNothingMore) {
    BoardFixture f(2, 2, {240, 240});
    f.board.set_item({0, 0}, std::make_shared<BoardItem>(Name("shell"), 1));
    f.send({UiFixture::press({60, 60}), UiFixture::move({150, 60})});
    f.view->cancel_drag();
    EXPECT_FALSE(f.view->is_dragging());
    EXPECT_EQ(f.view->dragging_from(), NO_CELL);
    // The pointer is still down after the cancel; the rest of that press must bring neither a
    // finish nor a tap.
    f.send({UiFixture::move({180, 60}), UiFixture::release({180, 60})});
    EXPECT_EQ(f.said.lines, (std::vector<std::string>{"start 0,0", "move 150,60"}));

    // A receiver that refuses the drag as it starts: no move follows.
    struct Refuser : Trackable {
        BoardView* view;
    } refuser{{}, f.view};
    // The recorder connected first, so "start" is noted before this handler cancels. The view has
    // to look at its state again after sending the start, or a move would follow.
    f.view->drag_started.connect(sigc::track_object([&refuser](Cell) { refuser.view->cancel_drag(); }, refuser));
    f.said.lines.clear();
    f.send({UiFixture::press({60, 60}), UiFixture::move({150, 60}), UiFixture::move({170, 60}),
            UiFixture::release({170, 60})});
    EXPECT_EQ(f.said.lines, (std::vector<std::string>{"start 0,0"}));
}

TEST(BoardViewGestures, TheDragStillStandsWhileItsEndIsSent) {
    BoardFixture f(2, 2, {240, 240});
    f.board.set_item({0, 0}, std::make_shared<BoardItem>(Name("shell"), 1));
    struct Asker : Trackable {
        BoardView* view;
        // Starts as NO_CELL, so the test also fails if the finish is not sent.
        Cell seen = NO_CELL;
        void ask(Cell, Cell, Vec2) { seen = view->dragging_from(); }
    } asker{{}, f.view};
    f.view->drag_finished.connect(sigc::mem_fun(asker, &Asker::ask));
    f.send({UiFixture::press({60, 60}), UiFixture::move({180, 60}), UiFixture::release({180, 60})});
    EXPECT_EQ(asker.seen, Cell(0, 0));
    EXPECT_EQ(f.view->dragging_from(), NO_CELL);
}

TEST(BoardViewGestures, APressDuringAGestureStartsOver) {
    BoardFixture f(2, 2, {240, 240});
    f.board.set_item({0, 0}, std::make_shared<BoardItem>(Name("shell"), 1));
    f.send({UiFixture::press({60, 60}), UiFixture::move({150, 60})});
    ASSERT_TRUE(f.view->is_dragging());
    // The second press drops the running drag without a finish. Cell 1,1 is empty, and the new
    // gesture ends as a plain tap.
    f.send({UiFixture::press({180, 180}), UiFixture::release({180, 180})});
    EXPECT_FALSE(f.view->is_dragging());
    EXPECT_EQ(f.said.lines, (std::vector<std::string>{"start 0,0", "move 150,60", "tap 1,1"}));
}
}  // namespace
