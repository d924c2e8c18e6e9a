/*
 * Plays a fixture game across its isles and two worlds, checking what finishes an isle, what is
 * paid out or reset on moving on, and which signals go out. Most tests take a game from
 * GameFixture, call start_new, use pay_track to buy the restoration steps and then call
 * advance_level. Difficulty, coins, stars and the developer switch are plain fields, so the tests
 * write them directly to reach a state quickly. SignalLog is attached late or emptied with take,
 * so that the entries compared come only from the call being checked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "tests/merge/game_fixture.h"
#include "tests/merge/merge_fixtures.h"

namespace {
using Strings = std::vector<std::string>;

// Two deliveries are owed. With depth 1 an order for rung 4 of a six-rung chain already counts,
// one below the top rung 5, which is what the delivery test below relies on.
std::shared_ptr<Difficulty> medium() {
    auto d = std::make_shared<Difficulty>();
    d->top_orders_required = 2;
    d->top_order_depth = 1;
    return d;
}
std::shared_ptr<Difficulty> hard() {
    auto d = std::make_shared<Difficulty>();
    d->requires_full_collection = true;
    return d;
}

// Restoring costs stars, so they are topped up before each step and zeroed at the end to leave a
// known wallet. A failed ASSERT returns from this helper only, which stops the loop from spinning
// forever, but the calling test carries on.
void pay_track(MergeGame& g) {
    while (!g.track_complete()) {
        g.stars = 99;
        ASSERT_TRUE(g.restore());
    }
    g.stars = 0;
}

// Pictures that say whether anyone still holds them.
struct PictureWatch {
    struct Fake : PictureData {
        Vec2i size() const override { return {1, 1}; }
    };
    // Weak pointers let the watch see a picture without keeping it in memory itself. Loading the
    // same path again replaces the entry, so only the latest copy is tracked.
    std::map<std::string, std::weak_ptr<const PictureData>> made;
    PictureWatch() {
        // The loader is global and captures this, so the watch must be declared before the fixture
        // that triggers loading, and the destructor must unhook it before the map goes away.
        set_picture_loader([this](const std::string& path) {
            auto p = std::make_shared<Fake>();
            made[path] = p;
            return p;
        });
    }
    ~PictureWatch() { set_picture_loader(nullptr); }
    // False covers two cases: the picture was never asked for, or its last owner has let go.
    bool alive(const std::string& path) const {
        auto it = made.find(path);
        return it != made.end() && !it->second.expired();
    }
};
}  // namespace

TEST(Journey, OnlyTheIsleBeingPlayedStaysInMemory) {
    PictureWatch pictures;
    GameFixture fixture;
    auto game = fixture.game();
    game->start_new();
    // Held weakly so the test does not prolong the catalogue's life. It must expire on
    // advance_level, which shows that nothing else still owns the first isle's chains.
    std::weak_ptr<const MergeCatalogue> first = game->catalogue;
    EXPECT_TRUE(pictures.alive("art/c/3.png"));
    EXPECT_FALSE(pictures.alive("art/d/0.png"));  // the next isle's chain is not loaded yet
    pay_track(*game);
    ASSERT_TRUE(game->advance_level());
    EXPECT_TRUE(first.expired());
    EXPECT_FALSE(pictures.alive("art/c/3.png"));
    EXPECT_FALSE(pictures.alive("art/a/0.png"));
    EXPECT_TRUE(pictures.alive("art/d/0.png"));
    EXPECT_TRUE(pictures.alive("art/b/5.png"));  // shared by both isles
}

TEST(Journey, MeetingChains) {
    GameFixture fixture;
    auto game = fixture.game();
    game->start_new();
    EXPECT_TRUE(game->has_seen("a", 0));
    EXPECT_TRUE(game->has_seen("b", 0));
    // Chains a and b are met at the start, while c is met only as the track gets paid. Afterwards
    // each chain in the isle's catalogue has been seen at rung 0.
    EXPECT_FALSE(game->has_seen("c", 0));
    pay_track(*game);
    for (Name id : game->catalogue->ids()) EXPECT_TRUE(game->has_seen(id, 0)) << id;
}

TEST(Journey, WhatFinishesAnIsleUnderEachDifficulty) {
    GameFixture fixture;
    // A null difficulty and a default-built one both owe nothing beyond the track. The other two
    // still owe one named requirement once the track is paid, so the isle stays incomplete.
    struct Case { const char* name; std::shared_ptr<Difficulty> difficulty; Strings owed_after_track; };
    const Case cases[] = {{"none", nullptr, {}},
                          {"easy", std::make_shared<Difficulty>(), {}},
                          {"medium", medium(), {"top_orders"}},
                          {"hard", hard(), {"full_collection"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto game = fixture.game();
        // Set before start_new, so the isle begins under the difficulty being tested.
        game->difficulty = c.difficulty;
        game->start_new();
        EXPECT_FALSE(game->is_level_complete());
        pay_track(*game);
        Strings owed;
        for (Name n : game->unmet_requirements()) owed.push_back(n.str());
        EXPECT_EQ(owed, c.owed_after_track);
        EXPECT_EQ(game->is_level_complete(), c.owed_after_track.empty());
    }
}

TEST(Journey, MediumAsksForTopOrdersHardForTheWholeCollection) {
    GameFixture fixture;
    auto game = fixture.game();
    game->difficulty = medium();
    game->start_new();
    game->top_orders_delivered = 2;
    EXPECT_EQ(game->unmet_requirements(), (std::vector<Name>{}));  // owed nothing, but the track is not paid
    EXPECT_FALSE(game->is_level_complete());
    game->top_orders_delivered = 0;
    pay_track(*game);
    for (int i = 0; i < 2; ++i) {
        // Replaces whatever order was drawn for slot 0, so each round delivers a known rung 4
        // order. Two rounds meet the two deliveries that medium asks for.
        game->orders.set_order(0, std::make_shared<MergeOrder>(std::vector<MergeOrder::Want>{{"a", 4, 1}}));
        game->board.set_item({6, 7}, plain("a", 4));
        ASSERT_TRUE(game->deliver(0));
    }
    EXPECT_TRUE(game->is_level_complete());

    auto strict = fixture.game();
    strict->difficulty = hard();
    strict->start_new();
    pay_track(*strict);
    SignalLog log(*strict);
    EXPECT_FALSE(strict->advance_level());
    EXPECT_EQ(log.take(), (Strings{"refused(level_unfinished)"}));
    // Three chains of six rungs make 18, and only rung 0 of each has been seen so far.
    EXPECT_EQ(strict->isle_discovery(), std::make_pair(3, 18));
    // Merging two rung 4 items makes rung 5. One such merge per chain lifts its count from 1 to 6,
    // because reaching a rung also counts the rungs below it, and 3 x 6 gives 18. Clearing {6, 6}
    // leaves room for the next pair.
    for (Name id : {"a", "b", "c"}) {
        strict->board.set_item({6, 7}, plain(id, 4));
        strict->board.set_item({6, 6}, plain(id, 4));
        strict->drop({6, 7}, {6, 6});
        strict->board.remove_at({6, 6});
    }
    EXPECT_EQ(strict->isle_discovery(), std::make_pair(18, 18));
    EXPECT_TRUE(strict->unmet_requirements().empty());
    // Given a non-zero value first, so the check after the move proves that the count is reset for
    // the new isle.
    strict->top_orders_delivered = 3;
    ASSERT_TRUE(strict->advance_level());
    EXPECT_EQ(strict->top_orders_delivered, 0);
}

TEST(Journey, TravellingOnPaysOutTheBoard) {
    GameFixture fixture;
    auto game = fixture.game();
    game->start_new();
    pay_track(*game);
    game->board.set_item({6, 7}, plain("a", 3));  // worth 4
    game->board.set_item({6, 6}, plain("zzz", 2));  // unknown: worth 1
    game->coins = 500;
    game->stars = 99;
    // Starts with the two items placed above, 1 for the unknown chain and 4 for rung 3. The loop
    // then adds level + 1 for the other plain items and skips generators, which pay nothing. Its
    // level test keeps the placed rung 3 from being added twice, so the sum holds only while the
    // starting board has no other rung 3 item.
    int64_t expected = 1 + 4;
    for (int i = 0; i < game->board.capacity(); ++i) {
        const BoardItem* item = game->board.item_at(game->board.cell_of(i));
        if (item && !item->is_generator && item->chain_id != Name("zzz") && item->level != 3)
            expected += item->level + 1;
    }
    // Attached after the setup so that paying the track and editing the board leave no entries.
    // The order compared below matters: discovery first, then a single wallet change with the
    // stars already at 0, then the move with its payout.
    SignalLog log(*game);
    ASSERT_TRUE(game->advance_level());
    const std::string paid = std::to_string(expected);
    // Chain d is met for the first time here; b was met on the first isle.
    EXPECT_EQ(log.take(), (Strings{"discovered(d 0)", "wallet_changed(" + std::to_string(500 + expected) + " 0)",
                                   "level_changed(0 1 " + paid + ")"}));
    EXPECT_EQ(game->level, 1);
    EXPECT_EQ(game->stars, 0);
    EXPECT_EQ(game->completed_steps(), 0);
    EXPECT_EQ(game->progression.total_steps(), 1);
    EXPECT_EQ(game->level_name_key(), Name("TWO"));
    // The old board is cleared rather than carried over, so whatever stands on the new one must
    // belong to chain d. With 56 squares and 53 free, the new isle starts with three items.
    for (int i = 0; i < game->board.capacity(); ++i) {
        const BoardItem* item = game->board.item_at(game->board.cell_of(i));
        if (item) {
            EXPECT_EQ(item->chain_id, Name("d"));
        }
    }
    EXPECT_EQ(game->board.free_squares(), 53);
    EXPECT_TRUE(game->orders.order_at(0) && game->orders.order_at(1) && game->orders.order_at(2));
}

TEST(Journey, TwoWorldsEndOnTheLastIsle) {
    GameFixture fixture;
    auto game = fixture.game();
    game->start_new();
    EXPECT_EQ(game->world, 0);
    EXPECT_EQ(game->world_name_key(), Name("WORLD_1"));
    EXPECT_EQ(game->world_map()->art_path, "maps/1.png");
    EXPECT_TRUE(game->has_next_world());
    SignalLog log(*game);
    // Refused because the track is unpaid, and the refusal must leave the level where it was.
    EXPECT_FALSE(game->advance_level());
    EXPECT_EQ(log.take(), (Strings{"refused(level_unfinished)"}));
    EXPECT_EQ(game->level, 0);
    pay_track(*game);
    ASSERT_TRUE(game->advance_level());
    EXPECT_EQ(game->level, 1);
    EXPECT_TRUE(game->has_next_level());  // the world's last isle: the next world follows
    pay_track(*game);
    // pay_track leaves 0 stars, so some are added to show that entering a new world clears them.
    // The take that follows drops the entries made while paying.
    game->stars = 9;
    log.take();
    ASSERT_TRUE(game->advance_level());
    EXPECT_EQ(log.names().back(), "level_changed");
    EXPECT_EQ(game->world, 1);
    EXPECT_EQ(game->level, 0);
    EXPECT_EQ(game->stars, 0);
    EXPECT_EQ(game->completed_steps(), 0);
    EXPECT_EQ(game->world_name_key(), Name("WORLD_2"));
    EXPECT_TRUE(game->world_map()->art_path.empty());
    EXPECT_FALSE(game->has_next_world());
    EXPECT_FALSE(game->has_next_level());
    pay_track(*game);
    EXPECT_TRUE(game->is_level_complete());
    log.take();
    EXPECT_FALSE(game->advance_level());
    // With nothing left to travel to, the reason is track_complete, not the level_unfinished given
    // for an unpaid track.
    EXPECT_EQ(log.take(), (Strings{"refused(track_complete)"}));

    // A model made from isles alone ends on its last isle the same way.
    MergeGame isles(fixture.set->playable()[1]->playable_levels(), 3);
    isles.time_source = fixture.clock;
    isles.start_new();
    pay_track(isles);
    // No world stands behind a bare list of isles, so the name key is the default Name and the map
    // is null.
    EXPECT_EQ(isles.world_name_key(), Name());
    EXPECT_FALSE(isles.world_map());
    EXPECT_FALSE(isles.has_next_level());
    EXPECT_FALSE(isles.advance_level());
}

TEST(Journey, LevelChangedCarriesTheNewWorldsIsleIndex) {
    GameFixture fixture;
    auto game = fixture.game();
    game->start_new();
    game->unlocked_for_testing = true;
    ASSERT_TRUE(game->advance_level());
    // Attached after the first move, so only the step into the second world is recorded.
    SignalLog log(*game);
    ASSERT_TRUE(game->advance_level());
    const Strings entries = log.take();
    ASSERT_FALSE(entries.empty());
    // rfind with position 0 is a prefix test. It pins world 1 and isle 0 and leaves the payout
    // that follows them open.
    EXPECT_EQ(entries.back().rfind("level_changed(1 0 ", 0), 0u) << entries.back();
}

TEST(Journey, DeveloperSwitchWalksOneIsleAtATime) {
    GameFixture fixture;
    auto game = fixture.game();
    EXPECT_FALSE(game->unlocked_for_testing);
    game->start_new();
    EXPECT_FALSE(game->is_level_complete());
    game->unlocked_for_testing = true;
    // The switch makes the isle count as complete without paying a step, so completed_steps stays
    // at 0.
    EXPECT_TRUE(game->is_level_complete());
    EXPECT_EQ(game->completed_steps(), 0);
    const int64_t before = game->coins;
    ASSERT_TRUE(game->advance_level());
    EXPECT_EQ(game->level, 1);
    EXPECT_GT(game->coins, before);  // the board was still paid out
    ASSERT_TRUE(game->advance_level());
    EXPECT_EQ(game->world, 1);
    // The test never clears the switch, yet it has no effect on the last isle of the last world,
    // where the unpaid track is refused as usual.
    EXPECT_FALSE(game->is_level_complete());
    SignalLog log(*game);
    EXPECT_FALSE(game->advance_level());
    EXPECT_EQ(log.take(), (Strings{"refused(level_unfinished)"}));
}

TEST(Journey, UntouchedUntilAnythingIsEarnedOrDone) {
    GameFixture fixture;
    auto game = fixture.game();
    game->start_new();
    EXPECT_TRUE(game->is_untouched());
    const std::pair<const char*, std::function<void(MergeGame&)>> cases[] = {
        {"a coin", [](MergeGame& g) { g.coins = 1; }},
        {"a star", [](MergeGame& g) { g.stars = 1; }},
        {"isle 1", [](MergeGame& g) { g.level = 1; }},
        {"a paid step", [](MergeGame& g) { g.set_completed_steps(1); }},
        {"a top order", [](MergeGame& g) { g.top_orders_delivered = 1; }},
        {"a rung 1", [](MergeGame& g) { g.seen[Name("a")] = 1; }},
    };
    for (const auto& [name, change] : cases) {
        // Restarting before each change keeps one case's edit out of the next, so each value has
        // to end the untouched state by itself.
        game->start_new();
        change(*game);
        EXPECT_FALSE(game->is_untouched()) << name;
    }
}
