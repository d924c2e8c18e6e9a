/*
 * Keeps the grid as one vector, row by row, and plays moves on it. The calls that reach a square
 * by its cell check is_inside before indexing, so a cell off the board reads as empty and a write
 * to it is ignored. drop carries out a move: it asks can_merge first, and otherwise moves or
 * swaps. The catalogue is passed in with each call and not kept.
 */
#include "game/scripts/merge_board.h"

#include <algorithm>

#include "game/scripts/generator_profile.h"
#include "game/scripts/merge_catalogue.h"
#include "game/scripts/merge_chain.h"

MergeBoard::MergeBoard(int board_columns, int board_rows)
    : _columns(std::max(1, board_columns)), _rows(std::max(1, board_rows)) {
    // The vector is never resized after this, so every index below capacity() stays valid.
    _cells.resize(static_cast<std::size_t>(capacity()));
}

void MergeBoard::clear() {
    for (auto& c : _cells) c.reset();
}

bool MergeBoard::is_inside(Cell cell) const {
    return cell.x >= 0 && cell.x < _columns && cell.y >= 0 && cell.y < _rows;
}

Cell MergeBoard::cell_of(int index) const {
    // Floored division, so a negative index maps onto the grid's lattice like any other.
    int row = index / _columns;
    int column = index % _columns;
    // With 7 columns, index -1 divides to row 0, column -1, and becomes column 6 of row -1.
    if (column < 0) {
        column += _columns;
        --row;
    }
    return {column, row};
}

BoardItem* MergeBoard::item_at(Cell cell) const {
    if (!is_inside(cell)) return nullptr;
    return _cells[static_cast<std::size_t>(index_of(cell))].get();
}

std::shared_ptr<BoardItem> MergeBoard::shared_item_at(Cell cell) const {
    if (!is_inside(cell)) return nullptr;
    return _cells[static_cast<std::size_t>(index_of(cell))];
}

void MergeBoard::set_item(Cell cell, std::shared_ptr<BoardItem> item) {
    if (!is_inside(cell)) return;
    _cells[static_cast<std::size_t>(index_of(cell))] = std::move(item);
}

std::shared_ptr<BoardItem> MergeBoard::remove_at(Cell cell) {
    if (!is_inside(cell)) return nullptr;
    // Moving out of a shared_ptr leaves it null, so this also empties the square.
    return std::move(_cells[static_cast<std::size_t>(index_of(cell))]);
}

int MergeBoard::free_squares() const {
    return static_cast<int>(std::count(_cells.begin(), _cells.end(), nullptr));
}

Cell MergeBoard::nearest_free(Cell near) const {
    Cell best = NO_CELL;
    double best_distance = 0;
    for (int i = 0; i < capacity(); ++i) {
        if (_cells[static_cast<std::size_t>(i)]) continue;
        Cell c = cell_of(i);
        // In reals: `near` may lie anywhere, far off the board.
        double dx = static_cast<double>(c.x) - near.x, dy = static_cast<double>(c.y) - near.y;
        double d = dx * dx + dy * dy;
        // A negative best.x means nothing has been found yet. The strict comparison keeps the
        // earlier index on a tie.
        if (best.x < 0 || d < best_distance) {
            best = c;
            best_distance = d;
        }
    }
    return best;
}

Cell MergeBoard::leftmost_free() const {
    for (int column = 0; column < _columns; ++column)
        for (int row = 0; row < _rows; ++row)
            if (!_cells[static_cast<std::size_t>(row * _columns + column)]) return {column, row};
    return NO_CELL;
}

int MergeBoard::count_items(Name chain_id, int level) const {
    int n = 0;
    for (const auto& c : _cells)
        if (c && !c->is_generator && c->chain_id == chain_id && c->level == level) ++n;
    return n;
}

const GeneratorProfile* MergeBoard::generator_profile_for(const MergeChain* chain) {
    // The pointer leads into the chain's own profile, so it mustn't outlive the chain.
    return chain && chain->generator ? &*chain->generator : nullptr;
}

bool MergeBoard::can_merge(Cell from, Cell to, const MergeCatalogue* catalogue) const {
    if (from == to) return false;
    const BoardItem* a = item_at(from);
    const BoardItem* b = item_at(to);
    if (!a || !b || !a->matches(b)) return false;
    // Without a catalogue, or with a chain it doesn't know, nothing merges and drop swaps the two
    // pieces instead.
    const MergeChain* chain = catalogue ? catalogue->chain(a->chain_id) : nullptr;
    if (!chain) return false;
    if (a->is_generator) {
        const GeneratorProfile* profile = generator_profile_for(chain);
        // With max_generator_level 3, two generators of level 2 merge into a level 3, and two of
        // level 3 don't merge.
        return profile && a->level < profile->max_generator_level;
    }
    return !chain->is_top(a->level);
}

MergeBoard::Drop MergeBoard::drop(Cell from, Cell to, const MergeCatalogue* catalogue) {
    // Must come before the references below, since index_of doesn't check bounds.
    if (from == to || !is_inside(from) || !is_inside(to) || is_empty(from)) return Drop::BLOCKED;
    auto& source = _cells[static_cast<std::size_t>(index_of(from))];
    auto& target = _cells[static_cast<std::size_t>(index_of(to))];
    if (can_merge(from, to, catalogue)) {
        // The target piece is changed in place, so anyone sharing it sees the new level; the
        // source piece leaves the board.
        target->level += 1;
        if (target->is_generator) {
            if (const GeneratorProfile* profile = generator_profile_for(catalogue->chain(target->chain_id))) {
                // Charges are set for the new level, not added up, so even two spent generators
                // merge into a full one with no wait.
                target->charges_left = profile->charges_at(target->level);
                target->recharge_at = 0.0;
            }
        }
        source.reset();
        return Drop::MERGED;
    }
    // Read before the swap, which changes target. Swapping with an empty square is what performs a
    // plain move.
    const bool moved = target == nullptr;
    std::swap(source, target);
    return moved ? Drop::MOVED : Drop::SWAPPED;
}

Value MergeBoard::to_save() const {
    Value out = Value::array();
    // Empty squares are written as null values, because an entry's position is all that tells its
    // cell.
    for (const auto& c : _cells) out.push_back(c ? c->to_save() : Value());
    return out;
}

void MergeBoard::from_save(const Value& data) {
    clear();
    const auto& entries = read_array(data);
    // Surplus entries are dropped, and squares without an entry stay empty. Entries go by plain
    // index, so a save from a board with another column count would put pieces in other cells.
    const std::size_t n = std::min(entries.size(), _cells.size());
    for (std::size_t i = 0; i < n; ++i) _cells[i] = BoardItem::from_save(entries[i]);
}
