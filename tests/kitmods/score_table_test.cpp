/*
 * Checks a ranked table that gets rows in two ways. submit() places one run, returns its rank from
 * 0 or -1, and emits entry_placed; from_array() replaces the whole content and emits nothing. Both
 * apply the same score ceiling, name cleaning and capacity. The order is highest score first, with
 * the earlier of two equal runs above, and stored rows are ranked again when read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "addons/keelwork/modules/logic/kw_score_table.h"
#include "platform/core/json.h"

namespace {

// Lists the scores in table order, so a single comparison covers ranking, row count and dropped
// rows.
std::vector<int64_t> scores(const KWScoreTable& t) {
    std::vector<int64_t> out;
    for (const Value& row : t.get_entries()) out.push_back(row[KWScoreTable::KEY_SCORE].get<int64_t>());
    return out;
}

// The score is a Value so that tests can pass text, booleans or fractions; the date is left out on
// purpose, as a row without one must still be readable.
Value row(Value score, const char* name = "x") {
    return Value{{KWScoreTable::KEY_NAME, name}, {KWScoreTable::KEY_SCORE, std::move(score)}};
}

TEST(KWScoreTable, ANewTableIsEmptyAndTakesAnyPositiveScore) {
    KWScoreTable t;
    EXPECT_EQ(t.get_capacity(), 5);
    EXPECT_EQ(t.get_max_score(), KWScoreTable::MAX_SAFE_SCORE);
    EXPECT_EQ(t.size(), 0);
    EXPECT_EQ(t.get_best_score(), 0);
    EXPECT_FALSE(t.is_full());
    EXPECT_TRUE(t.qualifies(1));
    // Zero does not qualify even while there is room.
    EXPECT_FALSE(t.qualifies(0));
    EXPECT_FALSE(t.qualifies(-10));
    EXPECT_EQ(t.submit(0), -1);
    EXPECT_EQ(t.size(), 0);
}

TEST(KWScoreTable, RanksHighestFirstAndEarlierRunsAboveEqualOnes) {
    KWScoreTable t;
    EXPECT_EQ(t.submit(500), 0);
    EXPECT_EQ(t.submit(1500), 0);
    EXPECT_EQ(t.submit(1000, "first"), 1);
    // The later 1000 goes below the earlier one, at rank 2, and pushes 500 down to 3.
    EXPECT_EQ(t.submit(1000, "second"), 2);
    EXPECT_EQ(scores(t), (std::vector<int64_t>{1500, 1000, 1000, 500}));
    EXPECT_EQ(t.get_entries()[1][KWScoreTable::KEY_NAME], "first");
    EXPECT_EQ(t.get_best_score(), 1500);
}

TEST(KWScoreTable, AFullTableNeedsMoreThanItsWorstRun) {
    KWScoreTable t(3);
    for (int s : {300, 200, 100}) t.submit(s);
    ASSERT_TRUE(t.is_full());
    EXPECT_FALSE(t.qualifies(100));
    EXPECT_FALSE(t.qualifies(50));
    // The worst run is 100, and a tie with it is not enough. A score of 250 would stand at 1,
    // right after 300.
    EXPECT_TRUE(t.qualifies(101));
    EXPECT_EQ(t.qualifies_rank(50), -1);
    EXPECT_EQ(t.qualifies_rank(250), 1);
    EXPECT_EQ(t.submit(50), -1);
    EXPECT_EQ(t.size(), 3);
    EXPECT_EQ(t.submit(250), 1);
    EXPECT_EQ(scores(t), (std::vector<int64_t>{300, 250, 200}));
}

TEST(KWScoreTable, PlacementsAreAnnouncedWithTheirRow) {
    KWScoreTable t(3);
    std::vector<std::pair<int, Value>> heard;
    t.entry_placed.connect([&](int rank, const Value& entry) { heard.emplace_back(rank, entry); });
    t.submit(100, "ann", "2026-01-02");
    t.submit(200, "bo");
    t.submit(150);
    t.submit(10);  // full, does not place
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].first, 0);
    // The keys are written out here instead of taken from the constants, so renaming a stored key
    // fails this test.
    EXPECT_EQ(heard[0].second, (Value{{"name", "ann"}, {"score", 100}, {"date", "2026-01-02"}}));
    EXPECT_EQ(heard[1].first, 0);
    // By now the table holds 200 and 100, so 150 lands between them.
    EXPECT_EQ(heard[2].first, 1);
}

TEST(KWScoreTable, NamesAreTrimmedThenClippedByCharacter) {
    KWScoreTable t(3, 6);
    EXPECT_EQ(t.get_capacity(), 3);
    EXPECT_EQ(t.get_max_name_length(), 6);
    struct Case {
        const char* in;
        const char* out;
    };
    // The limit is six characters, not bytes. "Ab cd  efgh" is cut to "Ab cd " and loses the space
    // in a second trim. The seven characters of three bytes each keep six, which is 18 bytes. The
    // literal with \xFF is split before the b because a hex escape would otherwise swallow it as
    // another digit.
    const Case cases[] = {
        {"  Alice  ", "Alice"},
        {"Bartholomew", "Bartho"},
        {"", ""},
        {"      ", ""},
        {"  Christine  ", "Christ"},         // trimming first: never "  Chri"
        {"Ab cd  efgh", "Ab cd"},            // no trailing space left by the clip
        {"\xC3\xA5s\xC3\xA4 \xC3\xB6", "\xC3\xA5s\xC3\xA4 \xC3\xB6"},  // "åsä ö": six bytes of UTF-8 count once each
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D\xE3\x81\xA7",
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D"},  // never a split character
        {"\xC2\xA0\xE3\x80\x80Zo\xC2\xA0", "Zo"},  // no-break and ideographic spaces are spaces
        {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},          // an invalid byte becomes U+FFFD
    };
    for (const Case& c : cases) EXPECT_EQ(t.sanitize_name(c.in), c.out) << c.in;

    t.submit(10, "  Alice  ");
    EXPECT_EQ(t.get_entries()[0][KWScoreTable::KEY_NAME], "Alice");
    // Cleaning a clean name must change nothing, because stored names go through the same rule
    // again when they are read.
    EXPECT_EQ(t.sanitize_name(t.sanitize_name("Ab cd  efgh")), t.sanitize_name("Ab cd  efgh"));
}

TEST(KWScoreTable, RowsSurviveARoundTripThroughJsonText) {
    KWScoreTable t;
    t.submit(7100, "Mira", "2026-07-31");
    t.submit(5200, "Oskar", "2026-08-01");
    std::string text = dump_json(t.to_array());
    auto parsed = parse_json(text);
    ASSERT_TRUE(parsed.value);
    KWScoreTable back;
    back.from_array(*parsed.value);
    ASSERT_EQ(back.size(), 2);
    // The entries are kept in a named value because top refers into them.
    const Value entries = back.get_entries();
    const Value& top = entries[0];
    // The score must come back as an integer and not as a floating number of equal size.
    EXPECT_TRUE(top[KWScoreTable::KEY_SCORE].is_number_integer());
    EXPECT_EQ(top[KWScoreTable::KEY_SCORE], 7100);
    EXPECT_EQ(top[KWScoreTable::KEY_NAME], "Mira");
    EXPECT_EQ(top[KWScoreTable::KEY_DATE], "2026-07-31");
    EXPECT_EQ(back.to_array(), t.to_array());
}

TEST(KWScoreTable, ReadingDropsUnusableRowsAndKeepsTheRest) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        Value rows;
        std::vector<int64_t> kept;
    };
    // A floating 300.0 is whole and stays, while 0.5 and 12.25 go. 9223372036854775807 and
    // 1000000000000000000 fit 64 signed bits but lie above the ceiling; 18446744073709551615 does
    // not even fit. 1e300 is finite but far out of range, so the range has to be checked before
    // any conversion to an integer.
    const std::vector<Case> cases = {
        {"mixed junk", Value::array({row(900), "bare text", Value{{"name", "only"}}, row(0), row(400)}), {900, 400}},
        {"not whole numbers", Value::array({row(0.5), row(12.25), row(300.0), row("800"), row(true)}), {300}},
        {"beyond 64 bits or the ceiling",
         Value::array({row(9223372036854775807ll), row(1000000000000000000ll), row(4200),
                       row(18446744073709551615ull)}),
         {4200}},
        {"not finite", Value::array({row(inf), row(-inf), row(std::nan("")), row(1e300), row(4200), row(-5)}), {4200}},
        {"not a list", Value{{"score", 100}}, {}},
        {"null", Value(), {}},
    };
    for (const Case& c : cases) {
        KWScoreTable t;
        t.submit(1);  // replaced by the read
        // A value that is no list still clears the table: the submitted 1 is gone in the last two
        // cases as well.
        t.from_array(c.rows);
        EXPECT_EQ(scores(t), c.kept) << c.what;
    }
}

TEST(KWScoreTable, ReadingRanksAgainAndCutsToCapacity) {
    KWScoreTable t(3);
    int announced = 0;
    t.entry_placed.connect([&](int, const Value&) { ++announced; });
    t.from_array(Value::array({row(100, "a"), row(900, "b"), row(500, "c"), row(700, "d"), row(500, "e")}));
    // Ranked, the five rows are 900, 700, 500, 500, 100, and the cut to three falls between the
    // two equal ones.
    EXPECT_EQ(scores(t), (std::vector<int64_t>{900, 700, 500}));
    EXPECT_EQ(t.get_entries()[2][KWScoreTable::KEY_NAME], "c");  // equal scores keep their stored order
    EXPECT_EQ(announced, 0);

    // Stored names pass the same rule as submitted ones; a name of another kind reads as none.
    KWScoreTable short_names(5, 4);
    short_names.from_array(Value::array({row(10, "  Longname  "), Value{{"score", 5}, {"name", 42}}}));
    EXPECT_EQ(short_names.get_entries()[0][KWScoreTable::KEY_NAME], "Long");
    EXPECT_EQ(short_names.get_entries()[1][KWScoreTable::KEY_NAME], "");
    EXPECT_EQ(short_names.get_entries()[1][KWScoreTable::KEY_DATE], "");
}

TEST(KWScoreTable, TheCeilingHoldsForSubmittedAndStoredScores) {
    constexpr int64_t SAFE = KWScoreTable::MAX_SAFE_SCORE;
    KWScoreTable t;
    // This is 2 to the power of 53, up to which a double holds whole numbers exactly; SAFE + 1 has
    // no exact double.
    EXPECT_EQ(SAFE, 9007199254740992);
    EXPECT_TRUE(t.qualifies(SAFE));
    EXPECT_FALSE(t.qualifies(SAFE + 1));
    EXPECT_EQ(t.submit(std::numeric_limits<int64_t>::max()), -1);
    EXPECT_EQ(t.submit(SAFE), 0);

    KWScoreTable low(5, 10, 9999);
    EXPECT_EQ(low.get_max_score(), 9999);
    EXPECT_TRUE(low.qualifies(9999));
    EXPECT_EQ(low.submit(10000), -1);
    // 999999999 would pass the default ceiling but not this table's 9999, so the limit applies to
    // stored rows too.
    low.from_array(Value::array({row(999999999), row(7500)}));
    EXPECT_EQ(scores(low), (std::vector<int64_t>{7500}));

    // A ceiling can be lowered but not raised past SAFE, and 0 selects SAFE instead of shutting
    // out all scores.
    EXPECT_EQ(KWScoreTable(5, 10, SAFE + 1000).get_max_score(), SAFE);
    EXPECT_EQ(KWScoreTable(5, 10, 0).get_max_score(), SAFE);
}

TEST(KWScoreTable, OutOfRangeSettingsStayUsable) {
    // A capacity of 0 becomes 1 and a negative name length becomes 0, which empties names but
    // still lets runs in.
    KWScoreTable none(0, -3);
    EXPECT_EQ(none.get_capacity(), 1);
    EXPECT_EQ(none.get_max_name_length(), 0);
    EXPECT_EQ(none.submit(5, "Ann"), 0);
    EXPECT_EQ(none.get_entries()[0][KWScoreTable::KEY_NAME], "");
    EXPECT_TRUE(none.is_full());
    // The one place is held by a 5, so an equal score fails and 6 replaces it.
    EXPECT_EQ(none.submit(5), -1);
    EXPECT_EQ(none.submit(6), 0);
    EXPECT_EQ(scores(none), (std::vector<int64_t>{6}));

    KWScoreTable t(4, 10);
    for (int s : {40, 30, 20, 10}) t.submit(s, "Christopher");
    // Shrinking a setting acts on the rows already held: the two lowest go at once and the kept
    // names are clipped again.
    t.set_capacity(2);
    t.set_max_name_length(3);
    EXPECT_EQ(scores(t), (std::vector<int64_t>{40, 30}));
    EXPECT_EQ(t.get_entries()[0][KWScoreTable::KEY_NAME], "Chr");
    t.clear();
    EXPECT_EQ(t.size(), 0);
}

}  // namespace
