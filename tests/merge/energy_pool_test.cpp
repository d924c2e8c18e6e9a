/*
 * Drives an energy pool with hand-picked clock values and checks what it holds, what it grants and
 * when it counts itself settled. The pool is passed the time on each call that needs it, so a test
 * moves time just by passing a larger or smaller number. Most cases start from a full, settled
 * pool, spend some points, then refresh on both sides of a period's edge. The last two tests go
 * through the saved form, whole and damaged.
 */
#include <gtest/gtest.h>

#include "game/scripts/energy_pool.h"
#include "platform/core/json.h"

namespace {
// A pool of 10 points and 60 s a point, refreshed once at time 0.
EnergyPool settled_pool() {
    EnergyPool pool(10, 60);
    // The first refresh only starts the clock, so after it the full pool is settled at 0 and later
    // times count from there.
    pool.refresh(0);
    return pool;
}

// The copy gets its maximum and period from the original through the constructor; the points and
// settle time come back through real JSON text, read at the given time.
EnergyPool through_json(const EnergyPool& pool, double now) {
    EnergyPool back(pool.maximum(), pool.seconds_per_point());
    auto parsed = parse_json(dump_json(pool.to_save()));
    EXPECT_TRUE(parsed.value);
    back.from_save(*parsed.value, now);
    return back;
}
}  // namespace

TEST(EnergyPool, NewPoolIsFullAndTheFirstRefreshOnlyStartsTheClock) {
    EnergyPool pool;
    EXPECT_EQ(pool.current(), 60);
    EXPECT_EQ(pool.maximum(), 60);
    EXPECT_DOUBLE_EQ(pool.seconds_per_point(), 12.0);
    EXPECT_FALSE(pool.is_settled());
    EXPECT_EQ(pool.refresh(5000), 0);
    EXPECT_TRUE(pool.is_settled());
    EXPECT_DOUBLE_EQ(pool.settled_at(), 5000);

    // A maximum of 0 is raised to 1 and a negative period to 0.001 s.
    EnergyPool odd(0, -1);
    EXPECT_EQ(odd.maximum(), 1);
    EXPECT_DOUBLE_EQ(odd.seconds_per_point(), 0.001);
}

TEST(EnergyPool, PointsComeOnePeriodAfterTheSpend) {
    EnergyPool pool = settled_pool();
    ASSERT_TRUE(pool.spend(4, 0));
    EXPECT_EQ(pool.current(), 6);
    EXPECT_EQ(pool.refresh(59), 0);
    EXPECT_EQ(pool.refresh(60), 1);
    EXPECT_EQ(pool.current(), 7);
    // The point granted at 60 moved the settle time there, so the next is due at 120, 30 s after
    // 90.
    EXPECT_DOUBLE_EQ(pool.seconds_to_next(90), 30);
}

TEST(EnergyPool, FrequentAskingLosesNothingAndGainsNothing) {
    EnergyPool pool = settled_pool();
    ASSERT_TRUE(pool.spend(5, 0));
    int granted = 0;
    // The 601 calls reach from 0 to 60 s. A refresh that grants nothing must leave the settle time
    // alone, or the one point due at 60 would never come.
    for (int i = 0; i <= 600; ++i) granted += pool.refresh(i * 0.1);
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(pool.current(), 6);
}

TEST(EnergyPool, AFullPoolBanksNoTime) {
    EnergyPool pool = settled_pool();
    EXPECT_EQ(pool.refresh(100000), 0);
    ASSERT_TRUE(pool.spend(3, 100000));
    EXPECT_EQ(pool.current(), 7);
    EXPECT_EQ(pool.refresh(100030), 0);
    EXPECT_EQ(pool.refresh(100060), 1);

    // Two points are missing, so 100000 s grants 2 and not 1666, and the settle time jumps to the
    // read instead of stopping at 120.
    EnergyPool away = settled_pool();
    ASSERT_TRUE(away.spend(2, 0));
    EXPECT_EQ(away.refresh(100000), 2);
    EXPECT_EQ(away.current(), 10);
    EXPECT_DOUBLE_EQ(away.settled_at(), 100000);
}

TEST(EnergyPool, SpendRefusals) {
    struct Case { int cost; bool ok; int after; };
    // A cost of 0 is accepted and changes nothing; a negative one is refused, so spending cannot
    // add points.
    const Case cases[] = {{11, false, 10}, {-3, false, 10}, {10, true, 0}, {0, true, 10}};
    for (const Case& c : cases) {
        EnergyPool pool = settled_pool();
        EXPECT_EQ(pool.can_spend(c.cost), c.ok) << c.cost;
        EXPECT_EQ(pool.spend(c.cost, 0), c.ok) << c.cost;
        EXPECT_EQ(pool.current(), c.after) << c.cost;
    }
    EnergyPool empty = settled_pool();
    ASSERT_TRUE(empty.spend(10, 0));
    EXPECT_FALSE(empty.spend(1, 0));
}

