/*
 * Checks the process-wide Device and the services built around it: command-line flags go through
 * the parser, are applied to the singleton, and are read back as a data folder, safe margins and
 * signal notices. One test hands URLs to a callback and reads back recorded vibrations. The last
 * one starts the platform services, attaches them to a scene tree and measures how much audio the
 * tree's frames produce. Since these objects are singletons, the fixture resets Device around each
 * test, and settings held elsewhere have to be put back by the test that changed them.
 */
#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/device/device_flags.h"
#include "platform/device/platform_services.h"
#include "platform/input/app_runner.h"
#include "platform/audio/audio_server.h"
#include "platform/res/resource_loader.h"
#include "platform/scene/scene_tree.h"

namespace {

// The Trackable base lets a slot be tied to the fixture with sigc::track_object, so a connection
// on the long-lived singleton's signal ends when the fixture is destroyed.
class DeviceTest : public ::testing::Test, public Trackable {
protected:
    void SetUp() override { Device::instance().reset(); }
    void TearDown() override { Device::instance().reset(); }
};

TEST_F(DeviceTest, FlagsAreReadAndBadOnesNamed) {
    struct Case {
        std::vector<std::string> args;
        bool has_dir;
        std::optional<std::array<double, 4>> insets;
        size_t errors;
    };
    // A rejected value leaves its optional empty and adds one error, while flags that belong to
    // others, such as --frames 3, pass without one. Insets need exactly four finite, non-negative
    // numbers: "0,88,0" has three and is refused.
    const Case cases[] = {
        {{"--headless", "--data-dir", "/tmp/wm-data", "--frames", "3"}, true, {}, 0},
        {{"--safe-area", "0,88,0,34"}, false, std::array<double, 4>{0, 88, 0, 34}, 0},
        {{"--safe-area", "1.5,2,3,4", "--data-dir", "rel/dir"}, true, std::array<double, 4>{1.5, 2, 3, 4}, 0},
        {{"--safe-area", "0,88,0"}, false, {}, 1},
        {{"--safe-area", "0,-1,0,0"}, false, {}, 1},
        {{"--safe-area", "0,nan,0,0"}, false, {}, 1},
        {{"--safe-area", "0,1,2,3,4"}, false, {}, 1},
        {{"--safe-area", "a,b,c,d"}, false, {}, 1},
        {{"--data-dir", ""}, false, {}, 1},
        {{"--data-dir"}, false, {}, 1},
    };
    for (const Case& c : cases) {
        DeviceFlags f = parse_device_flags(c.args);
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        EXPECT_EQ(f.data_dir.has_value(), c.has_dir) << line;
        EXPECT_EQ(f.safe_area, c.insets) << line;
        EXPECT_EQ(f.errors.size(), c.errors) << line;
        // Only a relative input such as "rel/dir" really tests this: the parser must have turned
        // it into an absolute path.
        if (f.data_dir) {
            EXPECT_TRUE(f.data_dir->is_absolute()) << line;
        }
    }
}

TEST_F(DeviceTest, TheRunnersParserKnowsTheFlagsAndNamesABadValueOnce) {
    register_device_flags();
    register_device_flags();  // a second registration changes nothing
    RunOptions ok = parse_run_options({"--data-dir", "/tmp/wm-data", "--safe-area", "0,88,0,34", "--frames", "2"});
    EXPECT_TRUE(ok.errors.empty());
    EXPECT_EQ(ok.frames, 2) << "a flag's value is not read as a flag";
    RunOptions bad = parse_run_options({"--safe-area", "0,88", "--data-dir", ""});
    // The first expected message is taken from the device parser itself, so its wording is not
    // repeated here. Comparing whole vectors also pins the order and rules out a second message
    // for the same value.
    EXPECT_EQ(bad.errors, (std::vector<std::string>{parse_device_flags({"--safe-area", "0,88"}).errors.at(0),
                                                     "--data-dir needs a folder."}));
    const std::string help = run_options_help();
    EXPECT_NE(help.find("--data-dir VALUE  DIR"), std::string::npos) << help;
    EXPECT_NE(help.find("--safe-area VALUE  L,T,R,B"), std::string::npos) << help;
}

TEST_F(DeviceTest, AppliedFlagsSetTheDataFolderAndAnnounceTheSafeArea) {
    int changes = 0;
    Device::instance().safe_area_changed.connect(sigc::track_object([&changes] { ++changes; }, *this));
    apply_device_flags(parse_device_flags({"--data-dir", "/tmp/wm-user", "--safe-area", "10,88,20,34"}));
    EXPECT_EQ(Device::instance().user_data_dir(), "/tmp/wm-user");
    EXPECT_EQ(Device::instance().safe_margins(), (std::array<double, 4>{10, 88, 20, 34}));
    EXPECT_EQ(changes, 1);
    Rect2 area = Device::instance().safe_area({1080, 1920});
    EXPECT_EQ(area.position.x, 10);
    EXPECT_EQ(area.position.y, 88);
    // The insets run left, top, right, bottom: 1080 - 10 - 20 = 1050 wide and 1920 - 88 - 34 =
    // 1798 high.
    EXPECT_EQ(area.size.x, 1050);
    EXPECT_EQ(area.size.y, 1798);

    // A test moves the insets at run time: one notice per real change, never negative.
    Device::instance().set_safe_margins({10, 88, 20, 34});
    EXPECT_EQ(changes, 1);
    // Negative and NaN insets both become 0. That differs from the margins before, so it counts as
    // the second change.
    Device::instance().set_safe_margins({-5, 0, 0, std::nan("")});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Device::instance().safe_margins(), (std::array<double, 4>{0, 0, 0, 0}));
    // Left and right together take 4000 of a 1080 wide screen, so a plain subtraction would give a
    // negative width.
    Device::instance().set_safe_margins({2000, 0, 2000, 0});
    area = Device::instance().safe_area({1080, 1920});
    EXPECT_GE(area.size.x, 0);
}

