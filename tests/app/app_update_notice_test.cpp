// The update notice of the running app, with its release channel replaced by one served from a
// test HTTPS server: one request per start, a newer release on the title, nothing for the player
// on anything else, and no request at all with the check switched off.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "addons/keelwork/services/kw_platform_bridge.h"
#include "app/scripts/services/app_version_check.h"
#include "platform/device/device.h"
#include "platform/scene/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/ui_root.h"
#include "tests/app/shell_fixture.h"
#include "tests/app/update_server.h"

namespace {

using Clock = std::chrono::steady_clock;

class UpdateNotice : public ShellFixture {
public:
    void SetUp() override { ASSERT_TRUE(updates.started()); }
    void boot_with(ScriptedReply reply, const Value& settings = Value::parse(R"({"locale": "en"})")) {
        updates.server().script(UpdateServer::METADATA_PATH, std::move(reply));
        boot(probe_config(), settings, {"--release-channel", updates.write_channel_record(dir.path()).string()});
    }
    // Frames until the one check has its answer (HTTPS answers arrive on the frame loop).
    void settle() {
        auto* check = app->node_as<AppVersionCheck>("VersionCheck");
        auto end = Clock::now() + std::chrono::seconds(5);
        while (check->is_checking() && Clock::now() < end) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_FALSE(check->is_checking());
        step(2);
    }
    int hits() { return updates.server().hits(UpdateServer::METADATA_PATH); }