TEST(EnergyPool, ClockRunningBackwardsRestartsTheCountdown) {
    EnergyPool pool = settled_pool();
    // The spend settles the pool at 10000. The refresh at 4000 grants nothing and restarts the
    // period there, so the next point comes at 4060 rather than 10060.
    ASSERT_TRUE(pool.spend(5, 10000));
    EXPECT_EQ(pool.refresh(4000), 0);
    EXPECT_EQ(pool.current(), 5);
    EXPECT_EQ(pool.refresh(4059), 0);
    EXPECT_EQ(pool.refresh(4060), 1);
}

TEST(EnergyPool, GrantTopsUpWithoutStoppingTheCountdown) {
    EnergyPool pool = settled_pool();
    ASSERT_TRUE(pool.spend(5, 0));
    pool.grant(2, 30);
    EXPECT_EQ(pool.current(), 7);
    EXPECT_EQ(pool.refresh(60), 1);  // the half period before the grant still counts
    // A negative grant takes nothing away: the 8 points stay.
    pool.grant(-4, 60);
    EXPECT_EQ(pool.current(), 8);
    // Filling the pool drops the running period and settles it at the time of the grant, 70.
    pool.grant(100, 70);
    EXPECT_EQ(pool.current(), 10);
    EXPECT_DOUBLE_EQ(pool.settled_at(), 70);
}

TEST(EnergyPool, SmallPoolAnswers) {
    EnergyPool pool(3, 10);
    pool.refresh(100);
    EXPECT_TRUE(pool.can_spend(3));
    EXPECT_FALSE(pool.can_spend(4));
    ASSERT_TRUE(pool.spend(1, 100));
    EXPECT_DOUBLE_EQ(pool.seconds_to_next(105), 5);
    EXPECT_EQ(pool.refresh(110), 1);
    EXPECT_DOUBLE_EQ(pool.seconds_to_next(110), 0);
}

TEST(EnergyPool, SavedFormGrantsTimeAwayAndKeepsTheCountdown) {
    EnergyPool pool = settled_pool();
    ASSERT_TRUE(pool.spend(9, 0));
    // One point was saved at time 0; 180 s away adds three of 60 s each, which makes 4.
    EXPECT_EQ(through_json(pool, 180).current(), 4);

    EnergyPool half = settled_pool();
    ASSERT_TRUE(half.spend(5, 0));
    // Half a period has passed without a grant, so the saved settle time must still be 0 for the
    // point to arrive at 60 after the reload.
    half.refresh(30);
    EnergyPool back = through_json(half, 30);
    EXPECT_EQ(back.current(), 5);
    EXPECT_EQ(back.refresh(59), 0);
    EXPECT_EQ(back.refresh(60), 1);

    // A settle time ahead of the clock grants nothing and restarts at the read.
    EnergyPool ahead = through_json(half, -500);
    EXPECT_EQ(ahead.current(), 5);
    EXPECT_DOUBLE_EQ(ahead.settled_at(), -500);
}

TEST(EnergyPool, DamagedSavedForms) {
    struct Case { const char* text; int current; };
    // The read happens at time 0, so a settle time of 0 adds no points and the result shows the
    // clamp or default alone: 75 falls to 60, -4 rises to 0.
    const Case cases[] = {
        {R"({})", 60},
        {R"({"current": 75, "settled_at": 0})", 60},
        {R"({"current": -4, "settled_at": 0})", 0},
        {R"({"current": "lots", "settled_at": 0})", 60},
        {R"({"current": 10, "settled_at": -1e300})", 60},  // far past: full, no overflow
        {R"({"current": 10, "settled_at": "noon"})", 10},   // missing time: settles at the read
        {R"({"current": 1e300, "settled_at": 0})", 60},
    };
    for (const Case& c : cases) {
        EnergyPool pool;
        pool.from_save(Value::parse(c.text), 0);
        EXPECT_EQ(pool.current(), c.current) << c.text;
        EXPECT_TRUE(pool.is_settled()) << c.text;
    }
    // A record that is not an object is ignored whole: the pool stays full and its clock has not
    // started.
    EnergyPool untouched;
    untouched.from_save(Value::array({1, 2}), 0);
    EXPECT_EQ(untouched.current(), 60);
    EXPECT_FALSE(untouched.is_settled());
}