TEST_F(DeviceTest, UrlsGoToTheOpenerAndVibrationsAreRecorded) {
    std::vector<std::string> handed;
    Device::instance().set_url_opener([&](const std::string& url) {
        handed.push_back(url);
        return true;
    });
    EXPECT_TRUE(Device::instance().open_url("market://details?id=com.example.wendmoor"));
    // An empty address is refused before it reaches the opener, which is why the list below holds
    // a single entry.
    EXPECT_FALSE(Device::instance().open_url(""));
    EXPECT_EQ(handed, (std::vector<std::string>{"market://details?id=com.example.wendmoor"}));
    EXPECT_EQ(Device::instance().opened_urls(), handed);

    Device::instance().vibrate(12, 0.4);
    // An amplitude of -1 is recorded as given, not clamped to 0.
    Device::instance().vibrate(20, -1);
    ASSERT_EQ(Device::instance().vibrations().size(), 2u);
    EXPECT_EQ(Device::instance().vibrations()[0].duration_ms, 12);
    EXPECT_EQ(Device::instance().vibrations()[1].amplitude, -1);
}

TEST_F(DeviceTest, ServicesRunWithTheTreesFrames) {
    SceneTree tree;
    auto& services = PlatformServices::instance();
    services.start(PlatformServices::parse_options({"--headless", "--safe-area", "0,40,0,20"}, true));
    services.attach(tree);
    EXPECT_EQ(AudioServer::instance().output(), AudioServer::Output::Loopback);
    EXPECT_TRUE(ResourceLoader::instance().finish_before_next_frame());
    EXPECT_TRUE(Device::instance().has_argument("--headless"));
    EXPECT_EQ(Device::instance().safe_margins()[1], 40);
    // The count is compared with a starting value, so frames rendered earlier do not matter. The
    // match is exact, so rounding in single steps must not add up to a lost or extra frame.
    const int64_t before = AudioServer::instance().rendered_frames();
    for (int i = 0; i < 60; ++i) tree.frame(1.0 / 60);
    // A second of frame steps renders a second of audio.
    EXPECT_EQ(AudioServer::instance().rendered_frames() - before, AudioServer::instance().get_mix_rate());
    services.stop();
    // The tree outlives the services' run, so a frame after stop() must neither fail nor start the
    // audio again.
    tree.frame(1.0 / 60);
    EXPECT_FALSE(AudioServer::instance().is_started());
    // The fixture resets Device alone, so this loader setting is put back by hand for the tests
    // that follow.
    ResourceLoader::instance().set_finish_before_next_frame(false);
}

}  // namespace
