/*
 * Draws a merge board and turns pointer events into tap and drag signals. The board and catalogue
 * come in through setup(), and the view only reads them. Each frame while visible, refresh() works
 * out how every cell should look, compares that with the look it last recorded and queues just the
 * rectangles that differ; changes outside those looks, such as colours, size or theme, go through
 * _redraw_all(). During a drag the source cell is painted empty and its item is carried by the
 * ghost layer, which follows the pointer.
 */
#include "game/scripts/ui/board_view.h"

#include <cmath>
#include <numbers>

#include "game/scripts/board_item.h"
#include "game/scripts/merge_board.h"
#include "game/scripts/merge_catalogue.h"
#include "game/scripts/ui/board_drag_layer.h"
#include "game/scripts/ui/merge_tile.h"
#include "game/scripts/ui/tile_colors.h"
#include "platform/render/box_style.h"
#include "platform/render/canvas.h"
#include "platform/render/layer.h"
#include "platform/render/stroke.h"

namespace {
// The returned reference points at shared storage, so use it before the next call changes the fill
// under it.
const BoxStyle& plate_style(const Color& fill) {
    // One style for every board view, set afresh before each use.
    static BoxStyle style = [] {
        BoxStyle s;
        s.corners = CornerRadii(BoardView::PLATE_CORNER);
        s.border = BorderWidths(BoardView::PLATE_BORDER);
        s.border_color = BoardView::PLATE_RIM;
        return s;
    }();
    style.fill = fill;
    return style;
}
}  // namespace

BoardView::BoardView(std::string name) : Control(std::move(name)) {
    set_draws(true);
    set_mouse_filter(MouseFilter::Stop);
    set_process(true);
    _ghost = make_child<BoardDragLayer>();
    _ghost->layer().set_draw([this](Canvas& canvas) { _draw_ghost(canvas); });
}

BoardView::~BoardView() = default;

double BoardView::now() const { return (time_source ? time_source : app_time_source())->now(); }

// The board is kept as a plain pointer, so it must stay alive until another setup() replaces it,
// while the catalogue is shared. A drag under way is dropped without a signal, as its cells belong
// to the former board.
void BoardView::setup(const MergeBoard* game_board, std::shared_ptr<const MergeCatalogue> game_catalogue) {
    _board = game_board;
    _catalogue = std::move(game_catalogue);
    _reset_gesture();
    _ghost->set_shown(false);
    _redraw_all();
}

// --- Colours ---

void BoardView::set_plate_color(const Color& c) {
    // Colours are not part of a CellLook, so refresh() would not notice the change; the whole view
    // is queued instead, and an equal colour costs nothing.
    if (c == _plate_color) return;
    _plate_color = c;
    _redraw_all();
}
void BoardView::set_empty_color(const Color& c) {
    if (c == _empty_color) return;
    _empty_color = c;
    _redraw_all();
}
void BoardView::set_grid_color(const Color& c) {
    if (c == _grid_color) return;
    _grid_color = c;
    _redraw_all();
}
void BoardView::set_merge_color(const Color& c) {
    if (c == _merge_color) return;
    _merge_color = c;
    _redraw_all();
}
void BoardView::set_move_color(const Color& c) {
    if (c == _move_color) return;
    _move_color = c;
    _redraw_all();
}

Color BoardView::charge_color(const Color& accent) const {
    return TileColors::lifted_against(accent, _plate_color, CHARGE_CONTRAST, CHARGE_LIFT, CHARGE_LIFT_STEPS);
}

// --- Geometry ---

double BoardView::cell_size() const {
    // The largest square cell that fits both ways: 7 by 9 cells in 700 by 1080 give min(100, 120)
    // = 100. A missing or empty board gives 0, which callers must not divide by.
    if (!_board || _board->columns() <= 0 || _board->rows() <= 0) return 0.0;
    return std::min(size().x / _board->columns(), size().y / _board->rows());
}

Vec2 BoardView::origin() const {
    if (!_board) return {};
    const double s = cell_size();
    // Centres the grid in the space left over: the 700 by 900 grid in 700 by 1080 starts at (0,
    // 90).
    return (size() - Vec2(_board->columns() * s, _board->rows() * s)) * 0.5;
}

