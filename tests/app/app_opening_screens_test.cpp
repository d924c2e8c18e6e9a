// The real app's opening, headless: every screen in order with its pictures kept as goldens,
// the loading screen up for its minimum time, the title at the end; --skip-opening and the
// shell alone.
#include <gtest/gtest.h>

#include "addons/keelwork/opening/kw_producer_logo.h"
#include "app/scripts/app_boot_splash.h"
#include "app/scripts/loading_screen.h"
#include "app/scripts/producer_logo_screen.h"
#include "platform/render/image.h"
#include "tests/app/shell_fixture.h"
#include "tests/support/golden.h"

namespace {

constexpr double STEP = 1.0 / 60;

class OpeningScreens : public ShellFixture {
public:
    void start(std::vector<std::string> args) {
        std::filesystem::create_directories(home());
        write_settings(Value::parse(R"({"locale": "en"})"));
        std::vector<std::string> all{"--data-dir", home().string(), "--size", "540x960"};
        all.insert(all.end(), args.begin(), args.end());
        app = std::make_unique<AppHarness>(all);
        ASSERT_TRUE(app->booted());
    }
    // What shows now: the screen's kind, and which part of the opening stands in it.
    std::string stage() const {
        Node* s = app->scene();
        if (!s) return "none";
        if (auto* opening = dynamic_cast<ProducerLogoScreen*>(s))
            return opening->get_handoff() ? "handoff" : opening->get_card() ? "producer" : "opening";
        return s->kind();
    }
    // Steps until the stage changes; the frames it lasted.
    int run_stage(const std::string& name, int limit = 900) {
        EXPECT_EQ(stage(), name);
        int n = 0;
        while (stage() == name && n < limit) {
            step();
            ++n;
        }
        return n;
    }
    void expect_golden(const std::string& name) {
        auto shot = app->screenshot();
        ASSERT_TRUE(shot);
        EXPECT_TRUE(matches_golden(*shot, "tests/app/goldens/opening_" + name + "_540x960.png")) << name;
    }
};

TEST_F(OpeningScreens, TheShippedAppOpensInOrderAndEndsOnTheTitle) {
    start({});
    EXPECT_EQ(app->session().runner().window_icon_size(), Vec2i(256, 256));
    ASSERT_EQ(stage(), "AppBootSplash");
    step();
    // One frame, and the picture taken after it is that frame although the screen has changed.
    expect_golden("boot_splash");
    EXPECT_EQ(stage(), "handoff");
    step(40);
    expect_golden("handoff");
    run_stage("handoff");
    step(100);
    expect_golden("producer");
    run_stage("producer");
    ASSERT_EQ(stage(), "LoadingScreen");
    step(60);
    expect_golden("loading");
    const int loading_frames = 60 + run_stage("LoadingScreen");
    const double up = loading_frames * STEP;
    EXPECT_GE(up, LoadingScreen::DEFAULT_MINIMUM_DISPLAY_TIME + LoadingScreen::DEFAULT_FADE_TIME);
    EXPECT_LT(up, LoadingScreen::DEFAULT_MINIMUM_DISPLAY_TIME + LoadingScreen::DEFAULT_FADE_TIME + 0.1);
    EXPECT_EQ(stage(), "AppShell");
    step();
    EXPECT_TRUE(shows("UI/TitleOverlay/PlayButton"));
    EXPECT_FALSE(app->log().contains("Could not"));
}

TEST_F(OpeningScreens, TheShellAloneOpensWithoutASplashPicture) {
    start({"--app-config", (source_dir() / "app/app_config_no_game.json").string()});
    auto* splash = dynamic_cast<AppBootSplash*>(app->scene());
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->get_node("Picture"), nullptr);
    EXPECT_EQ(splash->look().ground, KWProducerLogo::DEFAULT_BACKDROP);
    EXPECT_EQ(run_stage("AppBootSplash"), 1);
    run_stage("producer");  // no launch icon: no handoff
    run_stage("LoadingScreen");
    EXPECT_EQ(stage(), "AppShell");
    step();
    EXPECT_EQ(app->node("GameHost")->child_count(), 0);
}

TEST_F(OpeningScreens, SkipOpeningStartsOnTheTitle) {
    start({"--skip-opening"});
    EXPECT_EQ(stage(), "AppShell");
    step();
    EXPECT_TRUE(shows("UI/TitleOverlay/PlayButton"));
}

}  // namespace
