/*
 * Checks the merge board through small hand-built boards: cell and index arithmetic, the search
 * for free cells, drops and merges, the recharging of generators, and the saved form. A test fills
 * a board with set_item, acts on it and reads it back through item_at and free_squares. Board and
 * test share ownership of the pieces, so a pointer the test keeps shows whether a piece moved,
 * stayed in place or changed level. The fixtures build the pieces: plain takes a chain and a rung,
 * source a chain, a level and its charges.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/scripts/merge_board.h"
#include "tests/merge/merge_fixtures.h"
#include "platform/core/json.h"

namespace {
// Each found cell is filled before the next search, so the returned list is the order in which the
// board hands out cells around one point. Keep n within the number of free squares; on a full
// board nearest_free gives NO_CELL.
std::vector<Cell> place_near(MergeBoard& board, Cell near, int n) {
    std::vector<Cell> out;
    for (int i = 0; i < n; ++i) {
        Cell c = board.nearest_free(near);
        board.set_item(c, plain("a", 0));
        out.push_back(c);
    }
    return out;
}
}  // namespace

TEST(MergeBoard, GeometryAndSize) {
    MergeBoard board(3, 2);
    EXPECT_TRUE(board.is_inside({2, 1}));
    EXPECT_FALSE(board.is_inside({3, 1}));
    EXPECT_FALSE(board.is_inside({-1, 0}));
    // Indices run row by row: y * width + x, here 1 * 3 + 2 = 5. The inverse rounds the row down
    // rather than toward zero, so -1 becomes row -1, column 2, and does not land on a cell of row
    // 0.
    EXPECT_EQ(board.index_of({2, 1}), 5);
    EXPECT_EQ(board.cell_of(5), (Cell{2, 1}));
    EXPECT_EQ(board.cell_of(-1), (Cell{2, -1}));

    // Sides below one are raised to one, so 0 by -3 still gives a single cell.
    MergeBoard tiny(0, -3);
    EXPECT_EQ(tiny.capacity(), 1);
    EXPECT_EQ(MergeBoard().capacity(), 56);

    // Outside cells read as empty and ignore writes; an index past the row does not wrap.
    board.set_item({3, 0}, plain("a", 0));
    // By index alone {3, 0} would be 3, which is the cell {0, 1}. Six free squares prove that the
    // write did not land there.
    EXPECT_EQ(board.free_squares(), 6);
    EXPECT_TRUE(board.is_empty({3, 0}));
    EXPECT_EQ(board.item_at({3, 0}), nullptr);
    EXPECT_EQ(board.remove_at({0, 9}), nullptr);
}

TEST(MergeBoard, NearestFreeUsesSquaredDistanceAndLowestIndex) {
    MergeBoard board;
    // After the cell itself come neighbours at squared distance 1. Ties go to the lowest index, so
    // the row above comes first, then left, then right; {3, 5} would be next.
    EXPECT_EQ(place_near(board, {3, 4}, 4), (std::vector<Cell>{{3, 4}, {3, 3}, {2, 4}, {4, 4}}));

    MergeBoard two_sources;
    two_sources.set_item({0, 0}, source("a"));
    two_sources.set_item({0, 1}, source("b"));
    // With both sources in the way, {1, 0} lies at squared distance 1 and {1, 1} at 2. {2, 0} and
    // {0, 2} tie at 4, and the upper row wins.
    EXPECT_EQ(place_near(two_sources, {0, 0}, 3), (std::vector<Cell>{{1, 0}, {1, 1}, {2, 0}}));

    MergeBoard five(5, 5);
    five.set_item({4, 4}, source("a"));
    // {4, 3} has index 19 and {3, 4} index 23, both one step away, so the lower index is taken.
    EXPECT_EQ(five.nearest_free({4, 4}), (Cell{4, 3}));
    EXPECT_EQ(five.nearest_free({-40, 100}), (Cell{0, 4}));  // far off the board still finds a cell
}

TEST(MergeBoard, LeftmostFreeFillsColumnsFirst) {
    MergeBoard board(3, 3);
    EXPECT_EQ(board.leftmost_free(), (Cell{0, 0}));
    for (int r = 0; r < 3; ++r) board.set_item({0, r}, plain("a", 0));
    board.set_item({1, 0}, plain("a", 0));
    // Column 0 is full and {1, 0} is taken, so the search goes down column 1. A search by index
    // would have answered {2, 0}.
    EXPECT_EQ(board.leftmost_free(), (Cell{1, 1}));
    for (int i = 0; i < board.capacity(); ++i) board.set_item(board.cell_of(i), plain("a", 0));
    EXPECT_TRUE(board.is_full());
    // On a full board the answer is recognised by its negative x, so a caller must test for that
    // before using the cell.
    EXPECT_LT(board.leftmost_free().x, 0);
    EXPECT_EQ(board.nearest_free({1, 1}), NO_CELL);
}

TEST(MergeBoard, CountItemsSkipsGenerators) {
    MergeBoard board;
    board.set_item({0, 0}, source("a", 1));
    board.set_item({1, 0}, plain("a", 1));
    board.set_item({2, 0}, plain("a", 1));
    board.set_item({3, 0}, plain("b", 1));
    // The generator at {0, 0} has the same chain and level as the two plain pieces and still does
    // not count.
    EXPECT_EQ(board.count_items("a", 1), 2);
    EXPECT_EQ(board.count_items("a", 0), 0);
}

TEST(MergeBoard, DropOutcomes) {
    auto catalogue = make_catalogue({make_chain("a"), make_chain("b"), make_chain("nogen", 6, false)});
    // A merge raises the target's level in place, so from and to must be separate objects in each
    // row. The level check below reads c.from->level after the drop and relies on the dragged
    // piece keeping its level.
    struct Case {
        const char* name;
        std::shared_ptr<BoardItem> from, to;
        const MergeCatalogue* catalogue;
        MergeBoard::Drop result;
    };
    using D = MergeBoard::Drop;
    // Rung 5 is the last of six and level 3 the highest for a generator, so equal pairs there swap
    // instead of merging. A missing chain, profile or catalogue also turns a would-be merge into a
    // swap.
    const Case cases[] = {
        {"equal rung 0", plain("a", 0), plain("a", 0), catalogue.get(), D::MERGED},
        {"rung 0 on rung 1", plain("a", 0), plain("a", 1), catalogue.get(), D::SWAPPED},
        {"other chain", plain("a", 2), plain("b", 2), catalogue.get(), D::SWAPPED},
        {"two top rungs", plain("a", 5), plain("a", 5), catalogue.get(), D::SWAPPED},
        {"generator on its own plain", source("a"), plain("a", 0), catalogue.get(), D::SWAPPED},
        {"two generators", source("a"), source("a"), catalogue.get(), D::MERGED},
        {"generators at the top level", source("a", 3), source("a", 3), catalogue.get(), D::SWAPPED},
        {"generators without a profile", source("nogen"), source("nogen"), catalogue.get(), D::SWAPPED},
        {"chain the catalogue lacks", plain("zzz", 0), plain("zzz", 0), catalogue.get(), D::SWAPPED},
        {"no catalogue", plain("a", 0), plain("a", 0), nullptr, D::SWAPPED},
        {"onto an empty cell", plain("a", 0), nullptr, catalogue.get(), D::MOVED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MergeBoard board;
        const Cell from{1, 1}, to{2, 1};
        board.set_item(from, c.from);
        board.set_item(to, c.to);
        const int free_before = board.free_squares();
        // can_merge has to be asked before the drop changes the two cells, and it must agree with
        // what drop then does.
        EXPECT_EQ(board.can_merge(from, to, c.catalogue), c.result == D::MERGED);
        EXPECT_EQ(board.drop(from, to, c.catalogue), c.result);
        if (c.result == D::MERGED) {
            EXPECT_EQ(board.item_at(to), c.to.get());  // the target stays the same object
            EXPECT_EQ(board.item_at(to)->level, c.from->level + 1);
            EXPECT_TRUE(board.is_empty(from));
            EXPECT_EQ(board.free_squares(), free_before + 1);
        } else {
            // Swaps and moves share these checks: for the empty target c.to is null, so the cell
            // left behind must read as null too.
            EXPECT_EQ(board.item_at(to), c.from.get());
            EXPECT_EQ(board.item_at(from), c.to.get());
            EXPECT_EQ(board.free_squares(), free_before);
        }
    }
}

// The refusals covered are a piece dropped on itself, a target off the board, an empty start cell
// and a start off the board. For {4, -1} the bare index would be -1 * 4 + 4 = 0, where a mergeable
// piece lies, so only a check of the coordinates stops that drop.
TEST(MergeBoard, BlockedDropsChangeNothing) {
    auto catalogue = make_catalogue({make_chain("a")});
    MergeBoard board(4, 4);
    auto piece = plain("a", 0);
    board.set_item({0, 0}, piece);
    board.set_item({1, 0}, plain("a", 0));
    EXPECT_FALSE(board.can_merge({0, 0}, {0, 0}, catalogue.get()));
    EXPECT_EQ(board.drop({0, 0}, {0, 0}, catalogue.get()), MergeBoard::Drop::BLOCKED);
    EXPECT_EQ(board.drop({0, 0}, {9, 9}, catalogue.get()), MergeBoard::Drop::BLOCKED);
    EXPECT_EQ(board.drop({3, 3}, {0, 0}, catalogue.get()), MergeBoard::Drop::BLOCKED);
    // A 4-wide board must not read (4, 0) as (0, 1).
    EXPECT_EQ(board.drop({4, -1}, {1, 0}, catalogue.get()), MergeBoard::Drop::BLOCKED);
    EXPECT_EQ(board.item_at({0, 0}), piece.get());
    EXPECT_EQ(board.free_squares(), 14);
}

TEST(MergeBoard, MergedGeneratorIsFullAndReady) {
    auto catalogue = make_catalogue({make_chain("a")});
    MergeBoard board;
    // The spent generator is the target and therefore the object that survives. Its zero charges
    // and far-off recharge time must both be replaced, otherwise the merged generator would stay
    // blocked.
    auto spent = source("a", 0, 0);
    spent->recharge_at = 1e12;
    board.set_item({0, 0}, source("a", 0, 3));
    board.set_item({0, 1}, spent);
    EXPECT_EQ(board.drop({0, 0}, {0, 1}, catalogue.get()), MergeBoard::Drop::MERGED);
    EXPECT_EQ(spent->level, 1);
    EXPECT_EQ(spent->charges_left, 15);
    EXPECT_EQ(spent->recharge_at, 0.0);
    EXPECT_TRUE(spent->is_ready(0));
}

TEST(BoardItem, ReadinessAndRechargeShare) {
    auto spent = source("a", 0, 0);
    spent->recharge_at = 120;
    // The share is 1 - (recharge_at - now) / cooldown, here 1 - 20 / 40 = 0.5. At time 0 it would
    // be 1 - 120 / 40 = -2 and is held at 0; past the due time it is held at 1. A cooldown of zero
    // counts as complete.
    EXPECT_DOUBLE_EQ(spent->recharge_progress(100, 40), 0.5);
    EXPECT_DOUBLE_EQ(spent->recharge_progress(0, 40), 0.0);
    EXPECT_DOUBLE_EQ(spent->recharge_progress(200, 40), 1.0);
    EXPECT_DOUBLE_EQ(spent->recharge_progress(100, 0), 1.0);
    EXPECT_FALSE(spent->is_ready(119.9));
    EXPECT_TRUE(spent->is_ready(120));
    EXPECT_FALSE(plain("a", 0)->is_ready(1e9));

    // Remaining charges outrank the recharge time: one charge makes the generator ready at once,
    // with full progress.
    auto charged = source("a", 0, 1);
    charged->recharge_at = 120;
    EXPECT_DOUBLE_EQ(charged->recharge_progress(100, 40), 1.0);
    EXPECT_TRUE(charged->is_ready(0));

    // Charges play no part in a match (0 against 7 here), but kind and level do.
    EXPECT_TRUE(spent->matches(source("a", 0, 7).get()));
    EXPECT_FALSE(spent->matches(plain("a", 0).get()));
    EXPECT_FALSE(spent->matches(source("a", 1).get()));
    EXPECT_FALSE(spent->matches(nullptr));
}

TEST(BoardItem, RecoveryBoundsStaleAndMissingRechargeTimes) {
    GeneratorProfile profile;  // 150 s at level 0, 115 s at level 1
    struct Case {
        const char* name;
        int level;
        int charges;
        double recharge_at, now;
        int charges_after;
        double recharge_after;
    };
    // A spent generator may wait at most one cooldown from now. A time one day ahead of 1000 is
    // cut to 1000 + 150 = 1150, at level 1 to 1115, and a time of zero or less is treated the same
    // way. A generator with charges left is not touched, however odd its time.
    const Case cases[] = {
        {"waiting", 0, 0, 1100, 1000, 0, 1100},
        {"time come", 0, 0, 1100, 1100, 10, 0},
        {"clock moved back a day", 0, 0, 1000 + 86400, 1000, 0, 1150},
        {"edited far ahead, level 1", 1, 0, 1e300, 1000, 0, 1115},
        {"no charges and no time", 0, 0, 0, 1000, 0, 1150},
        {"negative time", 0, 0, -50, 1000, 0, 1150},
        {"still charged", 0, 2, 1e300, 1000, 2, 1e300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto g = source("a", c.level, c.charges);
        g->recharge_at = c.recharge_at;
        g->recover(profile, c.now);
        EXPECT_EQ(g->charges_left, c.charges_after);
        EXPECT_DOUBLE_EQ(g->recharge_at, c.recharge_after);
    }
    // Recovery comes at the latest one cooldown after the stale time was noticed.
    auto g = source("a", 0, 0);
    g->recharge_at = 1e300;
    g->recover(profile, 1000);
    g->recover(profile, 1150);
    EXPECT_EQ(g->charges_left, 10);
}

TEST(MergeBoard, SavedFormRoundTripsThroughJson) {
    MergeBoard board;
    auto g = source("a", 2, 7);
    g->recharge_at = 1234.5;
    board.set_item({0, 0}, g);
    board.set_item({3, 4}, plain("b", 4));
    // The save holds one entry for each cell, in index order. A plain piece leaves out the
    // generator keys.
    Value saved = board.to_save();
    ASSERT_EQ(saved.size(), 56u);
    EXPECT_FALSE(saved[board.index_of({3, 4})].contains("gen"));
    EXPECT_FALSE(saved[board.index_of({3, 4})].contains("charges"));

    auto parsed = parse_json(dump_json(saved));
    ASSERT_TRUE(parsed.value);
    MergeBoard back;
    back.from_save(*parsed.value);
    EXPECT_EQ(back.free_squares(), 54);
    const BoardItem* rg = back.item_at({0, 0});
    ASSERT_NE(rg, nullptr);
    EXPECT_TRUE(rg->is_generator);
    EXPECT_EQ(rg->chain_id, Name("a"));
    EXPECT_EQ(rg->level, 2);
    EXPECT_EQ(rg->charges_left, 7);
    EXPECT_DOUBLE_EQ(rg->recharge_at, 1234.5);
    const BoardItem* rp = back.item_at({3, 4});
    ASSERT_NE(rp, nullptr);
    EXPECT_FALSE(rp->is_generator);
    EXPECT_EQ(rp->level, 4);
    EXPECT_EQ(back.to_save(), saved);
}

TEST(MergeBoard, DamagedSavedEntriesLeaveCellsEmpty) {
    MergeBoard board(3, 3);
    // The old piece sits in the last cell, where the ninth entry must replace it.
    board.set_item({2, 2}, plain("old", 0));
    board.from_save(Value::parse(R"([{"chain": "a", "level": 1}, {"chain": "", "level": 4}, null, "text",
        {"level": 2}, {"chain": 5}, {"chain": "b", "level": 2.9, "gen": "yes", "charges": 3},
        {"chain": "c", "level": 1e300, "gen": true}, {"chain": "x"}, {"chain": "past the end"}])"));
    // Entries 0, 6, 7 and 8 yield pieces. Level 2.9 is cut to 2, 1e300 is held at INT32_MAX, and a
    // gen that is not a boolean makes a plain piece whose charges are dropped. The tenth entry has
    // no cell and is ignored.
    EXPECT_EQ(board.free_squares(), 9 - 4);
    EXPECT_EQ(board.item_at({0, 0})->level, 1);
    const BoardItem* b = board.item_at({0, 2});
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->level, 2);
    EXPECT_FALSE(b->is_generator);
    EXPECT_EQ(b->charges_left, 0);
    const BoardItem* c = board.item_at({1, 2});
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->is_generator);
    EXPECT_EQ(c->level, INT32_MAX);
    EXPECT_EQ(c->charges_left, 0);
    EXPECT_EQ(board.item_at({2, 2})->chain_id, Name("x"));

    // Loading replaces the whole board: a value that is not an array empties it, and a short array
    // leaves the remaining cells free.
    board.from_save(Value::object());
    EXPECT_EQ(board.free_squares(), 9);
    board.from_save(Value::parse(R"([{"chain": "a"}])"));
    EXPECT_EQ(board.free_squares(), 8);
}
