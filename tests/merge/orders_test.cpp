/*
 * Checks orders from drawing through delivery to saving, using six-rung chains with known values.
 * OrderBook fills its three slots from a seed and a reach, MergeOrder decides whether a board can
 * meet its wants and takes the items, and deliver joins the two by emptying the slot once the
 * items are gone. Orders are also set by hand where a test needs exact wants. Loading goes through
 * the catalogue, which decides whether a saved order can still be shown.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/scripts/merge_board.h"
#include "game/scripts/order_book.h"
#include "tests/merge/merge_fixtures.h"
#include "platform/core/json.h"

namespace {
using Want = MergeOrder::Want;

std::shared_ptr<MergeCatalogue> two_chains() {
    // The stub chain is in the catalogue but has only rung 0, and drawn orders ask for rung 1 or
    // higher, so it can never supply one.
    return make_catalogue({make_chain("a"), make_chain("b"), make_chain("stub", 1)}, {"a", "b"});
}
}  // namespace

TEST(OrderBook, RefillDrawsOnlyForEmptySlots) {
    OrderBook book(two_chains(), 5);
    EXPECT_EQ(book.refill({}, 0), 0);
    EXPECT_EQ(book.refill({"zzz", "stub"}, 0), 0);  // missing and one-rung chains are not usable
    EXPECT_EQ(book.refill({"a", "b"}, 0), 3);
    MergeOrder* first = book.order_at(0);
    // The result counts newly drawn orders, so full slots give 0 and the order in slot 0 stays the
    // same object even with a greater reach.
    EXPECT_EQ(book.refill({"a", "b"}, 5), 0);
    EXPECT_EQ(book.order_at(0), first);
    EXPECT_EQ(book.order_at(3), nullptr);
    EXPECT_EQ(book.order_at(-1), nullptr);

    OrderBook no_catalogue(nullptr, 5);
    EXPECT_EQ(no_catalogue.refill({"a"}, 0), 0);
}

TEST(OrderBook, SetOrderAndSlotBounds) {
    OrderBook book(two_chains(), 5);
    auto order = std::make_shared<MergeOrder>(std::vector<Want>{{"a", 1, 1}}, 3, 1);
    EXPECT_TRUE(book.set_order(0, order));
    EXPECT_EQ(book.order_at(0), order.get());
    EXPECT_FALSE(book.set_order(-1, order));
    EXPECT_FALSE(book.set_order(3, order));
    // Null is a valid value here and empties the slot, unlike an index outside 0 to 2, which is
    // refused.
    EXPECT_TRUE(book.set_order(0, nullptr));
    EXPECT_EQ(book.order_at(0), nullptr);
}

TEST(OrderBook, DrawsStayWithinReachAndPayByTheRules) {
    // The ceiling is reach + 2, held between 2 and the top rung 5. Reach 1 gives 3, while -3 gives
    // 2 and 40 gives 5.
    auto catalogue = two_chains();
    // Ceiling of the rung for each reach with six-rung chains.
    const std::pair<int, int> reaches[] = {{-3, 2}, {0, 2}, {1, 3}, {2, 4}, {3, 5}, {40, 5}};
    for (auto [reach, ceiling] : reaches) {
        std::set<int> rungs;
        // 300 seeds with three slots give 900 draws per reach, enough for both the lowest and the
        // highest allowed rung to turn up. The seeds are fixed, so the outcome does not vary
        // between runs.
        for (uint64_t seed = 1; seed <= 300; ++seed) {
            OrderBook book(catalogue, seed);
            book.refill({"a", "b"}, reach);
            for (int s = 0; s < OrderBook::SLOTS; ++s) {
                const MergeOrder* o = book.order_at(s);
                ASSERT_NE(o, nullptr);
                ASSERT_EQ(o->wants.size(), 1u);
                const Want& w = o->wants[0];
                rungs.insert(w.level);
                EXPECT_TRUE(w.chain == Name("a") || w.chain == Name("b"));
                // Only rung 1 may be asked for in twos. Such an order is worth 2 and pays 5 coins.
                EXPECT_TRUE(w.count == 1 || (w.count == 2 && w.level == 1));
                const int64_t worth = std::max(1, w.level) * w.count;  // the fixture's values
                EXPECT_EQ(o->coins, MergeOrder::reward_coins(worth));
                // Integer division: rung 1 gives 1 star, rungs 2 and 3 give 2, and rungs 4 and 5
                // give 3.
                EXPECT_EQ(o->stars, 1 + w.level / 2);
            }
        }
        EXPECT_EQ(*rungs.begin(), 1) << reach;
        EXPECT_EQ(*rungs.rbegin(), ceiling) << reach;
    }
}

TEST(OrderBook, RewardsRoundHalvesAwayFromZero) {
    // Coins are two and a half times the worth, so 1 gives 2.5 and rounds to 3, and 3 gives 7.5
    // and rounds to 8. The largest worth must stop at the limit instead of overflowing.
    const std::pair<int64_t, int64_t> cases[] = {{1, 3}, {2, 5}, {3, 8}, {4, 10}, {5, 13}, {0, 0},
                                                 {INT64_MAX, INT64_MAX}};
    for (auto [worth, coins] : cases) EXPECT_EQ(MergeOrder::reward_coins(worth), coins) << worth;
}

TEST(OrderBook, SameSeedSameOrdersAndBothChainsAppear) {
    auto catalogue = two_chains();
    std::set<Name> chains;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        OrderBook one(catalogue, seed), two(catalogue, seed);
        one.refill({"a", "b"}, 3);
        two.refill({"a", "b"}, 3);
        EXPECT_EQ(one.to_save(), two.to_save());
        // Collected over 40 seeds to show that the draw does not settle on one chain.
        for (int s = 0; s < 3; ++s) chains.insert(one.order_at(s)->wants[0].chain);
    }
    EXPECT_EQ(chains.size(), 2u);
}

TEST(MergeOrder, FillingCountsPlainItemsAndTakesTheLowestIndexes) {
    MergeBoard board;
    MergeOrder pair({{"a", 1, 2}}, 5, 1);
    board.set_item({4, 0}, plain("a", 1));
    EXPECT_FALSE(pair.is_fillable(board));
    // One item of the two wanted is not enough, and a refused take must remove nothing, so 55
    // squares stay free.
    EXPECT_FALSE(pair.take_from(board));
    EXPECT_EQ(board.free_squares(), 55);

    // A generator of the wanted chain and rung in the very first cell. It must neither count
    // towards the order nor be taken, so it alone remains afterwards.
    board.set_item({0, 0}, source("a", 1));
    board.set_item({6, 7}, plain("a", 1));
    EXPECT_TRUE(pair.is_fillable(board));
    EXPECT_TRUE(pair.take_from(board));
    EXPECT_TRUE(board.item_at({0, 0}) && board.item_at({0, 0})->is_generator);
    EXPECT_EQ(board.free_squares(), 55);

    MergeOrder one({{"a", 2, 1}});
    board.set_item({5, 5}, plain("a", 2));
    // Placed second but at a lower index than {5, 5}, so the choice follows board order and not
    // the order of placing.
    board.set_item({1, 5}, plain("a", 2));
    ASSERT_TRUE(one.take_from(board));
    EXPECT_TRUE(board.is_empty({1, 5}));
    EXPECT_FALSE(board.is_empty({5, 5}));
}

TEST(MergeOrder, WantsAddUpAndSmallCountsAskForOne) {
    struct Case { std::vector<Want> wants; int on_board; bool fillable; };
    // Wants for the same rung are summed, so two single wants need two items and one item cannot
    // serve both. Counts of 0 and -5 are treated as 1, which is why an empty board fails the last
    // of these.
    const Case cases[] = {
        {{{"a", 1, 1}, {"a", 1, 1}}, 1, false},
        {{{"a", 1, 1}, {"a", 1, 1}}, 2, true},
        {{{"a", 1, 2}}, 2, true},
        {{{"a", 1, 0}}, 1, true},
        {{{"a", 1, -5}}, 0, false},
        {{{"a", 1, 1}, {"b", 2, 1}, {"a", 1, 1}}, 2, false},  // b is missing
    };
    for (const Case& c : cases) {
        MergeBoard board;
        for (int i = 0; i < c.on_board; ++i) board.set_item(board.cell_of(i), plain("a", 1));
        MergeOrder order(c.wants);
        EXPECT_EQ(order.is_fillable(board), c.fillable) << c.wants.size() << "/" << c.on_board;
        EXPECT_EQ(order.take_from(board), c.fillable);
        // The fillable cases hold exactly what is wanted, so the board ends empty; in the others
        // each item must still be there.
        EXPECT_EQ(board.free_squares(), 56 - (c.fillable ? 0 : c.on_board));
    }
    MergeOrder mixed({{"a", 1, 1}, {"b", 3, 2}});
    EXPECT_TRUE(mixed.wants_rung("b", 3));
    // Chain and rung must match within one want: b is wanted at rung 3, and rung 1 is wanted only
    // of a.
    EXPECT_FALSE(mixed.wants_rung("b", 1));
    EXPECT_FALSE(mixed.wants_rung("c", 1));
}

TEST(MergeOrder, ConstructionCopiesTheWants) {
    std::vector<Want> wants{{"a", 1, 1}};
    MergeOrder order(wants, 3, 1);
    wants[0].count = 9;
    wants.push_back({"b", 2, 1});
    ASSERT_EQ(order.wants.size(), 1u);
    EXPECT_EQ(order.wants[0].count, 1);
    // The saved value is separate too, so editing it must not reach back into the order.
    Value saved = order.to_save();
    saved["wants"][0]["count"] = 7;
    EXPECT_EQ(order.wants[0].count, 1);
}

TEST(OrderBook, DeliverTakesTheItemsAndEmptiesTheSlot) {
    OrderBook book(two_chains(), 5);
    MergeBoard board;
    book.set_order(1, std::make_shared<MergeOrder>(std::vector<Want>{{"a", 2, 1}}, 5, 2));
    // Three ways to get null: items missing, slot empty, slot out of range. The first must leave
    // the order in its slot for a later try.
    EXPECT_EQ(book.deliver(1, board), nullptr);
    EXPECT_EQ(book.deliver(0, board), nullptr);
    EXPECT_EQ(book.deliver(7, board), nullptr);
    ASSERT_NE(book.order_at(1), nullptr);
    board.set_item({2, 2}, plain("a", 2));
    auto delivered = book.deliver(1, board);
    ASSERT_NE(delivered, nullptr);
    EXPECT_EQ(delivered->coins, 5);
    // Delivery leaves the slot empty; drawing a new order is a separate call to refill. The
    // returned order is still usable after leaving the book.
    EXPECT_EQ(book.order_at(1), nullptr);
    EXPECT_TRUE(board.is_empty({2, 2}));
}

TEST(OrderBook, SavedOrdersRoundTripAndUnshowableOnesAreDropped) {
    OrderBook book(two_chains(), 11);
    book.refill({"a", "b"}, 3);
    // An empty slot has to survive the round trip as empty, in its own place.
    book.set_order(2, nullptr);
    auto parsed = parse_json(dump_json(book.to_save()));
    ASSERT_TRUE(parsed.value);
    // A different seed, so matching orders can only come from the saved data.
    OrderBook back(two_chains(), 99);
    back.from_save(*parsed.value);
    EXPECT_EQ(back.to_save(), book.to_save());
    EXPECT_EQ(back.order_at(2), nullptr);

    struct Case { const char* name; const char* entry; bool kept; };
    // An order is dropped whole if one want is unreadable or cannot be met. Rungs run from 0 to 5,
    // so level 6 is one too many. Counts are added across wants against the 56 squares: 57 fails,
    // while 30 + 26 just fits. Entries that are not maps are skipped as long as a usable want
    // remains, and coins and stars may be absent.
    const Case cases[] = {
        {"readable", R"({"wants": [{"chain": "a", "level": 5, "count": 1}], "coins": 9, "stars": 3})", true},
        {"extra keys and a stray want", R"({"wants": [7, {"chain": "a", "level": 1, "count": 2, "note": "x"}]})", true},
        {"chain the isle lacks", R"({"wants": [{"chain": "zzz", "level": 1}], "coins": 999, "stars": 9})", false},
        {"one past the top", R"({"wants": [{"chain": "a", "level": 6}]})", false},
        {"no level", R"({"wants": [{"chain": "a", "count": 1}]})", false},
        {"one bad want of two", R"({"wants": [{"chain": "a", "level": 1}, {"chain": "b", "level": 9}]})", false},
        {"no map among the wants", R"({"wants": [1, "a"]})", false},
        {"wants not a list", R"({"wants": {"chain": "a", "level": 1}})", false},
        {"not a map", R"("order")", false},
        {"more than the board holds", R"({"wants": [{"chain": "a", "level": 1, "count": 57}]})", false},
        {"fills the board exactly", R"({"wants": [{"chain": "a", "level": 1, "count": 30},
                                                   {"chain": "b", "level": 1, "count": 26}]})", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrderBook loaded(two_chains(), 1);
        // Four entries for three slots, so loading also has to cope with a list longer than the
        // book. The null in second place must leave slot 1 empty.
        loaded.from_save(Value::array({Value::parse(c.entry), nullptr, nullptr, Value::parse(c.entry)}));
        EXPECT_EQ(loaded.order_at(0) != nullptr, c.kept);
        EXPECT_EQ(loaded.order_at(1), nullptr);
        if (c.kept) {
            Value again = loaded.order_at(0)->to_save();
            for (const Value& w : again["wants"]) EXPECT_EQ(w.size(), 3u);  // chain, level, count only
        }
    }
    // With no catalogue to check the chains against, even orders that loaded well above are
    // dropped.
    OrderBook uncatalogued(nullptr, 1);
    uncatalogued.from_save(*parsed.value);
    EXPECT_EQ(uncatalogued.order_at(0), nullptr);
}
