/*
 * Plays the game model through its public calls and checks both the state and the exact signals
 * that follow, in their order. Each test starts on a new game of the first isle with the clock at
 * 1000, a log attached and nothing in it. Tests set up boards, stars and orders directly, act
 * once, then take the log, which empties it for the next step. Refusals are checked as closely as
 * successes: they give one signal with a reason and cost nothing. The last test replays a longer
 * game to show that seed and clock decide everything.
 */
#include <gtest/gtest.h>

#include "tests/merge/game_fixture.h"
#include "tests/merge/merge_fixtures.h"

namespace {
using Strings = std::vector<std::string>;

class GameTest : public ::testing::Test {
protected:
    // The log is attached after start_new, so the opening signals never reach it and a test's
    // first take shows only its own action.
    void SetUp() override {
        game = fixture.game();
        game->start_new();
        log = std::make_unique<SignalLog>(*game);
    }
    // Fills only the empty squares, so sources and items already placed stay. The filler is the
    // top rung of chain a.
    void fill_board() {
        for (int i = 0; i < game->board.capacity(); ++i)
            if (game->board.is_empty(game->board.cell_of(i))) game->board.set_item(game->board.cell_of(i), plain("a", 5));
    }
    // A board holding only the given generator at (0, 0).
    BoardItem* lone_source(Name chain) {
        // Clearing first gives the ten taps of a full source enough room. The returned pointer
        // does not own the piece; use it only while the piece stays on the board, so not past the
        // next clear.
        game->board.clear();
        auto g = source(chain);
        game->board.set_item({0, 0}, g);
        return g.get();
    }

    // Members are destroyed in reverse: the log goes first, then the game it listens to, then the
    // fixture with its files.
    GameFixture fixture;
    std::unique_ptr<MergeGame> game;
    std::unique_ptr<SignalLog> log;
};
}  // namespace

TEST_F(GameTest, NewGameLaysOutTheStartingChains) {
    auto fresh = fixture.game();
    // Listens before start_new, unlike the shared log, to catch the opening signals.
    SignalLog fresh_log(*fresh);
    EXPECT_EQ(fresh->board.free_squares(), 56);  // nothing before start_new
    fresh->start_new();
    EXPECT_EQ(fresh_log.take(), (Strings{"discovered(a 0)", "discovered(b 0)", "energy_changed(60 60)",
                                         "wallet_changed(0 0)"}));
    const MergeBoard& b = fresh->board;
    ASSERT_TRUE(b.item_at({0, 0}) && b.item_at({0, 1}));
    EXPECT_TRUE(b.item_at({0, 0})->is_generator);
    EXPECT_EQ(b.item_at({0, 0})->chain_id, Name("a"));
    EXPECT_EQ(b.item_at({0, 0})->charges_left, 10);
    EXPECT_EQ(b.item_at({0, 1})->chain_id, Name("b"));
    const std::pair<Cell, const char*> items[] = {{{3, 4}, "a"}, {{3, 3}, "a"}, {{2, 4}, "b"}, {{4, 4}, "b"}};
    for (auto [cell, chain] : items) {
        ASSERT_TRUE(b.item_at(cell));
        EXPECT_EQ(b.item_at(cell)->chain_id, Name(chain));
        EXPECT_EQ(b.item_at(cell)->level, 0);
        EXPECT_FALSE(b.item_at(cell)->is_generator);
    }
    // Of 56 squares, two sources and four items take six.
    EXPECT_EQ(b.free_squares(), 50);
    EXPECT_EQ(fresh->energy.current(), 60);
    EXPECT_TRUE(fresh->energy.is_settled());
    const MergeOrder* starter = fresh->orders.order_at(0);
    ASSERT_TRUE(starter);
    EXPECT_EQ(starter->wants, (std::vector<MergeOrder::Want>{{"a", 1, 1}}));
    EXPECT_EQ(starter->coins, 5);  // rung 1 is worth 2
    EXPECT_EQ(starter->stars, 1);
    EXPECT_TRUE(fresh->orders.order_at(1) && fresh->orders.order_at(2));
    EXPECT_EQ(fresh->highest_seen("a"), 0);
    // Chain c is part of the isle but opens with the first step, so nothing of it has been seen:
    // -1, where 0 would mean rung 0.
    EXPECT_EQ(fresh->highest_seen("c"), -1);
    EXPECT_EQ(fresh->progression.total_steps(), 2);
    EXPECT_EQ(fresh->progression.state_of(0), KWProgressTrack::StepState::CURRENT);
    EXPECT_EQ(fresh->level, 0);
    EXPECT_FALSE(fresh->is_level_complete());
    EXPECT_TRUE(fresh->is_untouched());
    EXPECT_EQ(fresh->unlocked_chains(), (std::vector<Name>{"a", "b"}));
}

