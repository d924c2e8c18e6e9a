/*
 * Checks that a game written to a record comes back the same, and that damaged, old or impossible
 * records are repaired without losing the rest of the journey. Most tests play a short game, turn
 * it into JSON text and back, change one part of the record and read it into a second game.
 * Reading returns true when the journey was restored and false when a new game was started in its
 * place. The games share the fixture's clock, so time away passes only when a test advances it or
 * writes an earlier time into the record.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/core/files.h"
#include "platform/core/json.h"
#include "tests/merge/game_fixture.h"
#include "tests/merge/merge_fixtures.h"

namespace {
using Strings = std::vector<std::string>;

// Goes through text, so a test sees the values a real file would give back, not the ones held in
// memory. A failed parse is reported and gives an empty value.
Value through_json(const Value& v) {
    auto parsed = parse_json(dump_json(v));
    EXPECT_TRUE(parsed.value);
    return parsed.value ? *parsed.value : Value();
}

// Each test gets its own fixture, and with it fresh record files and a clock at 1000, so a test
// that cuts files or moves the clock cannot disturb another.
class RecordTest : public ::testing::Test {
protected:
    // A game one restoration step in, with a little of everything on it.
    Value played_record() {
        auto g = fixture.game();
        g->start_new();
        // Three stars are the exact price of the first step, which opens chain c and leaves no
        // stars behind.
        g->stars = 3;
        g->restore();
        g->tap({0, 0});
        // Merges two rung 0 pieces of chain a, so the record holds a rung 1 piece besides the
        // sources and starting items.
        g->drop({3, 3}, {3, 4});
        return through_json(g->to_save());
    }
    // The seed differs from the 7 behind the record, so a match between the games comes from what
    // was saved, not from equal draws. The default expects a restored journey; the check does not
    // stop the test, and the game is returned either way.
    std::unique_ptr<MergeGame> read(const Value& record, bool expect_restored = true) {
        auto g = fixture.game(9);
        EXPECT_EQ(g->from_save(record), expect_restored);
        return g;
    }
    static int pieces(const MergeGame& g) { return g.board.capacity() - g.board.free_squares(); }
    // True when the isle's catalogue knows the chain of every piece on the board. Rungs are not
    // checked here.
    static bool all_in_catalogue(const MergeGame& g) {
        for (int i = 0; i < g.board.capacity(); ++i) {
            const BoardItem* item = g.board.item_at(g.board.cell_of(i));
            if (item && !g.catalogue->has_chain(item->chain_id)) return false;
        }
        return true;
    }

    GameFixture fixture;
};
}  // namespace

// Pays both steps of the first isle, each with the exact stars it costs, then sets 7 stars that
// must come back unspent.
TEST_F(RecordTest, AGameReadBackAnHourLater) {
    auto g = fixture.game();
    g->start_new();
    g->coins = 41;
    g->stars = 3;
    ASSERT_TRUE(g->restore());
    g->stars = 2;
    ASSERT_TRUE(g->restore());
    g->stars = 7;
    // Leaves 59 energy in the record. An hour at 12 s a point would give 300, so the pool comes
    // back at its full 60.
    ASSERT_TRUE(g->tap({0, 0}));
    const Value record = through_json(g->to_save());

    fixture.clock->advance(3600);
    auto back = fixture.game(5);
    SignalLog log(*back);
    EXPECT_TRUE(back->from_save(record));
    // Reading announces the energy and the wallet once each. No "discovered" appears, because
    // rungs already seen are not news.
    EXPECT_EQ(log.take(), (Strings{"energy_changed(60 60)", "wallet_changed(41 7)"}));
    EXPECT_EQ(back->coins, 41);
    EXPECT_EQ(back->stars, 7);
    EXPECT_EQ(back->completed_steps(), 2);
    EXPECT_EQ(back->progression.total_steps(), 2);
    EXPECT_EQ(back->board.free_squares(), g->board.free_squares());
    EXPECT_EQ(back->energy.current(), 60);
}

// Writes, reads and writes again. Equal texts show that reading neither repairs nor drops anything
// in a sound record; the last line checks that parsing and dumping alone also leave the text as it
// was.
TEST_F(RecordTest, RoundTripIsStable) {
    const Value record = played_record();
    const std::string first = dump_json(record);
    auto back = read(record);
    const std::string second = dump_json(through_json(back->to_save()));
    EXPECT_EQ(first, second);
    EXPECT_EQ(dump_json(through_json(*parse_json(second).value)), second);
}

TEST_F(RecordTest, OrdersComeBackInTheirSlots) {
    auto g = fixture.game();
    g->start_new();
    // The starter order in slot 0 asks for one rung 1 piece of chain a. Delivering it refills the
    // slot, so the comparison covers a later order and not just the opening ones.
    g->board.set_item({6, 7}, plain("a", 1));
    ASSERT_TRUE(g->deliver(0));
    auto back = read(through_json(g->to_save()));
    EXPECT_EQ(back->orders.to_save(), g->orders.to_save());
}

// Neither an empty object nor a value of another type holds a journey. The read returns false, yet
// the game is playable: the two starting chains are announced, and the board holds their two
// sources and four items.
TEST_F(RecordTest, RecordsThatStartANewGame) {
    const Value cases[] = {Value(), Value::object(), Value::array({1, 2}), Value("game"), Value(3.5), Value(true)};
    for (const Value& record : cases) {
        auto g = fixture.game();
        SignalLog log(*g);
        EXPECT_FALSE(g->from_save(record)) << dump_json(record);
        EXPECT_EQ(log.names(), (Strings{"discovered", "discovered", "energy_changed", "wallet_changed"}));
        EXPECT_EQ(pieces(*g), 6);
        EXPECT_TRUE(g->orders.order_at(0));
    }
}

TEST_F(RecordTest, AnUnreadableBoardKeepsTheJourney) {
    Value record = played_record();
    // The journey is moved to the second isle with its one step paid, so the new board must follow
    // the record's isle and steps, not those of a new game. The energy is settled at the present
    // time, so its 17 points cannot grow during the read.
    record["coins"] = 123;
    record["stars"] = 4;
    record["top_orders"] = 1;
    record["level"] = 1;
    record["steps"] = 1;
    record["seen"] = {{"a", 3}, {"d", 2}};
    record["energy"] = {{"current", 17}, {"settled_at", fixture.clock->now()}};
    // Four ways to lose a board: no entries, text, null, and a full 56 entries that all name a
    // chain the isle does not have.
    const Value boards[] = {Value::array(), Value("board"), Value(), Value(Value::array_t(56, {{"chain", "gone"}}))};
    for (const Value& board : boards) {
        SCOPED_TRACE(dump_json(board));
        Value damaged = record;
        damaged["board"] = board;
        auto g = fixture.game();
        SignalLog log(*g);
        EXPECT_TRUE(g->from_save(damaged));
        // No "discovered" here, unlike a new game: the board is laid out afresh while the rungs
        // seen come from the record.
        EXPECT_EQ(log.names(), (Strings{"energy_changed", "wallet_changed"}));
        EXPECT_EQ(g->coins, 123);
        EXPECT_EQ(g->stars, 4);
        EXPECT_EQ(g->level, 1);
        EXPECT_EQ(g->completed_steps(), 1);
        EXPECT_EQ(g->top_orders_delivered, 1);
        EXPECT_EQ(g->energy.current(), 17);
        EXPECT_EQ(g->highest_seen("a"), 3);
        // Laid out as on arrival, plus the source of the chain the paid step opened.
        EXPECT_TRUE(all_in_catalogue(*g));
        // An assertion, since the lines below read through both pointers.
        ASSERT_TRUE(g->board.item_at({0, 0}) && g->board.item_at({0, 1}));
        EXPECT_EQ(g->board.item_at({0, 0})->chain_id, Name("d"));
        EXPECT_EQ(g->board.item_at({0, 1})->chain_id, Name("b"));
        EXPECT_TRUE(g->board.item_at({0, 1})->is_generator);
        // The two sources checked above and two more pieces. A new game on the first isle has six,
        // because it starts with two chains.
        EXPECT_EQ(pieces(*g), 4);
        EXPECT_TRUE(g->orders.order_at(0) && g->orders.order_at(1) && g->orders.order_at(2));
    }
}

// Puts one odd entry in the first cell and looks at what stands there after the read. A plain
// piece with an impossible rung is dropped, while a generator is kept and its level held to 0 to
// 3. A generator without charges gets a recharge time at most one cooldown ahead: 150 s at level
// 0, 115 s at level 1. With charges left, the stored time stays, even 1234.5, which is more than
// 150 s after the clock's 1000.
TEST_F(RecordTest, PiecesTheIsleCannotDrawAreRepaired) {
    struct Case {
        const char* name;
        Value entry;
        bool kept;
        std::function<void(const BoardItem&)> check;
    };
    const double now = fixture.clock->now();
    const Case cases[] = {
        {"chain the isle lacks", {{"chain", "d"}, {"level", 1}}, false, nullptr},
        {"rung past the top", {{"chain", "a"}, {"level", 6}}, false, nullptr},
        {"negative rung", {{"chain", "a"}, {"level", -1}}, false, nullptr},
        {"generator above its top level", {{"chain", "a"}, {"level", 9}, {"gen", true}, {"charges", 4}}, true,
         [](const BoardItem& g) { EXPECT_EQ(g.level, 3); EXPECT_EQ(g.charges_left, 4); }},
        {"generator below level 0", {{"chain", "a"}, {"level", -2}, {"gen", true}, {"charges", 4}}, true,
         [](const BoardItem& g) { EXPECT_EQ(g.level, 0); }},
        {"generator with no charges and no time", {{"chain", "a"}, {"level", 1}, {"gen", true}}, true,
         [now](const BoardItem& g) { EXPECT_DOUBLE_EQ(g.recharge_at, now + 115); }},
        {"recharge time years ahead", {{"chain", "a"}, {"gen", true}, {"charges", 0}, {"recharge_at", now + 1e8}}, true,
         [now](const BoardItem& g) { EXPECT_DOUBLE_EQ(g.recharge_at, now + 150); }},
        {"charges above full stay", {{"chain", "a"}, {"gen", true}, {"charges", 70}, {"recharge_at", 1234.5}}, true,
         [](const BoardItem& g) { EXPECT_EQ(g.charges_left, 70); EXPECT_DOUBLE_EQ(g.recharge_at, 1234.5); }},
        {"stored charges and time", {{"chain", "a"}, {"gen", true}, {"charges", 7}, {"recharge_at", 1234.5}}, true,
         [](const BoardItem& g) { EXPECT_EQ(g.charges_left, 7); EXPECT_DOUBLE_EQ(g.recharge_at, 1234.5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value record = played_record();
        // The entry under test is followed by four that give no piece and then a good one. An
        // entry's index is its cell, so the sixth must land at (5, 0): unreadable entries leave a
        // gap and do not shift the later ones.
        record["board"] = Value::array({c.entry, {{"chain", ""}, {"level", 4}}, nullptr, "text", {{"level", 2}},
                                        {{"chain", "b"}, {"level", 2}}});
        auto g = read(record);
        EXPECT_TRUE(g->board.item_at({5, 0}) && g->board.item_at({5, 0})->chain_id == Name("b"));
        const BoardItem* piece = g->board.item_at({0, 0});
        if (c.kept) {
            ASSERT_TRUE(piece && piece->chain_id == Name("a"));
            // Only some cases carry a check; calling an empty std::function would throw.
            if (c.check) c.check(*piece);
        } else {
            // The cell is empty, or holds a fresh source the repair put back for an open chain.
            EXPECT_TRUE(!piece || (piece->is_generator && piece->level == 0 && piece->charges_left == 10));
        }
        // Every open chain has its source afterwards: a, b and c (the record has one step paid).
        for (Name id : g->unlocked_chains()) {
            int sources = 0;
            for (int i = 0; i < g->board.capacity(); ++i) {
                const BoardItem* item = g->board.item_at(g->board.cell_of(i));
                sources += item && item->is_generator && item->chain_id == id;
            }
            // At least one, not exactly one: the rule is that an open chain can always be tapped
            // for more pieces.
            EXPECT_GE(sources, 1) << id;
        }
        EXPECT_TRUE(all_in_catalogue(*g));
    }
}

// Damages the wants of the first order: an unknown chain, a rung past the top of 5, a huge count,
// and a missing level. Whatever the slot then offers must exist in the catalogue and ask for at
// most 2 of a piece.
TEST_F(RecordTest, OrdersTheIsleCannotShowAreDrawnAnew) {
    const char* wants[] = {R"([{"chain": "zzz", "level": 1, "count": 1}])", R"([{"chain": "a", "level": 6}])",
                           R"([{"chain": "a", "level": 1, "count": 100000}])", R"([{"chain": "a"}])"};
    for (const char* w : wants) {
        SCOPED_TRACE(w);
        Value record = played_record();
        // The wallet holds the same 999 as the damaged order's reward and must come through
        // unchanged: replacing an order neither pays it nor resets the coins.
        record["coins"] = 999;
        record["stars"] = 9;
        record["orders"][0] = {{"wants", Value::parse(w)}, {"coins", 999}, {"stars", 9}};
        auto g = read(record);
        for (int slot = 0; slot < 3; ++slot) {
            const MergeOrder* o = g->orders.order_at(slot);
            ASSERT_TRUE(o);
            for (const auto& want : o->wants) {
                EXPECT_TRUE(g->catalogue->item(want.chain, want.level));
                EXPECT_LE(want.count, 2);
            }
        }
        EXPECT_EQ(g->coins, 999);
    }
}

// The limit is on the sum over all wants: 27 and 26 make 53 and fit, 27 and 27 make 54 and do not.
TEST_F(RecordTest, AnOrderTheBoardCouldNeverHoldIsDrawnAnew) {
    // One step in, three chains are open and each keeps its source on the board: 53 squares are
    // left for what an order asks.
    struct Case {
        const char* wants;
        bool kept;
    } cases[] = {
        {R"([{"chain": "a", "level": 1, "count": 53}])", true},
        {R"([{"chain": "a", "level": 1, "count": 27}, {"chain": "b", "level": 1, "count": 26}])", true},
        {R"([{"chain": "a", "level": 1, "count": 54}])", false},
        {R"([{"chain": "a", "level": 1, "count": 27}, {"chain": "b", "level": 1, "count": 27}])", false},
        {R"([{"chain": "a", "level": 1, "count": 56}])", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wants);
        Value record = played_record();
        // The limit of 53 holds only with one step paid and three chains open, so both are
        // asserted before the order is judged.
        ASSERT_EQ(record["steps"], 1);
        record["orders"][1] = {{"wants", Value::parse(c.wants)}, {"coins", 999}, {"stars", 9}};
        auto g = read(record);
        ASSERT_EQ(g->unlocked_chains().size(), 3u);
        const MergeOrder* o = g->orders.order_at(1);
        ASSERT_TRUE(o);
        // The rewards 999 and 9 mark the saved order. Finding both means it was kept; otherwise
        // the slot was drawn anew.
        EXPECT_EQ(o->coins == 999 && o->stars == 9, c.kept);
        // Holds for a kept order and a redrawn one alike: 56 squares less the three sources.
        EXPECT_LE(o->total_needed(), g->board.capacity() - 3);
    }
}

// Cuts one file at a time in half, so it no longer parses, and expects the game to report it. The
// flag matters because the repair then drops pieces that are good but cannot be drawn for now, so
// the game in memory holds less than the record did.
TEST_F(RecordTest, AnIsleWhoseRecordsDidNotAllLoadSaysSo) {
    const Value record = played_record();
    auto whole = read(record);
    EXPECT_TRUE(whole->isle_loaded_whole());
    const int whole_pieces = pieces(*whole);
    // Lets go of the game before the files change, so that it does not keep the isle's records in
    // use. The loop does the same before it puts a file back.
    whole.reset();
    struct Case {
        const char* name;
        std::string path;
        bool drops_pieces;
    } cases[] = {
        {"a chain cut in half", "game/resources/chains/b", true},
        {"the track cut in half", "isles/one_track", false},
        {"the catalogue cut in half", "isles/one_catalogue", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = fixture.files.root() / (c.path + ".json");
        const std::string text = read_file(file, 1 << 20).data;
        fixture.files.write(c.path, text.substr(0, text.size() / 2));
        auto g = fixture.game(9);
        g->from_save(record);
        EXPECT_FALSE(g->isle_loaded_whole());
        if (c.drops_pieces) {
            // Without chain b its source and items cannot be placed, so fewer pieces remain than
            // in the whole game.
            EXPECT_LT(pieces(*g), whole_pieces) << "the repair dropped what it could not draw";
        }
        g.reset();
        // Restores the full text so the next case starts from sound files. The check that follows
        // shows that the flag describes one load and does not stick.
        fixture.files.write(c.path, text);
        EXPECT_TRUE(read(record)->isle_loaded_whole());
    }
}

// Each case edits a fresh record, so a failure points to the named field. Counts below zero read
// as 0, and an isle or world past the end becomes the last one: isle 12 gives 1 in a world of two.
// Each read must still count as a restored journey, which the helper checks. A "seen" value that
// is not a map is read as nothing seen, although chain a has pieces on the board.
TEST_F(RecordTest, FieldsReadWithDefaultsAndClamps) {
    struct Case {
        const char* name;
        std::function<void(Value&)> change;
        std::function<void(const MergeGame&)> check;
    };
    const Case cases[] = {
        {"top orders kept", [](Value& r) { r["top_orders"] = 4; }, [](const MergeGame& g) { EXPECT_EQ(g.top_orders_delivered, 4); }},
        {"top orders missing", [](Value& r) { r.erase("top_orders"); }, [](const MergeGame& g) { EXPECT_EQ(g.top_orders_delivered, 0); }},
        {"top orders negative", [](Value& r) { r["top_orders"] = -3; }, [](const MergeGame& g) { EXPECT_EQ(g.top_orders_delivered, 0); }},
        {"second isle", [](Value& r) { r["level"] = 1; },
         [](const MergeGame& g) { EXPECT_EQ(g.level, 1); EXPECT_EQ(g.progression.total_steps(), 1); EXPECT_EQ(g.level_name_key(), Name("TWO")); }},
        {"no isle", [](Value& r) { r.erase("level"); }, [](const MergeGame& g) { EXPECT_EQ(g.level, 0); }},
        {"isle past the last", [](Value& r) { r["level"] = 12; }, [](const MergeGame& g) { EXPECT_EQ(g.level, 1); }},
        {"second world", [](Value& r) { r["world"] = 1; },
         [](const MergeGame& g) { EXPECT_EQ(g.world, 1); EXPECT_EQ(g.world_name_key(), Name("WORLD_2")); }},
        {"no world", [](Value& r) { r.erase("world"); }, [](const MergeGame& g) { EXPECT_EQ(g.world, 0); }},
        {"world past the last", [](Value& r) { r["world"] = 7; }, [](const MergeGame& g) { EXPECT_EQ(g.world, 1); }},
        {"negative world", [](Value& r) { r["world"] = -7; }, [](const MergeGame& g) { EXPECT_EQ(g.world, 0); }},
        {"steps past the track", [](Value& r) { r["steps"] = 9; },
         [](const MergeGame& g) { EXPECT_EQ(g.completed_steps(), 2); EXPECT_TRUE(g.track_complete()); }},
        {"steps as text", [](Value& r) { r["steps"] = "two"; }, [](const MergeGame& g) { EXPECT_EQ(g.completed_steps(), 0); }},
        {"coins beyond int64", [](Value& r) { r["coins"] = 1e300; },
         [](const MergeGame& g) { EXPECT_EQ(g.coins, INT64_MAX); }},
        {"negative stars", [](Value& r) { r["stars"] = -5; }, [](const MergeGame& g) { EXPECT_EQ(g.stars, 0); }},
        {"seen not a map", [](Value& r) { r["seen"] = Value::array({"a"}); },
         [](const MergeGame& g) { EXPECT_EQ(g.highest_seen("a"), -1); }},
        {"seen taken as it is", [](Value& r) { r["seen"] = {{"far_away", 4}, {"a", 2.7}, {"b", "x"}, {"c", 1e12}}; },
         [](const MergeGame& g) {
             // A chain this isle does not have keeps its entry, so rungs found elsewhere are not
             // lost.
             EXPECT_EQ(g.highest_seen("far_away"), 4);
             // A fraction is cut, not rounded: 2.7 reads as 2.
             EXPECT_EQ(g.highest_seen("a"), 2);
             EXPECT_EQ(g.highest_seen("b"), -1);
             // A rung past any chain is held to the deepest a profile allows, so counting past it
             // cannot overflow: the isle's chain c counts as wholly found.
             EXPECT_EQ(g.highest_seen("c"), GeneratorProfile::MAX_LEVEL);
             // Three chains of six rungs make 18. Chain a seen up to rung 2 counts 3, b counts
             // none, and c counts its six however high the stored rung is.
             EXPECT_EQ(g.isle_discovery(), std::make_pair(3 + 0 + 6, 18));
         }},
        {"written before worlds, isles and top orders", [](Value& r) { r.erase("world"); r.erase("level"); r.erase("top_orders"); },
         [](const MergeGame& g) { EXPECT_EQ(g.world, 0); EXPECT_EQ(g.level, 0); EXPECT_EQ(g.top_orders_delivered, 0); EXPECT_EQ(g.completed_steps(), 1); }},
        {"energy missing", [](Value& r) { r.erase("energy"); }, [](const MergeGame& g) { EXPECT_EQ(g.energy.current(), 60); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Value record = played_record();
        // Changes the record in place, after the JSON trip, so the game reads exactly what the
        // case wrote.
        c.change(record);
        auto g = read(record);
        c.check(*g);
    }
}

// The record is settled 42 s before the clock, which is three and a half periods of 12 s. Three
// points join the one saved, making 4, and the 6 s left over count towards the next, which is due
// in 6.
TEST_F(RecordTest, TimeAwayRefillsEnergyAndKeepsTheCountdown) {
    Value record = played_record();
    const double settled = fixture.clock->now() - 36;
    record["energy"] = {{"current", 1}, {"settled_at", settled - 6}};  // half a point served 36 s before
    auto g = read(record);
    EXPECT_EQ(g->energy.current(), 4);
    EXPECT_DOUBLE_EQ(g->energy.seconds_to_next(fixture.clock->now()), 6);
}
