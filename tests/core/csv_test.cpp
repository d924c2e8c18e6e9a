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

TEST(Csv, MalformedRowsAreReportedByLineAndSkipped) {
    auto r = parse_csv("keys,en\nA,\"open\nB,x\"y\nC,fine\n");
    // The unterminated quote swallows the rest of the text: one bad row, nothing else invented.
    ASSERT_EQ(r.bad_lines.size(), 1u);
    EXPECT_EQ(r.bad_lines[0], 2);
    auto r2 = parse_csv("keys,en\nA,x\"y\nC,fine\n");
    ASSERT_EQ(r2.bad_lines, std::vector<int>{2});
    ASSERT_EQ(r2.rows.size(), 2u);
    EXPECT_EQ(r2.rows[1].fields[1], "fine");
}

}  // namespace