Rect2 BoardView::grid_box() const {
    if (!_board) return {};
    const double s = cell_size();
    return {origin(), {_board->columns() * s, _board->rows() * s}};
}

Rect2 BoardView::plate_box() const {
    if (!_board) return {};
    // The plate reaches past the grid by a share of a cell, but is cut at the control's own
    // bounds.
    return grid_box().grow(PLATE_MARGIN * cell_size()).intersection({{}, size()});
}

Rect2 BoardView::rect_of(Cell cell) const {
    const double s = cell_size();
    return {origin() + Vec2(cell.x * s, cell.y * s), {s, s}};
}

Rect2 BoardView::drawn_rect(Cell cell) const { return rect_of(cell).grow(-CELL_INSET * cell_size()); }

Rect2 BoardView::tile_rect(Cell cell) const {
    // Half of the spare share comes off each side, which leaves a centred square with TILE_SHARE
    // of the cell's side.
    return rect_of(cell).grow(-(1.0 - TILE_SHARE) / 2.0 * cell_size());
}

// Half the drawn square less half the line, so the ring's outer edge just touches the square's
// edge. For a very small cell this can drop to zero or below, so painting checks it first.
double BoardView::ring_radius(double side) { return side * (0.5 - CELL_INSET) - RING_WIDTH / 2.0; }

Cell BoardView::cell_at(Vec2 point) const {
    const double s = cell_size();
    if (!_board || !(s > 0)) return NO_CELL;
    const Vec2 o = origin();
    // Floor, not a cast, which rounds towards zero: with cells of 100 and the origin at (0, 90), y
    // = 80 gives -0.1, which floors to -1 and is rejected, where a cast would name row 0. The
    // range is checked before the conversion to int.
    const double cx = std::floor((point.x - o.x) / s), cy = std::floor((point.y - o.y) / s);
    if (!(cx >= 0 && cx < _board->columns() && cy >= 0 && cy < _board->rows())) return NO_CELL;
    return {static_cast<int>(cx), static_cast<int>(cy)};
}

double BoardView::tile_alpha(const BoardItem* item, double now_seconds, double alpha) const {
    // The dimming multiplies the caller's alpha, so a resting generator also looks dimmed while it
    // is dragged.
    if (item && item->is_generator && !item->is_ready(now_seconds)) return alpha * SPENT_TILE_DIM;
    return alpha;
}

// --- Gestures ---

bool BoardView::_gui_input(const InputEvent& event) {
    switch (event.type) {
    case InputType::PointerPress: _press(event.position); return true;
    case InputType::PointerMove:
        // After a cancel or a release the pressed cell is NO_CELL, so later moves are left
        // unhandled until a new press lands on the grid.
        if (!_board || !_board->is_inside(_pressed_cell)) return false;
        _move(event.position);
        return true;
    case InputType::PointerRelease: _release(event.position); return true;
    case InputType::PointerCancel: cancel_drag(); return true;
    default: return false;
    }
}

void BoardView::_pointer_cancelled() { cancel_drag(); }

void BoardView::_press(Vec2 p) {
    // A press while another gesture runs starts over and sends nothing for the old one.
    const bool was_dragging = _dragging;
    _press_point = p;
    _drag_point = p;
    _pressed_cell = cell_at(p);
    _dragging = false;
    _drag_from = NO_CELL;
    // The old drag left its source cell painted empty; the refresh brings the item back there.
    if (was_dragging) {
        _ghost->set_shown(false);
        refresh();
    }
}

void BoardView::_move(Vec2 p) {
    _drag_point = p;
    if (!_dragging) {
        // Small jitter below the slop stays a possible tap.
        if (p.distance_to(_press_point) < DRAG_SLOP) return;
        // An empty cell starts no drag, but releasing on it still counts as a tap.
        if (!_board || !_board->item_at(_pressed_cell)) return;
        // The drag is set up before the signal goes out, so a receiver can call cancel_drag() from
        // inside it and the check below sees the result.
        _dragging = true;
        _drag_from = _pressed_cell;
        drag_started.emit(_drag_from);
        if (!_dragging) return;  // the receiver refused the drag
    }
    drag_moved.emit(p);
    if (_dragging) refresh();
}

