#include <gtest/gtest.h>

#include "platform/core/csv.h"

namespace {

TEST(Csv, QuotingCrlfAndEmbeddedNewlines) {
    auto r = parse_csv("keys,en,sv\r\nHELLO,\"Hi, you\",Hej\r\nQUOTE,\"say \"\"hi\"\"\",\"två\nrader\"\r\n\r\nLAST,a,b");
    ASSERT_TRUE(r.bad_lines.empty());
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[0].fields, (std::vector<std::string>{"keys", "en", "sv"}));
    EXPECT_EQ(r.rows[1].fields[1], "Hi, you");
    EXPECT_EQ(r.rows[2].fields[1], "say \"hi\"");
    EXPECT_EQ(r.rows[2].fields[2], "två\nrader");
    EXPECT_EQ(r.rows[3].fields[0], "LAST");
    EXPECT_EQ(r.rows[3].line, 6);  // the quoted newline and the blank line count
}

TEST(Csv, EmptyFieldsAndBom) {
    auto r = parse_csv("\xEF\xBB\xBFkeys,en\nA,,\n");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0].fields[0], "keys");
    EXPECT_EQ(r.rows[1].fields, (std::vector<std::string>{"A", "", ""}));
}

TEST(Csv, AMalformedRowCostsOnlyItselfAndReadingRestartsAtItsNextLine) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<int> bad;
        std::vector<std::string> keys;  // first fields of the rows read, header included
    } cases[] = {
        // The quote closes at the next quote in the text, then a stray letter: only line 2 is lost.
        {"unterminated, closed by a later quote", "keys,en\nA,\"open\nB,fine\nC,\"two\nlines\"\nD,last\n", {2},
         {"keys", "B", "C", "D"}},
        // No quote follows: the field runs to the end of the text.
        {"unterminated to the end", "keys,en\nA,x\nB,\"open\nC,y\nD,z\n", {3}, {"keys", "A", "C", "D"}},
        {"stray quote", "keys,en\nA,x\"y\nC,fine\n", {2}, {"keys", "C"}},
        {"two in a row", "keys,en\nA,\"open\nB,x\"y\nC,fine\n", {2, 3}, {"keys", "C"}},
        {"last line, no newline", "keys,en\nA,x\nB,\"open", {3}, {"keys", "A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = parse_csv(c.text);
        EXPECT_EQ(r.bad_lines, c.bad);
        std::vector<std::string> keys;
        for (const auto& row : r.rows) keys.push_back(row.fields[0]);
        EXPECT_EQ(keys, c.keys);
    }
    // The lines after the dropped row keep their own numbers.
    auto r = parse_csv("keys,en\nA,\"open\nB,fine\nC,\"two\nlines\"\nD,last\n");
    ASSERT_EQ(r.rows.size(), 4u);
    EXPECT_EQ(r.rows[1].line, 3);
    EXPECT_EQ(r.rows[2].line, 4);
    EXPECT_EQ(r.rows[2].fields[1], "two\nlines");
    EXPECT_EQ(r.rows[3].line, 6);
}

TEST(Csv, LimitsMarkTheRowAndKeepNoMore) {
    CsvReader reader("a,b,c,d\nshort,\"0123456789\"\nok,1\n", {3, 4});
    CsvRow row;
    ASSERT_TRUE(reader.next(row));
    EXPECT_TRUE(row.too_many_fields);
    EXPECT_EQ(row.fields, (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_TRUE(reader.next(row));
    EXPECT_TRUE(row.field_too_long);
    EXPECT_FALSE(row.malformed);
    EXPECT_EQ(row.fields[1], "0123");
    ASSERT_TRUE(reader.next(row));
    EXPECT_FALSE(row.too_many_fields || row.field_too_long);
    EXPECT_EQ(row.line, 3);
    EXPECT_FALSE(reader.next(row));
}

}  // namespace
