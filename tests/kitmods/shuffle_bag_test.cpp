/*
 * Checks a bag that deals its entries in shuffled cycles, with the order fixed by a seed. Within a
 * cycle each entry comes out as often as it was put in, and a new cycle avoids opening with the
 * entry dealt last when the content allows it. An empty bag answers with no value.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addons/keelwork/modules/logic/kw_shuffle_bag.h"

namespace {

TEST(KWShuffleBag, AnEmptyBagDrawsNothing) {
    KWShuffleBag<int> bag;
    EXPECT_TRUE(bag.is_empty());
    EXPECT_FALSE(bag.draw().has_value());
    bag.fill({});
    EXPECT_FALSE(bag.draw().has_value());
}

TEST(KWShuffleBag, OneEntryComesEveryTimeAndARefillDealsOnlyTheNewEntries) {
    KWShuffleBag<std::string> bag({"solo"}, 3);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bag.draw(), "solo");
    bag.fill({"other"});
    EXPECT_EQ(bag.draw(), "other");
    bag.fill({"x", "y"});
    for (int i = 0; i < 20; ++i) {
        auto e = bag.draw();
        ASSERT_TRUE(e);
        EXPECT_TRUE(*e == "x" || *e == "y");
    }
}

TEST(KWShuffleBag, EachCycleDealsEveryEntryOnceAndNeverTheSameTwiceInARow) {
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        KWShuffleBag<int> four({1, 2, 3, 4}, seed);
        for (int cycle = 0; cycle < 3; ++cycle) {
            std::map<int, int> seen;
            // No draw came before the loop, so each group of four lines up with one cycle.
            for (int i = 0; i < 4; ++i) ++seen[*four.draw()];
            EXPECT_EQ(seen, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}})) << "seed " << seed;
        }
        // With two entries the rule leaves strict alternation only, so a repeat across the border
        // between cycles would show quickly.
        for (std::vector<int> entries : {std::vector<int>{7, 8}, std::vector<int>{1, 2, 3}}) {
            KWShuffleBag<int> bag(entries, seed);
            int last = *bag.draw();
            for (int i = 0; i < 300; ++i) {
                int next = *bag.draw();
                ASSERT_NE(next, last) << "seed " << seed << " draw " << i;
                last = next;
            }
        }
    }
}

TEST(KWShuffleBag, RepeatedEntriesAreDealtAsOftenAsTheyStand) {
    KWShuffleBag<char> same({'a', 'a'}, 9);  // no way to avoid a repeat; it must not hang
    for (int i = 0; i < 4; ++i) EXPECT_EQ(same.draw(), 'a');
    KWShuffleBag<char> weighted({'a', 'a', 'b'}, 9);
    std::map<char, int> seen;
    // Thirty draws are ten whole cycles of three, so 20 and 10 are exact for any seed; a count
    // that is no multiple of three would not be.
    for (int i = 0; i < 30; ++i) ++seen[*weighted.draw()];
    EXPECT_EQ(seen['a'], 20);
    EXPECT_EQ(seen['b'], 10);
}

TEST(KWShuffleBag, ASeedDealsTheSameOrder) {
    KWShuffleBag<int> a({1, 2, 3, 4, 5, 6}, 77), b({1, 2, 3, 4, 5, 6}, 77);
    // Thirty draws span five cycles, so the later shuffles must follow the seed too.
    for (int i = 0; i < 30; ++i) EXPECT_EQ(a.draw(), b.draw());
}

}  // namespace
