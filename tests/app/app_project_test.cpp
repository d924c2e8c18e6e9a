// The project and package records and the rules the boot splash and the Android package keep:
// the opening is the main screen, the icons they name exist, the boot splash meets the splash
// handoff without a join, and the package asks for the network and vibration only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "addons/keelwork/opening/kw_producer_logo.h"
#include "addons/keelwork/opening/kw_splash_handoff.h"
#include "app/scripts/app_config.h"
#include "app/scripts/app_project.h"
#include "app/scripts/producer_logo_screen.h"
#include "platform/core/files.h"
#include "platform/core/json.h"
#include "platform/core/records.h"
#include "platform/render/image.h"
#include "tests/support/test_paths.h"

namespace {

// The picture's opaque width share, measured on every fourth row from the first: the span from
// the leftmost to the rightmost pixel above alpha 0.02, over the width (0 for no span).
double opaque_width_share(const Image& image) {
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); ++x)
            if (image.color_at(x, y).a > 0.02) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right > left ? double(right - left + 1) / image.width() : 0.0;
}

std::shared_ptr<Image> picture(const std::string& path) { return Image::load_png(source_dir() / path); }

Value record(const char* path) {
    auto text = read_file(source_dir() / path, 1 << 20);
    EXPECT_TRUE(text.ok) << path;
    auto parsed = parse_json(text.data);
    return parsed.value ? *parsed.value : Value();
}

class ProjectRules : public ::testing::Test {
protected:
    void SetUp() override { RecordLoader::instance().set_data_root(source_dir()); }
};

TEST(OpaqueWidthShare, MeasuresEveryFourthRow) {
    auto image = Image::create(100, 9);
    image->fill(Color(0, 0, 0, 0));
    auto mark = [&](int x, int y) {
        auto* row = reinterpret_cast<uint32_t*>(image->data() + y * image->stride());
        row[x] = 0xFFFFFFFFu;
        image->mark_dirty();
    };
    EXPECT_EQ(opaque_width_share(*image), 0.0);
    mark(10, 4);
    EXPECT_EQ(opaque_width_share(*image), 0.0) << "one pixel spans nothing";
    mark(59, 8);
    mark(90, 3);  // rows 1 to 3 are not read
    EXPECT_DOUBLE_EQ(opaque_width_share(*image), 0.5);
}

TEST_F(ProjectRules, TheProjectOpensOnTheOpeningWithItsWindowIcon) {
    auto project = load_app_project(APP_PROJECT_RECORD);
    ASSERT_TRUE(project);
    EXPECT_EQ(project->main_scene, ProducerLogoScreen::SCENE_PATH);
    EXPECT_EQ(project->window_icon, "assets/branding/app_icon_window.png");
    EXPECT_TRUE(picture(project->window_icon));
}

TEST_F(ProjectRules, TheBootSplashMeetsTheSplashHandoff) {
    auto project = load_app_project(APP_PROJECT_RECORD);
    auto config = load_app_config(APP_CONFIG_RECORD);
    ASSERT_TRUE(project && config);
    // A picture is named exactly when it is shown.
    EXPECT_EQ(project->boot_splash_show_image, !project->boot_splash_image.empty());
    ASSERT_FALSE(config->launch_icon.is_null()) << "the shipped app opens with the splash handoff";
    EXPECT_EQ(config->launch_icon.path(), "assets/branding/app_icon_foreground.png");
    EXPECT_EQ(project->boot_splash_bg_color, config->launch_ground);
    if (project->boot_splash_show_image) {
        auto boot = picture(project->boot_splash_image);
        auto icon = picture(config->launch_icon.path());
        ASSERT_TRUE(boot && icon);
        EXPECT_EQ(boot->width(), boot->height()) << "fitted to the screen's shorter side";
        const double share = opaque_width_share(*boot);
        EXPECT_GT(share, 0.0) << "something is drawn on it";
        EXPECT_NEAR(share, KWSplashHandoff::DEFAULT_ICON_SHARE * opaque_width_share(*icon), 0.03);
    }
    // What the app shows: the picture on the launch ground, and for an app with no launch icon
    // (the shell alone) no picture, on the producer card's ground.
    const AppBootSplashLook shipped = project->boot_splash_for(config.get());
    EXPECT_EQ(shipped.image, project->boot_splash_image);
    EXPECT_EQ(shipped.ground, config->launch_ground);
    const AppBootSplashLook bare = project->boot_splash_for(load_app_config(APP_CONFIG_NO_GAME_RECORD).get());
    EXPECT_TRUE(bare.image.empty());
    EXPECT_EQ(bare.ground, KWProducerLogo::DEFAULT_BACKDROP);
    EXPECT_EQ(project->boot_splash_for(nullptr).ground, KWProducerLogo::DEFAULT_BACKDROP);
}

TEST_F(ProjectRules, EveryAndroidPackageAsksForTheNetworkAndVibrationOnly) {
    const Value presets = record("app/export_presets.json");
    EXPECT_EQ(read_string(member(presets, "type"), ""), "export_presets");
    const auto& list = read_array(member(presets, "presets"));
    ASSERT_FALSE(list.empty());
    for (const Value& preset : list) {
        SCOPED_TRACE(read_string(member(preset, "name"), "?"));
        std::vector<std::string> permissions;
        for (const Value& p : read_array(member(preset, "permissions"))) permissions.push_back(read_string(p, ""));
        std::sort(permissions.begin(), permissions.end());
        EXPECT_EQ(permissions, (std::vector<std::string>{"INTERNET", "VIBRATE"}));
        const Value& icons = member(preset, "launcher_icons");
        ASSERT_TRUE(icons.is_object());
        EXPECT_GE(icons.size(), 3u);
        for (const auto& [slot, path] : icons.items()) EXPECT_TRUE(picture(read_string(path, ""))) << slot;
        // The release tooling's files never ship.
        std::vector<std::string> excluded;
        for (const Value& p : read_array(member(preset, "exclude_filter"))) excluded.push_back(read_string(p, ""));
        for (const char* tooling : {"package.json", "package-lock.json", ".npmrc", "node_modules/*"})
            EXPECT_NE(std::find(excluded.begin(), excluded.end(), tooling), excluded.end()) << tooling;
    }
}

TEST_F(ProjectRules, ThePackedDataCarriesNoReleaseTooling) {
    const char* binary = std::getenv("WM_BINARY_DIR");
    ASSERT_TRUE(binary);
    const auto data = std::filesystem::path(binary) / "data";
    ASSERT_TRUE(std::filesystem::is_directory(data));
    for (const char* tooling : {"package.json", "package-lock.json", ".npmrc", "node_modules"})
        EXPECT_FALSE(std::filesystem::exists(data / tooling)) << tooling;
}

}  // namespace
