/*
 * Checks how parse_run_options turns an argument list into RunOptions, gathering problems as
 * sentences in errors, and how flags added to the shared FlagRegistry join in. Handlers of such
 * flags run during the parse itself.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/input/app_runner.h"
#include "platform/input/flag_registry.h"

namespace {
TEST(RunOptions, ReadsTheHarnessFlags) {
    RunOptions o = parse_run_options({"--headless", "--frames", "30", "--step", "0.02", "--size", "1080x1920",
                                      "--screenshot", "5:/tmp/a.png", "--dump", "7:/tmp/b.json", "--seed", "42",
                                      "--clock-start", "1700000000.5", "--gallery"});
    EXPECT_TRUE(o.errors.empty());
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 30);
    EXPECT_DOUBLE_EQ(o.step, 0.02);
    EXPECT_EQ(o.window_size, (Vec2i{1080, 1920}));
    ASSERT_EQ(o.screenshots.size(), 1u);
    EXPECT_EQ(o.screenshots[0].frame, 5);
    EXPECT_EQ(o.screenshots[0].path, "/tmp/a.png");
    ASSERT_EQ(o.dumps.size(), 1u);
    EXPECT_EQ(o.dumps[0].frame, 7);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_DOUBLE_EQ(*o.clock_start, 1700000000.5);
    EXPECT_EQ(o.scene, "platform/scenes/gallery");
}

// Each inner list is a whole command line with one fault. Exactly one error is expected, so a bad
// value must not also be reported as a stray argument.
TEST(RunOptions, EachUnreadableValueIsOneSentence) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames", "-1"},       {"--frames", "ten"},      {"--step", "0"},
        {"--size", "540"},        {"--size", "9x9"},        {"--screenshot", "5"},
        {"--dump", "x:/tmp/a"},   {"--seed", "-3"},         {"--clock-start", "nan"},
        {"--data-root", "/nonexistent/folder"},              {"--script"},
    };
    for (const auto& args : bad) {
        RunOptions o = parse_run_options(args);
        EXPECT_EQ(o.errors.size(), 1u) << args[0];
    }
}

TEST(RunOptions, RegisteredFlagsAreHandedTheirValues) {
    std::string got;
    bool seen = false;
    FlagRegistry& r = FlagRegistry::instance();
    // The second argument says whether the flag takes a value. The handler answers with an error
    // sentence, or with an empty string when it accepts.
    ASSERT_TRUE(r.add("--test-value", true, [&](const std::string& v) {
        got = v;
        return v == "bad" ? std::string("--test-value refuses \"bad\".") : std::string();
    }));
    ASSERT_TRUE(r.add("--test-switch", false, [&](const std::string&) {
        seen = true;
        return std::string();
    }));
    {
        LogCapture log;
        // The refused second registration leaves the first handler in place, which is why seen
        // still turns true below.
        EXPECT_FALSE(r.add("--test-switch", false, {})) << "a name is registered once";
        EXPECT_EQ(log.count(LogLevel::Error), 1);
    }
    RunOptions o = parse_run_options({"--test-value", "abc", "--test-switch", "--frames", "3"});
    EXPECT_TRUE(o.errors.empty());
    EXPECT_EQ(got, "abc");
    EXPECT_TRUE(seen);
    EXPECT_EQ(o.frames, 3) << "a registered flag's value is not read as a flag";
    EXPECT_EQ(parse_run_options({"--test-value", "bad"}).errors.size(), 1u);
    EXPECT_NE(run_options_help().find("--test-value"), std::string::npos);
    {
        LogCapture log;
        parse_run_options({"--no-such-flag"});
        EXPECT_TRUE(log.contains("--no-such-flag"));
    }
    // The registry outlives this test while the handlers refer to its local variables got and
    // seen, so both flags have to go before the function returns.
    r.remove("--test-value");
    r.remove("--test-switch");
}
}  // namespace
