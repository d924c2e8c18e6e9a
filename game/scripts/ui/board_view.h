#pragma once
// The board on screen: the model's cells as equal squares centred in the view, drawn over a
// plate, with every item through the tile painter and each generator's charge state (ring, count
// badge or recharge arc). Touch and left-mouse gestures become four signals; the view never
// changes the model.
//
// Drawing is incremental: every frame the view compares each cell's look with what it drew last
// and redraws only the cells that changed, so an idle board costs nothing, a recharging
// generator costs its own cell, and a drag costs the cells whose outline changed. The dragged
// tile is a layer of its own that the compositor moves.
#include <memory>
#include <vector>

#include "game/scripts/cell.h"
#include "platform/core/geometry.h"
#include "platform/core/signal.h"
#include "platform/core/time_source.h"
#include "platform/ui/control.h"
#include "platform/ui/theme.h"

class BoardDragLayer;
class MergeBoard;
class MergeCatalogue;
class MergeChain;
class PictureData;
struct BoardItem;

class BoardView : public Control {
public:
    static constexpr double TILE_SHARE = 0.86;
    static constexpr double CELL_INSET = 0.03;
    static constexpr double SPENT_TILE_DIM = 0.4;
    static constexpr double CHARGE_TEXT_SHARE = 0.3;
    static constexpr double RING_WIDTH = 7.0;
    static constexpr Color CHARGE_TRACK{1.0, 1.0, 1.0, 0.18};
    static constexpr double CHARGE_CONTRAST = 0.45;
    static constexpr double CHARGE_LIFT = 0.15;
    static constexpr int CHARGE_LIFT_STEPS = 12;
    static constexpr double DRAG_SLOP = 18.0;
    static constexpr double PLATE_MARGIN = 0.12;
    static constexpr double PLATE_CORNER = 30.0;
    static constexpr double PLATE_BORDER = 2.0;
    static constexpr Color PLATE_RIM{1.0, 1.0, 1.0, 0.08};
    static constexpr double GRID_LINE = 2.0;
    static constexpr double TARGET_LINE = 5.0;
    static constexpr double DRAG_ALPHA = 0.92;

    static constexpr Color DEFAULT_PLATE_COLOR{0.1333, 0.1608, 0.2667, 1.0};
    static constexpr Color DEFAULT_EMPTY_COLOR{1.0, 1.0, 1.0, 0.07};
    static constexpr Color DEFAULT_GRID_COLOR{1.0, 1.0, 1.0, 0.15};
    static constexpr Color DEFAULT_MERGE_COLOR{0.55, 1.0, 0.65, 0.55};
    static constexpr Color DEFAULT_MOVE_COLOR{1.0, 1.0, 1.0, 0.28};

    explicit BoardView(std::string name = "BoardView");
    ~BoardView() override;
    const char* kind() const override { return "BoardView"; }

    // A press released on the cell it began on without becoming a drag (empty cells too).
    Signal<Cell> cell_tapped;
    // A press on an occupied cell moved DRAG_SLOP or more; once per gesture.
    Signal<Cell> drag_started;
    // Every pointer move of a drag, the one that started it included.
    Signal<Vec2> drag_moved;
    // The drag was released: the dragged cell, the cell under the release point (NO_CELL off
    // the grid or outside the view) and the release point.
    Signal<Cell, Cell, Vec2> drag_finished;

    // Points the view at a board and a catalogue (neither owned; the catalogue is kept alive
    // until the next setup) and redraws.
    void setup(const MergeBoard* game_board, std::shared_ptr<const MergeCatalogue> game_catalogue);
    const MergeBoard* board() const { return _board; }
    const MergeCatalogue* catalogue() const { return _catalogue.get(); }

    // Wall-clock seconds the drawing reads; null follows the app's clock. Share the model's so a
    // generator is drawn ready exactly when the model lets it be tapped.
    std::shared_ptr<TimeSource> time_source;
    double now() const;