// Ends the gesture as a drop, a tap or nothing. A drop outside the grid reports NO_CELL as its
// target, so the point is sent too and tells the receiver where it fell.
void BoardView::_release(Vec2 p) {
    // Sent while the gesture still stands, as a receiver may ask dragging_from(); forgotten after.
    if (_dragging) {
        drag_finished.emit(_drag_from, cell_at(p), p);
    } else if (_board && _board->is_inside(_pressed_cell) && cell_at(p) == _pressed_cell) {
        // Press and release must share a cell: sliding onto a neighbour within the slop sends
        // nothing.
        cell_tapped.emit(_pressed_cell);
    }
    _reset_gesture();
    _ghost->set_shown(false);
    refresh();
}

// Clears the state only; the callers hide the ghost and request the repaint themselves.
void BoardView::_reset_gesture() {
    _pressed_cell = NO_CELL;
    _drag_from = NO_CELL;
    _dragging = false;
}

// Sends no signal, so a receiver of drag_started gets no drag_finished for a cancelled drag.
void BoardView::cancel_drag() {
    _reset_gesture();
    _ghost->set_shown(false);
    refresh();
}

Cell BoardView::_target_cell() const {
    if (!_dragging) return NO_CELL;
    const Cell c = cell_at(_drag_point);
    // The source cell is no target, so holding the item over its own place shows no outline.
    return c == _drag_from ? NO_CELL : c;
}

// --- Incremental redraw ---

BoardView::CellLook BoardView::_look_of(Cell cell, double now_seconds, bool as_ghost) const {
    // A default look means a bare square. With as_ghost set, the outline and the blanking of the
    // source cell are skipped, which yields the look of the carried item itself. The board must be
    // set.
    CellLook look;
    if (!as_ghost && _dragging && cell == _target_cell())
        look.outline = _board->can_merge(_drag_from, cell, _catalogue.get()) ? 1 : 2;
    if (!as_ghost && _dragging && cell == _drag_from) return look;
    const BoardItem* item = _board->item_at(cell);
    if (!item || !_catalogue) return look;
    const MergeChain* chain = _catalogue->chain(item->chain_id);
    // Generators take the picture of rung 0 whatever their level; paint_item() makes the same
    // choice and the two must agree.
    const MergeItem* rung = chain ? chain->rung(item->is_generator ? 0 : item->level) : nullptr;
    if (!rung || !rung->texture.is_loaded()) return look;
    look.chain = chain;
    // Keeping the picture's data pointer makes a replaced picture count as a change.
    look.art = rung->texture.data();
    look.level = item->level;
    look.generator = item->is_generator;
    look.alpha = tile_alpha(item, now_seconds);
    if (item->is_generator) {
        look.ready = item->is_ready(now_seconds);
        if (chain->generator) {
            // Badge and arc exclude each other. The arc follows the clock, so a recharging
            // generator differs from its recorded look and is repainted as it fills.
            if (item->charges_left > 0) look.badge = item->charges_left;
            else look.arc = item->recharge_progress(now_seconds, chain->generator->cooldown_at(item->level));
        }
    }
    return look;
}

Rect2 BoardView::_painted_rect(Cell cell, int badge) const {
    // The drawn square holds everything a cell changes but a charge badge wider than the tile,
    // which reaches left over the neighbours; a pixel more covers antialiasing, and the gap
    // between squares keeps two neighbours' rectangles from being merged into one.
    Rect2 r = drawn_rect(cell).grow(1.0);
    if (badge > 0) {
        const double s = cell_size();
        const Rect2 tile = rect_of(cell).grow(-(1.0 - TILE_SHARE) / 2.0 * s);
        // Measured with the same tile square, font and text share that paint_item() passes for the
        // badge; if they drifted apart, digits could be left behind or cut off.
        r = r.merge(MergeTile::count_badge(tile, badge, _badge_font, CHARGE_TEXT_SHARE).pill.grow(1.0));
    }
    return r;
}

