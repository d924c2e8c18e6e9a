/*
 * Pins down the random generator: a fixed first value for a known seed, bounds and coverage of
 * ranges, weighted picks, and seeds derived from the application seed.
 */
#include <gtest/gtest.h>

#include <set>

#include "platform/core/random.h"

namespace {

TEST(Rng, ASeedDrawsTheSameValuesEverywhere) {
    // Fixed by our own generator and mappings, not by the standard library.
    Rng a(42);
    EXPECT_EQ(a.next_u64(), 0xBDD732262FEB6E95ull);
    Rng b(42), c(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(b.range_int(-5, 5), c.range_int(-5, 5));
}

TEST(Rng, RangesStayInBoundsAndCoverThem) {
    Rng r(7);
    // 2000 draws from six values make a missing one practically impossible, so the set must reach
    // size 6.
    std::set<int64_t> seen;
    for (int i = 0; i < 2000; ++i) {
        int64_t v = r.range_int(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        seen.insert(v);
        double u = r.unit();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(r.range_int(3, 3), 3);
    // Reversed bounds return the first argument, and below(0) returns 0, without failing.
    EXPECT_EQ(r.range_int(5, 2), 5);
    EXPECT_EQ(r.below(0), 0u);
}

TEST(Rng, WeightedIndexSkipsZeroWeights) {
    Rng r(3);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(r.weighted_index({0, 0, 2, 0}), 2);
    // With nothing to pick, -1 comes back instead of an index.
    EXPECT_EQ(r.weighted_index({0, 0}), -1);
    EXPECT_EQ(r.weighted_index({}), -1);
}

TEST(Rng, SeedZeroFollowsTheAppSeed) {
    set_app_seed(99);
    Rng a(0), b(0);
    // Setting the application seed again restarts the sequence, so the second pair repeats the
    // first while the two within a pair differ.
    set_app_seed(99);
    Rng a2(0), b2(0);
    EXPECT_EQ(a.get_seed(), a2.get_seed());
    EXPECT_EQ(b.get_seed(), b2.get_seed());
    EXPECT_NE(a.get_seed(), b.get_seed());
    // With an application seed of 0, generators still get nonzero seeds that differ from each
    // other.
    set_app_seed(0);
    Rng x(0), y(0);
    EXPECT_NE(x.get_seed(), 0u);
    EXPECT_NE(x.get_seed(), y.get_seed());
}

}  // namespace
