/*
 * Checks the readers that turn untrusted JSON values into plain numbers, text, colours and points.
 * A reader given a wrong type or an unusable value returns the caller's fallback, while the
 * clamped variants pull finite numbers into range instead. Most cases parse a short text and hand
 * the resulting value straight to a reader.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/geometry.h"
#include "platform/core/json.h"
#include "platform/core/value.h"

namespace {

Value parse(const char* text) {
    auto r = parse_json(text);
    // Malformed text gives a null value, which the tests notice as a wrong type rather than a
    // crash.
    return r.value ? *r.value : Value();
}

struct IntCase {
    const char* json;  // a one-element array, so any value can be written
    // -1 is the fallback passed to the reader, so it marks the cases that must be refused.
    int64_t expected;
};

TEST(CheckedReads, WholeNumbersTakeTheFallbackForHostileValues) {
    const IntCase cases[] = {
        {"[5]", 5},
        {"[5.0]", 5},              // an integral real is a whole number
        {"[5.5]", -1},             // a fraction is not
        {"[\"5\"]", -1},           // text is not a number
        {"[true]", -1},
        {"[null]", -1},
        {"[[]]", -1},
        {"[{}]", -1},
        {"[1e300]", -1},           // far past int64
        {"[-1e300]", -1},
        {"[18446744073709551615]", -1},  // unsigned past int64
        {"[9223372036854775807]", 9223372036854775807LL},
        {"[101]", -1},             // above max
        {"[-101]", -1},            // below min
    };
    for (const auto& c : cases) {
        Value v = parse(c.json);
        ASSERT_TRUE(v.is_array()) << c.json;
        // The limit is 100 except for the one large expected value, which would otherwise be
        // refused as out of range.
        int64_t max = c.expected > 100 ? std::numeric_limits<int64_t>::max() : 100;
        EXPECT_EQ(read_int(v[0], -1, -100, max), c.expected) << c.json;
    }
}

TEST(CheckedReads, NonFiniteRealsReadAsTheFallback) {
    Value v = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(read_real(v, 0.25), 0.25);
    // A NaN has no place in a range, so the clamped read also takes the fallback instead of a
    // bound.
    EXPECT_EQ(read_int(v, 3), 3);
    EXPECT_EQ(read_int_clamped(v, 3, 0, 10), 3);
    v = std::numeric_limits<double>::infinity();
    EXPECT_EQ(read_real(v, 0.25), 0.25);
    EXPECT_EQ(read_real_clamped(v, 0.25, 0, 1), 0.25);
}

TEST(CheckedReads, ClampedReadsClampFiniteValues) {
    // The plain read refuses 1e300; the clamped one brings it to the upper bound.
    EXPECT_EQ(read_int_clamped(parse("[1e300]")[0], 0, 0, 60), 60);
    EXPECT_EQ(read_int_clamped(parse("[-7]")[0], 0, 0, 60), 0);
    // The fraction is cut off, not rounded: 7.9 gives 7.
    EXPECT_EQ(read_int_clamped(parse("[7.9]")[0], 0, 0, 60), 7);
    EXPECT_EQ(read_real_clamped(parse("[3.5]")[0], 0, 0, 1), 1.0);
    EXPECT_EQ(read_int_clamped(parse("[\"x\"]")[0], 9, 0, 60), 9);
}

TEST(CheckedReads, StringsRefuseBadUtf8AndOverlongText) {
    Value bad = std::string("a\xC3");  // truncated sequence
    EXPECT_EQ(read_string(bad, "fb"), "fb");
    // The three bytes encode U+D800, a surrogate half, which UTF-8 does not allow.
    Value surrogate = std::string("\xED\xA0\x80");
    EXPECT_EQ(read_string(surrogate, "fb"), "fb");
    // A two-byte spelling of "/", which has to be written in one byte. Accepting it would let the
    // character slip past a comparison.
    Value overlong = std::string("\xC0\xAF");
    EXPECT_EQ(read_string(overlong, "fb"), "fb");
    Value ok = std::string("Skärgård ✓");
    EXPECT_EQ(read_string(ok, "fb"), "Skärgård ✓");
    // Text over the limit is refused as a whole, not shortened.
    EXPECT_EQ(read_string(ok, "fb", 4), "fb");
    EXPECT_EQ(read_string(Value(5), "fb"), "fb");
}

TEST(CheckedReads, MembersOfNonObjectsAreNull) {
    Value v = parse(R"({"a": {"b": 2}, "list": [1, 2]})");
    // member gives null for a missing key or a non-object, so lookups can be chained without a
    // check at each step.
    EXPECT_EQ(read_int(member(member(v, "a"), "b"), 0), 2);
    EXPECT_TRUE(member(member(v, "list"), "b").is_null());
    EXPECT_TRUE(member(Value(3), "a").is_null());
    EXPECT_EQ(read_array(member(v, "list")).size(), 2u);
    EXPECT_TRUE(read_array(member(v, "a")).empty());
    EXPECT_FALSE(read_bool(v, "missing", false));
}

TEST(CheckedReads, ColoursAndPoints) {
    // Components are clamped to 0 to 1, so 2 becomes 1 and -1 becomes 0; a missing fourth
    // component means an alpha of 1.
    EXPECT_EQ(read_color(parse("[0.5, 2, -1]")), Color(0.5, 1, 0, 1));
    EXPECT_EQ(read_color(parse("[0.1, 0.2, 0.3, 0.4]")), Color(0.1, 0.2, 0.3, 0.4));
    // One bad component discards the whole colour, not just that component.
    EXPECT_EQ(read_color(parse("[0.1, \"x\", 0.3]"), Color(1, 1, 1)), Color(1, 1, 1));
    EXPECT_EQ(read_color(parse("[0.1, 0.2]"), Color(1, 1, 1)), Color(1, 1, 1));
    EXPECT_EQ(read_vec2(parse("[3, 4]")), Vec2(3, 4));
    EXPECT_EQ(read_vec2(parse("[3, 4, 5]"), Vec2(1, 1)), Vec2(1, 1));
}

TEST(CheckedReads, DeepValuesBuiltInCodeDumpSafely) {
    Value v = Value::array();
    Value* at = &v;
    for (int i = 0; i < 200; ++i) {
        at->push_back(Value::array());
        // Moves to the new innermost array. Its parent gets no further elements, so the pointer
        // stays valid.
        at = &(*at)[0];
    }
    EXPECT_GT(value_depth(v), MAX_VALUE_DEPTH);
    // Past the depth limit the dump gives "null" instead of descending, although the value itself
    // is well formed.
    EXPECT_EQ(dump_json(v), "null");
}

}  // namespace