void BoardView::_redraw_all() {
    // Tells the next refresh() that the whole view is already queued, so it records new looks
    // without adding rectangles.
    _all_pending = true;
    queue_redraw();
}

void BoardView::refresh() {
    if (!_board) return;
    const std::size_t cells = static_cast<std::size_t>(std::max(0, _board->capacity()));
    // A board of another size makes the recorded looks meaningless, so they start over and
    // everything is repainted.
    if (_looks.size() != cells) {
        _looks.assign(cells, CellLook{});
        _all_pending = true;
        queue_redraw();
    }
    const double t = now();
    for (std::size_t i = 0; i < cells; ++i) {
        const Cell cell = _board->cell_of(static_cast<int>(i));
        CellLook look = _look_of(cell, t, false);
        if (look == _looks[i]) continue;
        // The old look's rectangle too: a badge that shrank leaves no digits behind.
        if (!_all_pending) queue_redraw_rect(_painted_rect(cell, _looks[i].badge).merge(_painted_rect(cell, look.badge)));
        _looks[i] = look;
    }
    _all_pending = false;
    // Runs even when no cell changed, since the pointer can move within one cell.
    _update_ghost(t);
}

void BoardView::_update_ghost(double now_seconds) {
    const BoardItem* item = _dragging ? _board->item_at(_drag_from) : nullptr;
    if (!item) {
        _ghost->set_shown(false);
        return;
    }
    const double s = cell_size();
    const Transform2D g = global_transform();
    Layer& layer = _ghost->layer();
    // Centres a cell-sized square on the pointer, then maps its corner to global space: with cells
    // of 100 and the pointer at (250, 340), the local corner is (200, 290).
    layer.set_rect({g.xform(_drag_point - Vec2(s, s) * 0.5), {s, s}});
    layer.set_scale(g.scale());
    layer.set_modulate(effective_modulate());
    const CellLook look = _look_of(_drag_from, now_seconds, true);
    // Movement alone only shifts the rectangle. The layer is drawn again when it first appears,
    // when the cell size changes or when the item's look does, as with a generator recharging in
    // the hand.
    if (!_ghost->is_shown() || look != _ghost_look || s != _ghost_side) {
        _ghost_look = look;
        _ghost_side = s;
        layer.queue_redraw();
    }
    _ghost->set_shown(true);
}

void BoardView::_process(double) {
    // A hidden view skips the comparison and catches up on its first visible frame.
    if (is_visible_in_tree()) refresh();
}

void BoardView::_enter_tree() {
    Control::_enter_tree();
    _badge_font = theme().font(Name("Label"));
}

void BoardView::_resized() {
    // The cell size follows the control's size and is not part of the looks, so every rectangle is
    // stale.
    _redraw_all();
}

void BoardView::_theme_changed() {
    _badge_font = theme().font(Name("Label"));
    _redraw_all();
}

// --- Drawing ---

void BoardView::paint_item(Canvas& canvas, const BoardItem& item, const Rect2& square, double alpha,
                           double now_seconds) const {
    if (!_catalogue) return;
    const MergeChain* chain = _catalogue->chain(item.chain_id);
    const MergeItem* rung = chain ? chain->rung(item.is_generator ? 0 : item.level) : nullptr;
    if (!rung || !rung->texture.is_loaded()) return;
    const double s = square.size.x;
    const Vec2 centre = square.center();
    const double radius = ring_radius(s);
    const Color charge = charge_color(chain->accent);
    const bool is_ready = item.is_generator && item.is_ready(now_seconds);
    if (item.is_generator && radius > 0) {
        // The full track goes down first, so the ready ring or the progress arc lies on top of it.
        canvas.stroke_circle(centre, radius, CHARGE_TRACK.with_alpha(CHARGE_TRACK.a * alpha), Stroke(RING_WIDTH));
        if (is_ready) canvas.stroke_circle(centre, radius, charge.with_alpha(alpha), Stroke(RING_WIDTH));
    }
    const Rect2 tile = square.grow(-(1.0 - TILE_SHARE) / 2.0 * s);
    // Only the tile is dimmed; ring, arc and badge keep the caller's alpha and stay readable on a
    // resting generator.
    const double a = tile_alpha(&item, now_seconds, alpha);
    MergeTile::paint_cached(canvas, tile, rung->texture, chain->accent, a);
    if (!item.is_generator || !chain->generator) return;
    if (item.charges_left > 0) {
        MergeTile::paint_count(canvas, tile, item.charges_left, &_badge_font, alpha, CHARGE_TEXT_SHARE);
    } else if (radius > 0) {
        const double progress = item.recharge_progress(now_seconds, chain->generator->cooldown_at(item.level));
        if (progress > 0) {
            // The arc starts a quarter turn before angle zero: progress 0.25 sweeps from -π/2 to
            // 0, and 1 closes the circle.
            const double start = -std::numbers::pi / 2;
            canvas.draw_arc(centre, radius, start, start + progress * 2 * std::numbers::pi, charge.with_alpha(alpha),
                            Stroke(RING_WIDTH));
        }
    }
}

