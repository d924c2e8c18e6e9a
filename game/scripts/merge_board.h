#pragma once
// The play surface: a fixed grid of cells, each empty or holding one piece.
#include <memory>
#include <vector>

#include "game/scripts/board_item.h"
#include "game/scripts/cell.h"
#include "platform/core/name.h"
#include "platform/core/value.h"

class MergeCatalogue;
class MergeChain;
struct GeneratorProfile;

class MergeBoard {
public:
    static constexpr int DEFAULT_COLUMNS = 7;
    static constexpr int DEFAULT_ROWS = 8;

    enum class Drop { BLOCKED, MOVED, SWAPPED, MERGED };

    explicit MergeBoard(int board_columns = DEFAULT_COLUMNS, int board_rows = DEFAULT_ROWS);

    int columns() const { return _columns; }
    int rows() const { return _rows; }

    void clear();
    int capacity() const { return _columns * _rows; }
    bool is_inside(Cell cell) const;
    int index_of(Cell cell) const { return cell.y * _columns + cell.x; }
    Cell cell_of(int index) const;

    // The piece itself, shared with the board; changes to it stay on the board.
    BoardItem* item_at(Cell cell) const;
    std::shared_ptr<BoardItem> shared_item_at(Cell cell) const;
    void set_item(Cell cell, std::shared_ptr<BoardItem> item);
    std::shared_ptr<BoardItem> remove_at(Cell cell);
    bool is_empty(Cell cell) const { return item_at(cell) == nullptr; }
    int free_squares() const;
    bool is_full() const { return free_squares() == 0; }

    // The empty cell at the least squared distance from `near`, lowest index among equals.
    Cell nearest_free(Cell near) const;
    // The first empty cell walking column by column, each from the top.
    Cell leftmost_free() const;
    int count_items(Name chain_id, int level) const;

    bool can_merge(Cell from, Cell to, const MergeCatalogue* catalogue) const;
    static const GeneratorProfile* generator_profile_for(const MergeChain* chain);
    Drop drop(Cell from, Cell to, const MergeCatalogue* catalogue);

    Value to_save() const;
    void from_save(const Value& data);

private:
    int _columns;
    int _rows;
    std::vector<std::shared_ptr<BoardItem>> _cells;
};