    void set_plate_color(const Color& c);
    void set_empty_color(const Color& c);
    void set_grid_color(const Color& c);
    void set_merge_color(const Color& c);
    void set_move_color(const Color& c);
    const Color& plate_color() const { return _plate_color; }
    const Color& empty_color() const { return _empty_color; }
    const Color& grid_color() const { return _grid_color; }
    const Color& merge_color() const { return _merge_color; }
    const Color& move_color() const { return _move_color; }

    // Geometry, in the view's own coordinates.
    double cell_size() const;
    Vec2 origin() const;
    Rect2 grid_box() const;
    Rect2 plate_box() const;
    Rect2 rect_of(Cell cell) const;
    Rect2 drawn_rect(Cell cell) const;
    Rect2 tile_rect(Cell cell) const;
    static double ring_radius(double side);
    Cell cell_at(Vec2 point) const;

    // The accent lifted until it stands out from the plate.
    Color charge_color(const Color& accent) const;
    // `alpha` dimmed for a generator that cannot be tapped at `now`.
    double tile_alpha(const BoardItem* item, double now_seconds, double alpha = 1.0) const;

    bool is_dragging() const { return _dragging; }
    Cell dragging_from() const { return _dragging ? _drag_from : NO_CELL; }
    // Forgets the press or drag under way and redraws; sends nothing, and the rest of the
    // gesture then does nothing.
    void cancel_drag();

    // Redraws, now, the cells whose look changed since they were drawn (each frame does this by
    // itself; the screen may call it right after changing the board).
    void refresh();

    // One item drawn into a square of side s at `alpha`, as a cell shows it: rings, tile, then
    // its badge or recharge arc. Nothing for an item whose chain or picture is missing.
    void paint_item(Canvas& canvas, const BoardItem& item, const Rect2& square, double alpha,
                    double now_seconds) const;

    // The dragged tile's layer (for tests).
    const BoardDragLayer* drag_layer() const { return _ghost; }

    Vec2 get_minimum_size() const override { return {}; }
    void _draw(Canvas& canvas) override;
    void describe(Value& out) const override;

protected:
    bool _gui_input(const InputEvent& event) override;
    void _pointer_cancelled() override;
    void _resized() override;
    void _theme_changed() override;
    void _enter_tree() override;
    void _process(double delta) override;

private:
    // What a cell shows; equal looks draw equal pixels.
    struct CellLook {
        const MergeChain* chain = nullptr;
        const PictureData* art = nullptr;
        int level = -1;
        bool generator = false;
        bool ready = false;
        int badge = 0;      // charges shown, 0 for none
        double arc = -1;    // recharge progress shown, -1 for none
        double alpha = 0;
        int outline = 0;    // 0 none, 1 merge, 2 move
        bool operator==(const CellLook&) const = default;
    };
    CellLook _look_of(Cell cell, double now_seconds, bool as_ghost) const;
    void _redraw_all();
    // What a cell's look paints: its drawn square and, with `badge` charges shown, their badge.
    Rect2 _painted_rect(Cell cell, int badge) const;
    Cell _target_cell() const;
    void _press(Vec2 p);
    void _move(Vec2 p);
    void _release(Vec2 p);
    void _reset_gesture();
    void _update_ghost(double now_seconds);
    void _draw_ghost(Canvas& canvas);

    const MergeBoard* _board = nullptr;
    std::shared_ptr<const MergeCatalogue> _catalogue;
    Color _plate_color = DEFAULT_PLATE_COLOR;
    Color _empty_color = DEFAULT_EMPTY_COLOR;
    Color _grid_color = DEFAULT_GRID_COLOR;
    Color _merge_color = DEFAULT_MERGE_COLOR;
    Color _move_color = DEFAULT_MOVE_COLOR;
    ThemeFont _badge_font;

    // Gesture.
    Vec2 _press_point;
    Vec2 _drag_point;
    Cell _pressed_cell = NO_CELL;
    Cell _drag_from = NO_CELL;
    bool _dragging = false;

    // What was drawn.
    std::vector<CellLook> _looks;
    bool _all_pending = true;
    CellLook _ghost_look;
    double _ghost_side = 0;
    BoardDragLayer* _ghost = nullptr;
};