    UpdateServer updates;
};

TEST_F(UpdateNotice, ANewerReleaseIsOfferedOnTheTitle) {
    boot_with({200, updates.document("1.1.0", "Notes nobody shows.")});
    EXPECT_FALSE(shows("UI/TitleOverlay/UpdateCard")) << "never before the answer";
    settle();
    EXPECT_EQ(hits(), 1);
    ASSERT_TRUE(shows("UI/TitleOverlay/UpdateCard"));
    EXPECT_TRUE(shows("UI/TitleOverlay/UpdateDim"));
    EXPECT_EQ(app->node_as<Label>("UI/TitleOverlay/UpdateCard/Column/UpdateLabel")->shown_text(), "Version 1.1.0 is out!");
    EXPECT_EQ(shell()->update_destination(), updates.apk_url("1.1.0"));
    // Download hands the validated address to the system; the app itself fetches nothing.
    Device::instance().set_url_opener([](const std::string&) { return true; });
    tap("UI/TitleOverlay/UpdateCard/Column/DownloadButton");
    EXPECT_EQ(Device::instance().opened_urls(), std::vector<std::string>{updates.apk_url("1.1.0")});
    EXPECT_TRUE(shows("UI/TitleOverlay/UpdateCard"));
    EXPECT_EQ(hits(), 1) << "one request per start";

    // Back answers the notice first, and only a further back asks to leave.
    auto* bridge = app->node_as<KWPlatformBridge>("PlatformBridge");
    bridge->set_quit_enabled(false);
    int exits = 0;
    bridge->exit_requested.connect(sigc::track_object([&exits] { ++exits; }, *this));
    app->back();
    step();
    EXPECT_FALSE(shows("UI/TitleOverlay/UpdateCard"));
    EXPECT_FALSE(shows("UI/TitleOverlay/UpdateDim"));
    EXPECT_EQ(exits, 0);
    app->back();
    step();
    EXPECT_EQ(exits, 1);
    // Put away, it comes back with the next title.
    shell()->show_title();
    EXPECT_TRUE(shows("UI/TitleOverlay/UpdateCard"));
}

TEST_F(UpdateNotice, NothingReachesThePlayerOtherwise) {
    std::string wrong_host = updates.document("1.1.0");
    const std::string own = updates.apk_url("1.1.0");
    wrong_host.replace(wrong_host.find(own), own.size(), "https://elsewhere.example/Wendmoor-v1.1.0.apk");
    struct Case {
        const char* what;
        ScriptedReply reply;
        const char* logged;  // the warning, or null for none
    };
    const Case cases[] = {
        {"the same version", {200, updates.document("1.0.0")}, nullptr},
        {"an older version", {200, updates.document("0.9.9")}, nullptr},
        {"not published", {404, ""}, "Version check: No release published on this channel yet"},
        {"a server fault", {500, ""}, "Version check: The version metadata answered with HTTP 500."},
        {"a redirect", {301, "", -1, true, "https://elsewhere.example/v.json"},
         "Version check: The version metadata could not be reached"},
        {"a damaged document", {200, "{\"version\": 1"}, "Version check: Version metadata is not valid JSON."},
        {"another host", {200, wrong_host}, "Version check: APK URL is not the exact allowlisted download"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = hits();
        boot_with(c.reply);
        settle();
        EXPECT_EQ(hits(), before + 1);
        EXPECT_FALSE(shows("UI/TitleOverlay/UpdateCard"));
        EXPECT_FALSE(shows("UI/TitleOverlay/UpdateDim"));
        EXPECT_EQ(shell()->update_destination(), "");
        if (c.logged) EXPECT_TRUE(app->log().contains(c.logged)) << c.logged;
        else EXPECT_FALSE(app->log().contains("Version check:"));
        app.reset();
    }
}

TEST_F(UpdateNotice, FoundDuringPlayItWaitsForTheTitle) {
    updates.server().script(UpdateServer::METADATA_PATH,
                            ScriptedReply{.body = updates.document("2.0.0"), .chunk_bytes = 16, .chunk_delay_ms = 40});
    boot(probe_config(), Value::parse(R"({"locale": "en", "has_played": true})"),
         {"--release-channel", updates.write_channel_record(dir.path()).string()});
    tap("UI/TitleOverlay/PlayButton");
    settle();
    EXPECT_FALSE(shows("UI/TitleOverlay/UpdateCard"));
    shell()->return_to_title();
    step();
    EXPECT_TRUE(shows("UI/TitleOverlay/UpdateCard"));
}

TEST_F(UpdateNotice, SwitchedOffTheShellStaysOffline) {
    updates.server().script(UpdateServer::METADATA_PATH, {200, updates.document("1.1.0")});
    const auto channel = updates.write_channel_record(dir.path());
    std::filesystem::create_directories(home());
    app = std::make_unique<AppHarness>(
        std::vector<std::string>{"--data-dir", home().string(), "--release-channel", channel.string(), "--skip-opening"},
        [](AppSession&) {
            AppBoot::load_app_resources();
            auto shell = SceneRegistry::instance().instantiate(AppShell::SCENE_PATH);
            shell->get_node_as<AppVersionCheck>("VersionCheck")->set_enabled(false);
            return shell;
        });
    ASSERT_TRUE(app->booted());
    step(30);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    step(3);
    EXPECT_EQ(hits(), 0);
    EXPECT_FALSE(shows("UI/TitleOverlay/UpdateCard"));
    EXPECT_FALSE(app->log().contains("Version check:"));
}

// The button's text and where it leads follow one rule: a listing id of the listing form sends the
// player to the store; any other id is no listing, said once in the log, and the package is
// offered as a download.
TEST_F(UpdateNotice, AStoreListingIsHandedOutOnlyInItsOwnForm) {
    struct Case {
        const char* id;
        bool listing;
    };
    const Case cases[] = {
        {" com.pellwick.wendmoor ", true},
        {"com.pellwick-wendmoor", false},
        {" com.pellwick.wendmoor&referrer=x ", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Value config = probe_config();
        config["play_package_id"] = c.id;
        boot(config, Value::parse(R"({"locale": "en"})"));
        auto* check = app->node_as<AppVersionCheck>("VersionCheck");
        check->update_available.emit("2.0.0", "", updates.apk_url("2.0.0"));
        check->update_available.emit("2.0.1", "", updates.apk_url("2.0.1"));
        step();
        const std::string expected = c.listing ? "market://details?id=com.pellwick.wendmoor" : updates.apk_url("2.0.1");
        EXPECT_EQ(shell()->update_destination(), expected);
        EXPECT_EQ(app->node_as<Button>("UI/TitleOverlay/UpdateCard/Column/DownloadButton")->shown_text(),
                  c.listing ? "GET IT ON GOOGLE PLAY" : "DOWNLOAD");
        Device::instance().set_url_opener([](const std::string&) { return true; });
        tap("UI/TitleOverlay/UpdateCard/Column/DownloadButton");
        tap("UI/TitleOverlay/UpdateCard/Column/DownloadButton");
        EXPECT_EQ(Device::instance().opened_urls(), (std::vector<std::string>{expected, expected}));
        EXPECT_EQ(app->log().count(LogLevel::Warning, "is not a store listing id"), c.listing ? 0 : 1);
        app.reset();
        Device::instance().reset();
    }
}

// A pause raised on the title while the notice shows: the pause card lies over the notice, which
// waits beneath it and is there again once the pause ends. Without a notice the title's buttons
// stay usable over a pause.
TEST_F(UpdateNotice, APauseCardStaysOverTheNoticeWhichWaitsBeneathIt) {
    boot(probe_config(), Value::parse(R"({"locale": "en"})"));
    auto* check = app->node_as<AppVersionCheck>("VersionCheck");
    check->update_available.emit("2.0.0", "", updates.apk_url("2.0.0"));
    step();
    ASSERT_TRUE(shows("UI/TitleOverlay/UpdateCard"));
    UiRoot* ui = UiRoot::of(&app->tree());
    ASSERT_NE(ui, nullptr);
    auto on_top = [&](const char* path) {
        const Vec2 at = control(path)->global_rect().center();
        return ui->control_at(at) == control(path);
    };
    app->background();
    step();
    ASSERT_TRUE(shell()->is_interrupted());
    ASSERT_TRUE(shows("UI/PauseOverlay"));
    for (const char* b : {"UI/PauseOverlay/ResumeButton", "UI/PauseOverlay/SettingsButton", "UI/PauseOverlay/QuitButton"})
        EXPECT_TRUE(on_top(b)) << b;
    EXPECT_TRUE(shows("UI/TitleOverlay/UpdateCard")) << "it waits beneath";
    app->foreground();
    step();
    tap("UI/PauseOverlay/ResumeButton");
    step();
    EXPECT_FALSE(shell()->is_interrupted());
    EXPECT_TRUE(shows("UI/TitleOverlay/UpdateCard"));
    EXPECT_TRUE(on_top("UI/TitleOverlay/UpdateCard/Column/LaterButton"));

    // Put away, a pause lies under the title again and Play still answers.
    tap("UI/TitleOverlay/UpdateCard/Column/LaterButton");
    step();
    app->background();
    step();
    ASSERT_TRUE(shows("UI/PauseOverlay"));
    EXPECT_TRUE(on_top("UI/TitleOverlay/PlayButton"));
    EXPECT_TRUE(on_top("UI/TitleOverlay/SettingsButton"));
}

}  // namespace