TEST_F(GameTest, TapSpendsEnergyAndAChargeAndPlacesNearTheSource) {
    EXPECT_TRUE(game->tap({0, 0}));
    // The energy is announced before the piece. The square (0, 1) beside the source holds chain
    // b's source, so the piece goes to (1, 0).
    EXPECT_EQ(log->take(), (Strings{"energy_changed(59 60)", "produced(1,0 a 0)"}));
    EXPECT_EQ(game->energy.current(), 59);
    EXPECT_EQ(game->board.free_squares(), 49);
    const BoardItem* g = game->board.item_at({0, 0});
    EXPECT_TRUE(g->is_generator);
    EXPECT_EQ(g->charges_left, 9);
    EXPECT_EQ(g->level, 0);
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(game->tap({0, 1}));
    // Six taps have dropped pieces by now. The scan covers the whole board because the landing
    // squares are not fixed here.
    for (int i = 0; i < game->board.capacity(); ++i) {
        const BoardItem* item = game->board.item_at(game->board.cell_of(i));
        if (item && !item->is_generator) {
            EXPECT_EQ(item->level, 0);  // a level-0 source only drops rung 0
        }
    }
}

// Several reasons can hold at once, and the player is told the first: the cell must hold a usable
// source, then the source must have charges, then the board needs room, and energy comes last. The
// spent source is tested on a full board with no energy and still answers "recharging".
TEST_F(GameTest, TapRefusalsComeInTheirOrderAndCostNothing) {
    auto spent = source("a", 0, 0);
    spent->recharge_at = 2000;
    game->board.set_item({6, 7}, spent);
    game->board.set_item({6, 6}, source("zzz"));
    game->board.set_item({6, 5}, source("e"));
    struct Case { const char* name; Cell cell; bool full, drained; const char* reason; };
    const Case cases[] = {
        {"empty cell", {5, 0}, false, false, "not_a_source"},
        {"off the board", {9, 9}, false, false, "not_a_source"},
        {"plain item", {3, 4}, false, false, "not_a_source"},
        {"chain the isle lacks", {6, 6}, false, false, "not_a_source"},
        {"chain without a generator", {6, 5}, false, false, "not_a_source"},
        {"spent before full", {6, 7}, true, true, "recharging"},
        {"full before drained", {0, 0}, true, true, "no_room"},
        {"drained", {0, 0}, false, true, "no_energy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game->start_new();
        // Places a copy, because a refused tap may move the recharge time and the next case needs
        // the original values.
        game->board.set_item({6, 7}, std::make_shared<BoardItem>(*spent));
        game->board.set_item({6, 6}, source("zzz"));
        game->board.set_item({6, 5}, source("e"));
        // Drains the pool directly. This and the fill come after start_new, which would undo both.
        if (c.drained) game->energy.spend(60, game->now());
        if (c.full) fill_board();
        // Drops the signals of the setup, so the next take holds only what the tap announced.
        log->take();
        const int energy = game->energy.current(), free = game->board.free_squares();
        const BoardItem* g = game->board.item_at(c.cell);
        const int charges = g ? g->charges_left : 0;
        EXPECT_FALSE(game->tap(c.cell));
        EXPECT_EQ(log->take(), (Strings{std::string("refused(") + c.reason + ")"}));
        EXPECT_EQ(game->energy.current(), energy);
        EXPECT_EQ(game->board.free_squares(), free);
        // There is no piece to compare for the empty cell and the one off the board.
        if (g) {
            EXPECT_EQ(g->charges_left, charges);
        }
    }
}

// Ten taps use up the ten charges at 1000, and a level 0 source of chain a needs 150 s, so it is
// ready at 1150 and not at 1149. The recharge fills all ten charges and the tap takes one, leaving
// 9.
TEST_F(GameTest, SourceRechargesAfterItsCooldown) {
    lone_source("a");
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(game->tap({0, 0})) << i;
    log->take();
    EXPECT_FALSE(game->tap({0, 0}));
    EXPECT_EQ(log->take(), (Strings{"refused(recharging)"}));
    EXPECT_DOUBLE_EQ(game->board.item_at({0, 0})->recharge_at, 1150);
    fixture.clock->set(1149);
    EXPECT_FALSE(game->tap({0, 0}));
    fixture.clock->set(1150);
    EXPECT_TRUE(game->tap({0, 0}));
    EXPECT_EQ(game->board.item_at({0, 0})->charges_left, 9);
}

TEST_F(GameTest, StuckSourcesRechargeWithinOneCooldown) {
    // No charges and no recharge time (a damaged record) is not dead forever.
    BoardItem* dead = lone_source("a");
    dead->charges_left = 0;
    // The tap is refused, but it also starts the missing cooldown: 1000 plus 150 is 1150. Without
    // that the source would never come back.
    EXPECT_FALSE(game->tap({0, 0}));
    EXPECT_DOUBLE_EQ(dead->recharge_at, 1150);
    fixture.clock->set(1150);
    EXPECT_TRUE(game->tap({0, 0}));

    // A recharge time a year ahead (the clock was moved back) waits one cooldown from the tap.
    BoardItem* stale = lone_source("a");
    stale->charges_left = 0;
    stale->recharge_at = 1150 + 365 * 86400.0;
    EXPECT_FALSE(game->tap({0, 0}));
    // The stored time lies further off than one cooldown, so the tap pulls it in to 1150 plus 150.
    EXPECT_DOUBLE_EQ(stale->recharge_at, 1300);
    fixture.clock->set(1300);
    EXPECT_TRUE(game->tap({0, 0}));
}

TEST_F(GameTest, MergesRecordNewRungsBeforeAnnouncing) {
    EXPECT_EQ(game->drop({3, 3}, {3, 4}), MergeBoard::Drop::MERGED);
    EXPECT_EQ(log->take(), (Strings{"discovered(a 1)", "merged(3,4 a 1 plain)"}));
    game->board.set_item({5, 5}, plain("a", 0));
    game->board.set_item({5, 6}, plain("a", 0));
    // Rung 1 is already known from the first merge, so only the merge itself is announced.
    EXPECT_EQ(game->drop({5, 5}, {5, 6}), MergeBoard::Drop::MERGED);
    EXPECT_EQ(log->take(), (Strings{"merged(5,6 a 1 plain)"}));
    EXPECT_TRUE(game->has_seen("a", 1));
    EXPECT_FALSE(game->has_seen("a", 2));

    // Two sources merge as well: the result is a level 1 source, marked "gen" in the log, and the
    // highest rung seen stays where it was.
    game->board.set_item({6, 0}, source("a"));
    EXPECT_EQ(game->drop({6, 0}, {0, 0}), MergeBoard::Drop::MERGED);
    EXPECT_EQ(log->take(), (Strings{"merged(0,0 a 1 gen)"}));
    EXPECT_EQ(game->highest_seen("a"), 1);

    // A swap, a move and a drop on the piece's own square change no rung, so none of them gives a
    // signal. The move carries the chain b piece that the swap brought to (3, 4).
    EXPECT_EQ(game->drop({3, 4}, {2, 4}), MergeBoard::Drop::SWAPPED);
    EXPECT_EQ(game->drop({3, 4}, {6, 6}), MergeBoard::Drop::MOVED);
    EXPECT_EQ(game->drop({6, 6}, {6, 6}), MergeBoard::Drop::BLOCKED);
    EXPECT_TRUE(log->take().empty());
}

TEST_F(GameTest, SellPaysTheRungsWorth) {
    game->board.set_item({6, 7}, plain("a", 3));
    game->board.set_item({6, 6}, plain("zzz", 3));
    EXPECT_EQ(game->sell({6, 7}), 4);
    // The wallet is announced before the sale, so a listener to "sold" can already read the new
    // coins.
    EXPECT_EQ(log->take(), (Strings{"wallet_changed(4 0)", "sold(6,7 4)"}));
    EXPECT_TRUE(game->board.is_empty({6, 7}));
    EXPECT_EQ(game->sell({6, 6}), 1);  // a rung the isle lacks is worth 1
    EXPECT_EQ(game->coins, 5);
    log->take();
    // A source, an empty cell and a cell off the board cannot be sold. They pay 0 without any
    // signal, not even a refusal.
    EXPECT_EQ(game->sell({0, 0}), 0);
    EXPECT_EQ(game->sell({5, 0}), 0);
    EXPECT_EQ(game->sell({-1, 3}), 0);
    EXPECT_TRUE(log->take().empty());
    EXPECT_TRUE(game->board.item_at({0, 0}));
    EXPECT_EQ(game->coins, 5);
}

TEST_F(GameTest, DeliverPaysOnceRefillsAndLeavesSpares) {
    // Two pieces fit an order that asks for one, so one must be left over after the delivery.
    game->board.set_item({6, 7}, plain("a", 1));
    game->board.set_item({6, 6}, plain("a", 1));
    const MergeOrder* refilled = nullptr;
    // Looks at the slot from inside the signal, since a look after deliver returns could not tell
    // whether the refill came before or after the announcement.
    game->order_delivered.connect(
        sigc::track_object([&](int slot, int64_t, int64_t) { refilled = game->orders.order_at(slot); }, *log));
    EXPECT_TRUE(game->deliver(0));
    EXPECT_EQ(log->take(), (Strings{"wallet_changed(5 1)", "order_delivered(0 5 1)"}));
    EXPECT_EQ(game->coins, 5);
    EXPECT_EQ(game->stars, 1);
    EXPECT_TRUE(refilled);  // already refilled when announced
    EXPECT_EQ(game->board.count_items("a", 1), 1);

    game->board.clear();
    // Slots 0 to 2 have orders the empty board cannot fill; 3 and -1 are no slots at all. All five
    // give the same refusal.
    for (int slot : {0, 1, 2, 3, -1}) {
        EXPECT_FALSE(game->deliver(slot));
        EXPECT_EQ(log->take(), (Strings{"refused(order_unfilled)"}));
    }
    EXPECT_EQ(game->coins, 5);
}

TEST_F(GameTest, TopOrdersDependOnTheDifficulty) {
    auto medium = std::make_shared<Difficulty>();
    medium->top_orders_required = 2;
    medium->top_order_depth = 1;
    auto hard = std::make_shared<Difficulty>();
    hard->requires_full_collection = true;
    struct Case { std::shared_ptr<Difficulty> difficulty; int rung; int counted; };
    // With a depth of 1, the top rung 5 and the one below it count, and rung 1 does not. A
    // difficulty that asks for the full collection instead counts none, and neither does a game
    // without a difficulty.
    const Case cases[] = {{medium, 5, 1}, {medium, 4, 1}, {medium, 1, 0}, {hard, 5, 0}, {nullptr, 5, 0}};
    for (const Case& c : cases) {
        // Starts over so that the count begins at 0; otherwise the second case would find 2.
        game->start_new();
        game->difficulty = c.difficulty;
        game->orders.set_order(1, std::make_shared<MergeOrder>(std::vector<MergeOrder::Want>{{"b", c.rung, 1}}));
        game->board.set_item({6, 7}, plain("b", c.rung));
        ASSERT_TRUE(game->deliver(1));
        EXPECT_EQ(game->top_orders_delivered, c.counted) << c.rung;
    }
}

TEST_F(GameTest, RestorePaysAStepAndOpensItsChain) {
    game->stars = 2;
    EXPECT_FALSE(game->restore());
    EXPECT_EQ(log->take(), (Strings{"refused(not_enough_stars)"}));
    game->stars = 3;
    // Empties a slot so that the moment of the refill shows: it is still empty while "restored" is
    // announced and filled once restore returns. A delivery does it the other way round.
    game->orders.set_order(2, nullptr);
    bool empty_during_restored = false;
    game->restored.connect(
        sigc::track_object([&](int, Name) { empty_during_restored = !game->orders.order_at(2); }, *log));
    EXPECT_TRUE(game->restore());
    // The new chain's first rung is recorded and the 3 stars are paid before the step itself is
    // announced.
    EXPECT_EQ(log->take(), (Strings{"discovered(c 0)", "wallet_changed(0 0)", "restored(0 c)"}));
    EXPECT_TRUE(empty_during_restored);
    EXPECT_TRUE(game->orders.order_at(2));
    EXPECT_EQ(game->stars, 0);
    EXPECT_EQ(game->completed_steps(), 1);
    EXPECT_EQ(game->progression.state_of(0), KWProgressTrack::StepState::COMPLETED);
    EXPECT_EQ(game->progression.state_of(1), KWProgressTrack::StepState::CURRENT);
    EXPECT_EQ(game->unlocked_chains(), (std::vector<Name>{"a", "b", "c"}));
    EXPECT_TRUE(game->has_seen("c", 0));
    ASSERT_TRUE(game->board.item_at({0, 2}));
    EXPECT_EQ(game->board.item_at({0, 2})->chain_id, Name("c"));
    EXPECT_TRUE(game->board.item_at({0, 2})->is_generator);

    // The second step opens nothing, so a full board does not stop it.
    fill_board();
    game->stars = 2;
    EXPECT_TRUE(game->restore());
    EXPECT_EQ(log->take(), (Strings{"wallet_changed(0 0)", "restored(1 )"}));
    // With both steps paid there is nothing to buy, and the stars stay untouched.
    game->stars = 50;
    EXPECT_FALSE(game->restore());
    EXPECT_EQ(log->take(), (Strings{"refused(track_complete)"}));
    EXPECT_EQ(game->stars, 50);
}

// The first step would place a source for chain c, so a full board refuses it although the stars
// suffice. Neither stars nor step may change, or the player would pay for a chain without its
// source.
TEST_F(GameTest, RestoreNeedsRoomForTheOpenedSource) {
    fill_board();
    game->stars = 3;
    EXPECT_FALSE(game->restore());
    EXPECT_EQ(log->take(), (Strings{"refused(no_room)"}));
    EXPECT_EQ(game->stars, 3);
    EXPECT_EQ(game->completed_steps(), 0);
}

TEST_F(GameTest, AStepWhoseChainHasNoGeneratorOpensNothing) {
    game->advance_level();  // refused: the isle is not finished
    // Lets the game move on without finishing an isle: the first advance reaches the second isle,
    // the next one the second world. It is switched off again before the restore, so that the step
    // is paid under normal rules.
    game->unlocked_for_testing = true;
    ASSERT_TRUE(game->advance_level());
    ASSERT_TRUE(game->advance_level());
    ASSERT_EQ(game->world, 1);
    game->unlocked_for_testing = false;
    log->take();
    game->stars = 1;
    EXPECT_TRUE(game->restore());
    // The step is paid and counted, but the signal names no chain: one without a generator could
    // never produce a piece, so it is neither opened nor marked as seen.
    EXPECT_EQ(log->take().back(), "restored(0 )");
    EXPECT_EQ(game->unlocked_chains(), (std::vector<Name>{"a"}));
    EXPECT_EQ(game->completed_steps(), 1);
    EXPECT_FALSE(game->has_seen("e", 0));
}

TEST_F(GameTest, RefreshEnergyAnnouncesGrantsAndChangesMadeElsewhere) {
    game->energy.spend(60, game->now());
    log->take();
    // One period of 12 s, so exactly one point for the emptied pool.
    fixture.clock->advance(12);
    EXPECT_EQ(game->refresh_energy(), 1);
    EXPECT_EQ(log->take(), (Strings{"energy_changed(1 60)"}));
    EXPECT_EQ(game->refresh_energy(), 0);
    EXPECT_TRUE(log->take().empty());

    // Points granted inside someone else's refresh still reach the screen once.
    fixture.clock->advance(12);
    // Refreshes the pool behind the game's back. The game then grants 0 itself, yet still
    // announces, because the pool's points differ from those it last announced.
    game->energy.refresh(game->now());
    EXPECT_EQ(game->refresh_energy(), 0);
    EXPECT_EQ(log->take(), (Strings{"energy_changed(2 60)"}));
    EXPECT_EQ(game->refresh_energy(), 0);
    EXPECT_TRUE(log->take().empty());
}

// Plays three rounds of taps, merges and deliveries twice with the same seed and compares the full
// records, so a draw or time that came from anywhere else would show up as a difference.
TEST_F(GameTest, SameSeedSameClockSameGame) {
    auto play = [&](MergeGame& g) {
        g.start_new();
        for (int round = 0; round < 3; ++round) {
            // Alternates between the sources at (0, 0) and (0, 1), seven taps each. Refused taps
            // are fine, as they are the same in both games.
            for (int i = 0; i < 14; ++i) g.tap({0, i % 2});
            // Tries every ordered pair of the 56 squares in a fixed order, so both games make the
            // same merges.
            for (int from = 0; from < 56; ++from)
                for (int to = 0; to < 56; ++to)
                    if (g.board.can_merge(g.board.cell_of(from), g.board.cell_of(to), g.catalogue.get()))
                        g.drop(g.board.cell_of(from), g.board.cell_of(to));
            for (int slot = 0; slot < 3; ++slot) g.deliver(slot);
            // Longer than the 150 s cooldown, so spent sources are ready again in the next round.
            fixture.clock->advance(200);
        }
        return g.to_save();
    };
    auto one = fixture.game(42), two = fixture.game(42);
    fixture.clock->set(1000);
    Value first = play(*one);
    // Both games share one clock and the first run moved it on by 600 s, so it is set back before
    // the second.
    fixture.clock->set(1000);
    Value second = play(*two);
    EXPECT_EQ(first, second);
    // Coins or stars can come only from a delivery here, so this rules out two games that match
    // because nothing happened.
    EXPECT_GT(one->coins + one->stars, 0);
}
