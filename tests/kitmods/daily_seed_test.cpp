/*
 * Checks a repeatable number generator and the dates that seed it. An id and a day are joined into
 * a text, the text is hashed to a 32-bit seed, and the seed fixes the whole sequence of draws.
 * Tables of reference values pin the hash and the draws, and a manual clock stands in for the
 * app's time where today's date matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <memory>
#include <set>
#include <string>

#include "addons/keelwork/modules/logic/kw_daily_seed.h"
#include "platform/core/time_source.h"

namespace {

// Reference values computed apart from this code, with the published FNV-1a and Mulberry32.
TEST(KWDailySeed, MatchesThePublishedAlgorithms) {
    struct Text {
        const char* text;
        uint32_t hash;
    };
    const Text texts[] = {
        {"", 2166136261u},
        {"a", 3826002220u},
        {"foobar", 3214735720u},
        {"a:2026-09-07", 2242150034u},
        {"b:2026-09-07", 3828219797u},
        {"caf\xC3\xA9:2026-09-07", 4144654225u},
    };
    for (const Text& t : texts) EXPECT_EQ(KWDailySeed::hash_text(t.text), t.hash) << t.text;

    // Rows one and five must agree, and so must two and four: 2^32 + 42 reduces to 42, and -1 to
    // 4294967295.
    struct Draws {
        int64_t seed;
        double first, second, third;
    };
    const Draws draws[] = {
        {42, 0.6011037519201636, 0.44829055899754167, 0.8524657934904099},
        {4294967295, 0.8964226141106337, 0.189478256739676, 0.7156526781618595},
        {0, 0.26642920868471265, 0.0003297457005828619, 0.2232720274478197},  // 0 is a seed like any other
        {-1, 0.8964226141106337, 0.189478256739676, 0.7156526781618595},     // taken modulo 2^32
        {4294967296 + 42, 0.6011037519201636, 0.44829055899754167, 0.8524657934904099},
    };
    for (const Draws& d : draws) {
        KWDailySeed g(d.seed);
        // Compared exactly on purpose: a 32-bit number divided by 2^32 fits a double without
        // rounding.
        EXPECT_EQ(g.next_float(), d.first) << d.seed;
        EXPECT_EQ(g.next_float(), d.second) << d.seed;
        EXPECT_EQ(g.next_float(), d.third) << d.seed;
    }
    KWDailySeed day(KWDailySeed::seed_for("a", KWDate{2026, 9, 7}));
    EXPECT_EQ(day.next_u32(), 1788884861u);
    EXPECT_EQ(day.next_u32(), 1616993857u);
}

TEST(KWDailySeed, DayKeysAndSeedsPerGameAndDay) {
    EXPECT_EQ(KWDailySeed::day_key(KWDate{2026, 9, 7}), "2026-09-07");
    EXPECT_EQ(KWDailySeed::day_key(KWDate{987, 12, 31}), "0987-12-31");
    const KWDate day{2026, 9, 7};
    // The same number as the hash of "a:2026-09-07" above, which shows how the seed's text is put
    // together.
    EXPECT_EQ(KWDailySeed::seed_for("a", day), 2242150034u);
    EXPECT_NE(KWDailySeed::seed_for("a", day), KWDailySeed::seed_for("b", day));
    EXPECT_NE(KWDailySeed::seed_for("a", day), KWDailySeed::seed_for("a", KWDate{2026, 9, 8}));
}

TEST(KWDailySeed, TodayIsTheLocalDateOfTheAppClock) {
    const char* old_tz = std::getenv("TZ");
    // Copied because setenv may invalidate the text getenv points to. Later old_tz is only tested
    // for null, to tell an unset TZ from an empty one.
    std::string saved = old_tz ? old_tz : "";
    setenv("TZ", "UTC", 1);
    // Makes the C library take up the new TZ; localtime_r, for one, need not reread it.
    tzset();
    // 2026-01-31 23:59:59 UTC, then a second later.
    auto clock = std::make_shared<ManualClock>(1769903999.0);
    set_app_time_source(clock);
    EXPECT_EQ(KWDate::today(), (KWDate{2026, 1, 31}));
    EXPECT_EQ(KWDailySeed::seed_for("wendmoor"), 508654525u);
    EXPECT_EQ(KWDailySeed::seed_for("wendmoor"), KWDailySeed::seed_for("wendmoor", KWDate::today()));
    EXPECT_EQ(KWDailySeed::for_today("g").next_float(), KWDailySeed::for_today("g").next_float());
    clock->advance(1);
    EXPECT_EQ(KWDate::today(), (KWDate{2026, 2, 1}));
    // Clock and TZ are shared by the whole process, so both are put back. The checks above are
    // EXPECTs, which do not return early on failure, so these lines are still reached.
    set_app_time_source(nullptr);
    if (old_tz) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST(KWDailySeed, WholeNumbersCoverTheirRangeAndNothingElse) {
    KWDailySeed g(1);
    std::set<int64_t> faces;
    for (int i = 0; i < 200; ++i) {
        int64_t v = g.next_int(1, 6);
        ASSERT_GE(v, 1);
        ASSERT_LE(v, 6);
        faces.insert(v);
    }
    // The seed is fixed, so a missing face would be missing on each run and not by chance.
    EXPECT_EQ(faces.size(), 6u);
    // The same rule as floor(next_float() * span) in other programs.
    KWDailySeed a(7), b(7);
    // Both generators start at 7 and each call uses one draw. The span is 5 - (-5) + 1 = 11, so a
    // draw of 0.5 gives 5.5, cut to 5, and the result 0.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.next_int(-5, 5), -5 + static_cast<int64_t>(b.next_float() * 11));

    KWDailySeed edge(3);
    EXPECT_EQ(edge.next_int(4, 4), 4);
    // Bounds given the wrong way round are read as 1 to 10.
    int64_t swapped = edge.next_int(10, 1);
    EXPECT_GE(swapped, 1);
    EXPECT_LE(swapped, 10);
    // The full range holds 2^64 values, one more than a 64-bit integer can count. The range from
    // -3 below holds 4294967300, just past 32 bits.
    constexpr int64_t LO = std::numeric_limits<int64_t>::min(), HI = std::numeric_limits<int64_t>::max();
    for (int i = 0; i < 20; ++i) {
        int64_t v = edge.next_int(LO, HI);
        (void)v;  // any value is in range; the point is no overflow under the sanitizers
        int64_t w = edge.next_int(-3, 4294967296);
        ASSERT_GE(w, -3);
        ASSERT_LE(w, 4294967296);
    }
}

TEST(KWDate, ReadsAndWritesItsStoredForm) {
    KWDate d{2026, 8, 1};
    EXPECT_EQ(d.to_value(), (Value{{"year", 2026}, {"month", 8}, {"day", 1}}));
    EXPECT_EQ(KWDate::from_value(d.to_value()), d);
    // A month out of range, a missing day and a plain text each give a result that tests false.
    EXPECT_FALSE(KWDate::from_value(Value{{"year", 2026}, {"month", 13}, {"day", 1}}));
    EXPECT_FALSE(KWDate::from_value(Value{{"year", 2026}, {"month", 2}}));
    EXPECT_FALSE(KWDate::from_value(Value("2026-08-01")));
}

}  // namespace
