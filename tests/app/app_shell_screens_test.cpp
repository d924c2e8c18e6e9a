// The shell's screens as a player sees them, rendered headless: the title, the pause card, a
// pause raised on the title, the update notice and a pause over it on a phone's insets, at the
// reference size and at the desktop window's.
#include <gtest/gtest.h>

#include "app/scripts/services/app_version_check.h"
#include "platform/render/image.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/golden.h"

namespace {

// Boots the app headless with its shipped configuration, brings it into one state and compares a
// screenshot with a stored golden image. Each test runs once per window size, and the size goes
// both into the --size argument and into the golden's file name. A test boots first, since the
// harness that the other helpers use is created there, then steps frames so the screen can settle,
// checks that the wanted cards are up, and ends in expect_screen.
class ShellScreens : public ShellFixture, public ::testing::WithParamInterface<const char*> {
public:
    // The shipped configuration, the app's own boot.
    void boot_shipped(const Value& settings, std::vector<std::string> args = {}) {
        std::filesystem::create_directories(home());
        if (!settings.is_null()) write_settings(settings);
        std::vector<std::string> all{"--data-dir", home().string(), "--size", GetParam(), "--skip-opening"};
        all.insert(all.end(), args.begin(), args.end());
        app = std::make_unique<AppHarness>(all);
        ASSERT_TRUE(app->booted());
    }
    void expect_screen(const std::string& name) {
        // Two more frames let the last tap or signal reach the picture before it is taken. At
        // 540x960 the name "title" reads tests/app/goldens/title_540x960.png.
        step(2);
        auto shot = app->screenshot();
        ASSERT_TRUE(shot);
        EXPECT_TRUE(matches_golden(*shot, "tests/app/goldens/" + name + "_" + GetParam() + ".png"));
    }
};

TEST_P(ShellScreens, Title) {
    boot_shipped(Value::parse(R"({"locale": "en"})"));
    step(30);
    expect_screen("title");
}

TEST_P(ShellScreens, PauseCard) {
    // With has_played stored, Play opens no help card, so Back raises the pause card.
    boot_shipped(Value::parse(R"({"locale": "en", "has_played": true})"));
    step(5);
    tap("UI/TitleOverlay/PlayButton");
    app->back();
    step(5);
    ASSERT_TRUE(shows("UI/PauseOverlay"));
    expect_screen("pause");
}

TEST_P(ShellScreens, TitleUnderAPause) {
    boot_shipped(Value::parse(R"({"locale": "en"})"));
    step(5);
    // Going to the background raises the pause; coming back does not lift it, so both overlays are
    // in the picture.
    app->background();
    step();
    app->foreground();
    step(5);
    ASSERT_TRUE(shows("UI/PauseOverlay"));
    ASSERT_TRUE(shows("UI/TitleOverlay"));
    expect_screen("title_paused");
}

// Turns "540x960" into "540_960" for the test's name. The parameter must hold an 'x', as the
// result of find is used as an index unchecked.
std::string size_name(const ::testing::TestParamInfo<const char*>& p) {
    std::string s = p.param;
    s[s.find('x')] = '_';
    return s;
}

TEST_P(ShellScreens, UpdateNoticeOnTheTitle) {
    boot_shipped(Value::parse(R"({"locale": "sv"})"));
    step(5);
    // Emitting the signal by hand shows the notice without a version check having to find one.
    app->node_as<AppVersionCheck>("VersionCheck")->update_available.emit("1.1.0", "", "https://example.org/a.apk");
    ASSERT_TRUE(shows("UI/TitleOverlay/UpdateCard"));
    expect_screen("update_sv");
}

TEST_P(ShellScreens, APauseOverTheUpdateNoticeOnAPhonesInsets) {
    boot_shipped(Value::parse(R"({"locale": "en"})"), {"--safe-area", "0,96,0,120"});
    step(5);
    app->node_as<AppVersionCheck>("VersionCheck")->update_available.emit("1.1.0", "", "https://example.org/a.apk");
    app->background();
    step();
    app->foreground();
    step(5);
    ASSERT_TRUE(shows("UI/PauseOverlay"));
    ASSERT_TRUE(shows("UI/TitleOverlay/UpdateCard"));
    expect_screen("pause_over_update_inset");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ShellScreens, ::testing::Values("1080x1920", "540x960"), size_name);

}  // namespace