void BoardView::_draw(Canvas& canvas) {
    if (!_board || !_catalogue) return;
    const double t = now();
    const double s = cell_size();
    if (!(s > 0)) return;
    canvas.draw_box(plate_box(), plate_style(_plate_color));
    const Cell target = _target_cell();
    const int cells = _board->capacity();
    for (int i = 0; i < cells; ++i) {
        const Cell cell = _board->cell_of(i);
        const Rect2 r = rect_of(cell);
        const BoardItem* item = _board->item_at(cell);
        // A badge can reach beyond its cell, so a cell showing one is tested with the wider
        // rectangle that refresh() queues. Testing the bare cell could skip a badge whose overhang
        // has just been cleared.
        const bool shows_badge = item && item->is_generator && item->charges_left > 0 && !(_dragging && cell == _drag_from);
        if (!canvas.needs_redraw(shows_badge ? _painted_rect(cell, item->charges_left) : r)) continue;
        const Rect2 square = drawn_rect(cell);
        canvas.fill_rect(square, _empty_color);
        // Strokes are centred on their path, so the inset of half a line keeps them within the
        // square.
        canvas.stroke_rect(square.grow(-GRID_LINE / 2), _grid_color, GRID_LINE);
        if (cell == target) {
            const bool merge = _board->can_merge(_drag_from, cell, _catalogue.get());
            canvas.stroke_rect(square.grow(-TARGET_LINE / 2), merge ? _merge_color : _move_color, TARGET_LINE);
        }
        // Skipped only after the square is painted, so the source cell shows as empty while the
        // ghost carries its item.
        if (_dragging && cell == _drag_from) continue;
        if (item) paint_item(canvas, *item, r, 1.0, t);
    }
}

void BoardView::describe(Value& out) const {
    out["cell_size"] = cell_size();
    out["dragging"] = _dragging;
    if (_dragging) out["dragging_from"] = Value::array({_drag_from.x, _drag_from.y});
    // What each occupied square shows, so two dumps tell whether two runs show the same board.
    if (!_board) return;
    // Without a board the "cells" entry is absent; with an empty board it is an empty array.
    Value cells = Value::array();
    for (int i = 0; i < _board->capacity(); ++i) {
        const Cell cell = _board->cell_of(i);
        const BoardItem* item = _board->item_at(cell);
        if (!item) continue;
        Value c = Value::object();
        c["cell"] = Value::array({cell.x, cell.y});
        c["chain"] = item->chain_id.str();
        c["level"] = item->level;
        if (item->is_generator) c["charges"] = item->charges_left;
        cells.push_back(std::move(c));
    }
    out["cells"] = std::move(cells);
}

void BoardView::_draw_ghost(Canvas& canvas) {
    const BoardItem* item = _dragging && _board ? _board->item_at(_drag_from) : nullptr;
    if (!item) return;
    const double s = cell_size();
    // Painted at the layer's own origin, as _update_ghost() places the layer. Board and ghost
    // share paint_item(), so the carried item matches the one on the board apart from its alpha.
    paint_item(canvas, *item, {{0, 0}, {s, s}}, DRAG_ALPHA, now());
}
