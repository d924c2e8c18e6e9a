/*
 * Checks that lower_case and upper_case map UTF-8 letters beyond ASCII, where ß grows to SS on the
 * way up, and hand back empty or malformed input unchanged.
 */
#include <gtest/gtest.h>

#include "platform/i18n/text_case.h"

TEST(TextCase, LowerCasesBeyondAscii) {
    EXPECT_EQ(lower_case("SVENSKA"), "svenska");
    EXPECT_EQ(lower_case("ÅÄÖ Straße"), "åäö straße");
    EXPECT_EQ(lower_case(""), "");
    const std::string broken = "A\xff";
    EXPECT_EQ(lower_case(broken), broken);
}

TEST(TextCase, UpperCasesBeyondAscii) {
    EXPECT_EQ(upper_case("Måsudden"), "MÅSUDDEN");
    EXPECT_EQ(upper_case("Glödvik straße"), "GLÖDVIK STRASSE");
    EXPECT_EQ(upper_case(""), "");
    const std::string broken = "a\xff";
    EXPECT_EQ(upper_case(broken), broken);
}
