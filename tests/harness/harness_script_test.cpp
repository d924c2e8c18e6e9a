/*
 * Checks the parser that turns a harness script, one command per line with its frame number first,
 * into commands sorted by frame, and the errors it collects on the way. Parsing goes on past a bad
 * line, so commands and errors can both be filled.
 */
#include <gtest/gtest.h>

#include "platform/harness/harness_script.h"

namespace {
using Type = ScriptCommand::Type;

TEST(HarnessScript, ReadsEveryCommandInFrameOrder) {
    auto s = HarnessScript::parse(
        "# a comment\n"
        "\n"
        "20 tap UI/TitleOverlay/PlayButton\n"
        "12 press 540 960\n"
        "14 move 600.5 960   # trailing comment\n"
        "15 release 600 960\n"
        "30 key Escape\n"
        "31 text hej på dig # not a comment\n"
        "32 wheel -2 540 900\n"
        "33 wheel 1\n"
        "40 back\n"
        "41 background\n"
        "42 foreground\n"
        "43 focus_lost\n"
        "44 focus_gained\n"
        "50 quit\n");
    ASSERT_TRUE(s.ok()) << s.errors()[0].message;
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 14u);
    // The press was written after the tap but has the lower frame, 12 against 20.
    EXPECT_EQ(c[0].frame, 12);
    EXPECT_EQ(c[0].type, Type::Press);
    EXPECT_EQ(*c[0].point, Vec2(540, 960));
    EXPECT_EQ(c[1].type, Type::Move);
    EXPECT_EQ(*c[1].point, Vec2(600.5, 960));
    EXPECT_EQ(c[3].type, Type::Tap);
    EXPECT_FALSE(c[3].point);
    EXPECT_EQ(c[3].path, "UI/TitleOverlay/PlayButton");
    EXPECT_EQ(c[4].key, Key::Escape);
    // Text runs to the end of its line, so here # is a character and starts no comment.
    EXPECT_EQ(c[5].text, "hej på dig # not a comment");
    EXPECT_EQ(c[6].wheel, Vec2(0, -2));
    EXPECT_EQ(*c[6].point, Vec2(540, 900));
    EXPECT_FALSE(c[7].point);
    EXPECT_EQ(c[8].type, Type::Back);
    EXPECT_EQ(c[9].type, Type::Background);
    EXPECT_EQ(c[10].type, Type::Foreground);
    EXPECT_EQ(c[11].type, Type::FocusLost);
    EXPECT_EQ(c[12].type, Type::FocusGained);
    EXPECT_EQ(c[13].type, Type::Quit);
    EXPECT_EQ(s.at_frame(14).size(), 1u);
    EXPECT_TRUE(s.at_frame(13).empty());
}

TEST(HarnessScript, ADragIsAPressMovesAndARelease) {
    auto s = HarnessScript::parse("10 drag 100 900 700 900 3\n");
    ASSERT_TRUE(s.ok());
    const auto& c = s.commands();
    ASSERT_EQ(c.size(), 5u);
    EXPECT_EQ(c[0].type, Type::Press);
    EXPECT_EQ(c[0].frame, 10);
    EXPECT_EQ(c[1].frame, 11);
    // Three moves cover the 600 from x 100 to 700 in steps of 200, one per frame from 11 to 13;
    // the release shares the last move's frame.
    EXPECT_EQ(*c[1].point, Vec2(300, 900));
    EXPECT_EQ(c[3].frame, 13);
    EXPECT_EQ(*c[3].point, Vec2(700, 900));
    EXPECT_EQ(c[4].type, Type::Release);
    EXPECT_EQ(c[4].frame, 13);
}

TEST(HarnessScript, EveryBadLineIsReportedWithItsNumber) {
    auto s = HarnessScript::parse(
        "x press 1 2\n"
        "5\n"
        "5 press 1\n"
        "5 press 1 2 3\n"
        "5 key NoSuchKey\n"
        "5 text\n"
        "5 wheel\n"
        "5 drag 1 2 3\n"
        "5 fly 1 2\n"
        "5 back now\n"
        "-1 tap 1 2\n"
        "6 tap 1 2\n");
    ASSERT_EQ(s.errors().size(), 11u);
    // The bad lines are the first eleven, so error i belongs to line i + 1; lines count from 1.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(s.errors()[static_cast<size_t>(i)].line, i + 1);
    EXPECT_EQ(s.commands().size(), 1u) << "good lines still count";
}

TEST(HarnessScript, AFileThatCannotBeReadIsOneError) {
    auto s = HarnessScript::load("/nonexistent/script.txt");
    ASSERT_EQ(s.errors().size(), 1u);
    EXPECT_EQ(s.errors()[0].line, 0);
}
}  // namespace
