/*
 * Checks that JSON parsing reports bad input as an empty value with an error text, and that
 * dumping gives text the parser accepts again. Depth, malformed text, NUL bytes and invalid UTF-8
 * are tried in turn.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/json.h"

namespace {

// nested(2) gives "[[]]", so the argument is the exact nesting depth.
std::string nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

TEST(Json, NestingIsCappedAt64) {
    EXPECT_TRUE(parse_json(nested(64)).value.has_value());
    EXPECT_FALSE(parse_json(nested(65)).value.has_value());
    // Deep enough to endanger the stack of a parser that recursed before checking its limit.
    auto huge = parse_json(nested(100000));
    EXPECT_FALSE(huge.value.has_value());
    EXPECT_FALSE(huge.error.empty());
}

TEST(Json, MalformedTextAndBadUtf8AreRefusedWithoutThrowing) {
    using namespace std::string_literals;
    // A NUL is no end of the text: what follows it is read too, and a raw NUL is malformed anywhere.
    for (const std::string& text : {""s, "{"s, "{\"a\":}"s, "[1,]"s, "nul"s, "\"\xC3\""s, "{\"a\":1} x"s, "123\0"s,
                                    "{\"a\":1}\0garbage"s, "{\"a\":1}\0"s, "\0{\"a\":1}"s, "[1,\0 2]"s,
                                    "{\"a\":\"x\0y\"}"s}) {
        auto r = parse_json(text);
        EXPECT_FALSE(r.value.has_value()) << text;
        EXPECT_FALSE(r.error.empty()) << text;
    }
    // An escaped NUL is an ordinary character of a string.
    auto escaped = parse_json(R"({"a":"x\u0000y"})");
    ASSERT_TRUE(escaped.value);
    // The length 3 is needed; without it the expected string would end at the NUL.
    EXPECT_EQ(member(*escaped.value, "a").get<std::string>(), std::string("x\0y", 3));
}

TEST(Json, RoundTripIsStable) {
    const char* text = R"({"values": {"b": [1, 2.5, "x"], "a": {"k": null, "t": true}}, "schema_version": 1})";
    auto first = parse_json(text);
    ASSERT_TRUE(first.value);
    // Dumps are compared with each other, not with the source text, so spacing and key order may
    // change once.
    std::string d1 = dump_json(*first.value);
    auto second = parse_json(d1);
    ASSERT_TRUE(second.value);
    EXPECT_EQ(dump_json(*second.value), d1);
}

TEST(Json, DumpReplacesInvalidUtf8) {
    // The byte 0xFF never occurs in UTF-8. The dump must replace it and keep the rest rather than
    // give up with "null".
    Value v = std::string("ok\xFF");
    std::string out = dump_json(v);
    EXPECT_NE(out, "null");
    EXPECT_TRUE(parse_json(out).value.has_value());
}

}  // namespace
