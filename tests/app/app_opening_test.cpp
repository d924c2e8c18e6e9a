// The opening and loading screens on a bare scene tree, with a stand-in shell screen registered
// at the shell's path: what the opening builds and when it hands over, the background load the
// two screens share through the preloader, and the loading screen's timing and fallbacks.
#include <gtest/gtest.h>

#include <fstream>

#include "addons/keelwork/opening/kw_producer_logo.h"
#include "addons/keelwork/opening/kw_splash_handoff.h"
#include "app/scripts/app_config.h"
#include "app/scripts/app_scene_preloader.h"
#include "app/scripts/loading_screen.h"
#include "app/scripts/producer_logo_screen.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/records.h"
#include "platform/device/device.h"
#include "platform/res/resource_loader.h"
#include "platform/scene/scene_registry.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/ui_root.h"
#include "tests/support/test_paths.h"

namespace {

// Frame counts below turn into seconds through this: 60 frames are one second.
constexpr double STEP = 1.0 / 60;
const char* const SHELL = ProducerLogoScreen::SHELL_SCENE_PATH;

class Opening : public ::testing::Test {
protected:
    void SetUp() override {
        RecordLoader::instance().set_data_root(source_dir());
        ResourceLoader::install_picture_loader();
        ResourceLoader::instance().set_finish_before_next_frame(true);
        Device::instance().set_user_data_dir(home.path());
        ProducerLogoScreen::register_scene();
        LoadingScreen::register_scene();
        register_shell();
    }
    // The screen goes first, while the loader and registry it uses are still set up. The shell's
    // factory must be unregistered because it captures this fixture, which is about to be
    // destroyed while the registry lives on.
    void TearDown() override {
        tree.set_current_scene(nullptr);
        ResourceLoader::instance().reset();
        SceneRegistry::instance().unregister_scene(SHELL);
        Device::instance().reset();
    }
    // The shell's path builds a plain node here; `fails` makes the next builds come to nothing.
    void register_shell() {
        SceneRegistry::instance().register_scene(SHELL, [this]() -> std::unique_ptr<Node> {
            // The count goes up before the failure check, so a build that returns null is counted
            // as well.
            ++shells_built;
            if (shell_fails > 0) {
                --shell_fails;
                return nullptr;
            }
            return std::make_unique<Node>("StandInShell");
        });
    }
    std::shared_ptr<AppConfig> config() const {
        auto c = std::make_shared<AppConfig>();
        c->save_path = "user://app_settings.json";
        return c;
    }
    // Call this before mounting the screen that should see the values. They are pasted in as raw
    // JSON, and the temporary stream closes at the end of the statement, so the file is complete
    // when the function returns.
    void store(const char* values) {
        std::ofstream(home.path() / "app_settings.json")
            << R"({"schema_version": 1, "values": )" << values << "}";
    }
    // Frames as the app runs them: finished loads first, then the tree.
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ResourceLoader::instance().poll();
            tree.frame(STEP);
        }
    }
    template <class T>
    T* mount(std::unique_ptr<T> screen) {
        // The pointer is taken before ownership moves to the tree. It is good only until the tree
        // lets that scene go, by a hand-over or another mount.
        T* raw = screen.get();
        tree.set_current_scene(std::move(screen));
        return raw;
    }
    std::string current() const { return tree.current_scene() ? tree.current_scene()->name() : "(none)"; }

    TempDir home;
    SceneTree tree;
    // It is built from the tree and so must be declared after it; members are destroyed in
    // reverse, which takes this one down first.
    UiRoot ui{tree};
    int shells_built = 0;
    int shell_fails = 0;
};

TEST_F(Opening, WithoutTheProducerCardItHandsOverAtTheEndOfItsFirstFrame) {
    auto c = config();
    c->show_producer_logo = false;
    auto screen = std::make_unique<ProducerLogoScreen>();
    screen->set_config(c);
    ProducerLogoScreen* opening = mount(std::move(screen));
    EXPECT_EQ(opening->child_count(), 0) << "it builds nothing";
    // The request is already there before any frame has run, so mounting alone starts the shell's
    // load, even with no card to show.
    EXPECT_TRUE(AppScenePreloader::has_request(SHELL));
    frames();
    EXPECT_EQ(current(), "LoadingScreen");
}

TEST_F(Opening, AFreshConfigurationPlaysTheProducerCardAlone) {
    store(R"({"reduced_motion": true, "music_volume": 0.25})");
    auto screen = std::make_unique<ProducerLogoScreen>();
    screen->set_config(config());
    ProducerLogoScreen* opening = mount(std::move(screen));
    frames();
    EXPECT_EQ(opening->get_handoff(), nullptr);
    KWProducerLogo* card = opening->get_card();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->name(), "ProducerLogo");
    EXPECT_EQ(card->get_logo().path(), ProducerLogoScreen::PRODUCER_LOGO);
    EXPECT_TRUE(card->get_jingle());
    EXPECT_EQ(card->get_producer_name_key(), Name("PRODUCER_NAME"));
    EXPECT_EQ(card->get_producer_subtitle_key(), Name("PRODUCER_SUBTITLE"));
    EXPECT_EQ(card->get_node("TextFallback"), nullptr);
    // No shell exists yet: the stored preferences come straight from the file.
    EXPECT_TRUE(card->get_motion_reduced());
    EXPECT_DOUBLE_EQ(card->get_jingle_volume(), 0.25);
    EXPECT_TRUE(AppScenePreloader::has_request(SHELL));
    // Only the card's end hands over, and only once.
    frames(int((card->get_total_time() - STEP) / STEP) - 2);
    // For a card of 3 s, or 180 frames, the line above runs about 177 frames after the one already
    // run, just short of the end. The 4 frames below then carry it past.
    EXPECT_EQ(current(), "ProducerLogoScreen");
    frames(4);
    EXPECT_EQ(current(), "LoadingScreen");

    // Without a configuration the card keeps motion.
    mount(std::make_unique<ProducerLogoScreen>());
    frames();
    auto* bare = dynamic_cast<ProducerLogoScreen*>(tree.current_scene());
    ASSERT_TRUE(bare && bare->get_card());
    // The stored file still says reduced_motion is true, so this shows that it isn't consulted
    // when no configuration is set.
    EXPECT_FALSE(bare->get_card()->get_motion_reduced());
}

TEST_F(Opening, ALaunchIconPlaysTheSplashHandoffFirst) {
    auto c = config();
    c->launch_icon = Picture::load("assets/branding/app_icon_foreground.png");
    auto screen = std::make_unique<ProducerLogoScreen>();
    screen->set_config(c);
    ProducerLogoScreen* opening = mount(std::move(screen));
    KWSplashHandoff* handoff = opening->get_handoff();
    ASSERT_NE(handoff, nullptr);
    EXPECT_EQ(handoff->name(), "SplashHandoff");
    EXPECT_EQ(handoff->get_icon().path(), c->launch_icon.path());
    EXPECT_EQ(handoff->get_ground(), c->launch_ground);
    EXPECT_EQ(handoff->get_settles_to(), KWProducerLogo::DEFAULT_BACKDROP);
    EXPECT_EQ(opening->get_card(), nullptr) << "the card waits for the handoff";
    // A Handle doesn't keep the node alive: it reads null once the node is freed, where the raw
    // pointer would dangle.
    Handle<KWSplashHandoff> gone(handoff);
    handoff->skip();
    // No frame has run since skip(), so the card is built within that call. The handoff itself is
    // only checked to be gone after the next frame.
    ASSERT_NE(opening->get_card(), nullptr);
    frames();
    EXPECT_EQ(gone.get(), nullptr) << "the handoff is let go";
    // Freeing the screen takes everything it built with it.
    Handle<KWProducerLogo> card(opening->get_card());
    tree.set_current_scene(nullptr);
    EXPECT_EQ(card.get(), nullptr);
}

// The request goes through its whole life here: unknown, requested, loaded, taken, and unknown
// again.
TEST_F(Opening, ThePreloaderRemembersEachRequestUntilItIsTaken) {
    EXPECT_FALSE(AppScenePreloader::has_request(SHELL));
    EXPECT_EQ(AppScenePreloader::get_status(SHELL), AppScenePreloader::Status::Invalid);
    EXPECT_EQ(AppScenePreloader::request_scene(SHELL), ResourceLoader::OK);
    // A second request for a path already under way succeeds too and joins the first, as the build
    // count below confirms.
    EXPECT_EQ(AppScenePreloader::request_scene(SHELL), ResourceLoader::OK);
    EXPECT_TRUE(AppScenePreloader::has_request(SHELL));
    // Taking too early returns null but keeps the request, which still reaches Loaded one frame
    // later.
    EXPECT_EQ(AppScenePreloader::take_scene(SHELL), nullptr) << "not loaded yet";
    frames();
    // It starts at a value that no progress can have, so the 1.0 below must have been written by
    // the call.
    double progress = -1;
    EXPECT_EQ(AppScenePreloader::get_status(SHELL, &progress), AppScenePreloader::Status::Loaded);
    EXPECT_DOUBLE_EQ(progress, 1.0);
    EXPECT_EQ(shells_built, 1) << "asked twice, loaded once";
    auto taken = AppScenePreloader::take_scene(SHELL);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->name(), "StandInShell");
    // Taking hands ownership to the caller and forgets the request. A second take therefore finds
    // nothing, and the path reads as if it had never been requested.
    EXPECT_EQ(AppScenePreloader::take_scene(SHELL), nullptr);
    EXPECT_EQ(AppScenePreloader::get_status(SHELL), AppScenePreloader::Status::Invalid);
    EXPECT_FALSE(AppScenePreloader::has_request(SHELL));
    // An unknown path is refused and not remembered.
    EXPECT_NE(AppScenePreloader::request_scene("app/scenes/nowhere"), ResourceLoader::OK);
    EXPECT_FALSE(AppScenePreloader::has_request("app/scenes/nowhere"));
}

class Loading : public Opening {
protected:
    // The configuration has to be set before mounting, since the screen acts on it as it enters
    // the tree. It may be null.
    LoadingScreen* mount_loading(std::shared_ptr<const AppConfig> c) {
        auto screen = LoadingScreen::build();
        screen->set_config(std::move(c));
        return mount(std::move(screen));
    }
    double bar(LoadingScreen* s) const { return s->get_node_as<ProgressBar>("Footer/Progress")->value(); }
};

TEST_F(Loading, StaysItsMinimumTimeThenFadesIntoTheLoadedShell) {
    AppScenePreloader::request_scene(SHELL);
    frames(120);  // the shell finished loading long before
    LoadingScreen* loading = mount_loading(config());
    EXPECT_DOUBLE_EQ(loading->modulate().a, 0.0);
    EXPECT_EQ(loading->get_node_as<Label>("Footer/Hint")->text(), "LOADING_MESSAGE");
    EXPECT_TRUE(loading->is_pulsing());
    // Fully in after the fade, still waiting out the minimum time.
    frames(36);  // fade_time + 0.15 s
    // 36 frames are 0.6 s: past the 0.45 s fade, but well short of the 1.4 s minimum, so the
    // loaded shell must still wait.
    EXPECT_GE(loading->modulate().a, 0.99);
    EXPECT_FALSE(loading->is_handing_over());
    auto* logo = loading->get_node_as<TextureRect>("Logo");
    EXPECT_EQ(logo->pivot_offset(), logo->size() * 0.5);
    EXPECT_GT(logo->scale().x, 1.0) << "the key art pulses about its centre";
    // The bar follows the clock when the load is done at once: 50 at 0.7 of 1.4 s.
    frames(6);
    // 36 + 6 frames are 0.7 s, half of 1.4 s, and so the bar stands at 50 of 100.
    EXPECT_NEAR(bar(loading), 50.0, 0.01);
    // The hand-over waits for the minimum time, then fades out over fade_time.
    while (!loading->is_handing_over() && loading->get_elapsed() < 5) frames();
    // The loop also stops at 5 s, so a screen that never hands over fails here instead of hanging
    // the test. The tolerance of one and a half frames allows for the minimum time being noticed
    // only on a frame.
    EXPECT_NEAR(loading->get_elapsed(), loading->get_minimum_display_time(), 1.5 * STEP);
    EXPECT_DOUBLE_EQ(bar(loading), 100.0);
    // A fade of 0.45 s is 27 frames. Stopping about two short leaves roughly 2/27 of the alpha,
    // near 0.07, with the old screen still current.
    frames(int(loading->get_fade_time() / STEP) - 2);
    EXPECT_EQ(current(), "LoadingScreen");
    EXPECT_LT(loading->modulate().a, 0.1);
    frames(4);
    EXPECT_EQ(current(), "StandInShell");
    EXPECT_EQ(shells_built, 1) << "the preloaded screen, not a second one";
}

TEST_F(Loading, FreedEarlyItLeavesTheLoadedShellToBeTaken) {
    AppScenePreloader::request_scene(SHELL);
    frames(120);
    mount_loading(config());
    // About 0.6 s, so the screen is freed after its fade in but before the minimum time lets it
    // hand over.
    frames(int((LoadingScreen::DEFAULT_FADE_TIME + 0.15) / STEP));
    tree.set_current_scene(nullptr);
    // More than 3 s pass, longer than the minimum time and the fade together, so anything the
    // freed screen had left running would have changed the scene by now.
    frames(200);
    EXPECT_EQ(current(), "(none)");
    // The screen doesn't take the shell out of the preloader while it is only waiting, so the
    // finished load is still there for someone else.
    EXPECT_TRUE(AppScenePreloader::take_scene(SHELL));
}

TEST_F(Loading, ReducedMotionStopsThePulse) {
    store(R"({"reduced_motion": true})");
    LoadingScreen* loading = mount_loading(config());
    frames(30);
    EXPECT_FALSE(loading->is_pulsing());
    // Exactly 1.0 after half a second: the logo never left its resting size, where the pulsing one
    // is already larger after 0.6 s.
    EXPECT_DOUBLE_EQ(loading->get_node_as<TextureRect>("Logo")->scale().x, 1.0);
    // Without a configuration it always pulses.
    store(R"({"reduced_motion": true})");
    // This mount replaces the screen that `loading` points to, so that pointer must not be used
    // from here on.
    EXPECT_TRUE(mount_loading(nullptr)->is_pulsing());
}

// Nothing is requested beforehand, so the loading screen starts the load itself. The first build
// returns null and the second, made directly, succeeds.
TEST_F(Loading, AFailedBackgroundLoadFallsBackToADirectLoad) {
    shell_fails = 1;
    LogCapture log;
    LoadingScreen* loading = mount_loading(config());
    frames(3);
    EXPECT_TRUE(log.contains("Could not load app/scenes/app_shell in the background."));
    // Only 3 frames have run: after a failure the hand-over doesn't wait for the minimum time.
    EXPECT_TRUE(loading->is_handing_over());
    frames(int(loading->get_fade_time() / STEP) + 2);
    EXPECT_EQ(current(), "StandInShell");
    // One build for the failed background load and one for the direct load.
    EXPECT_EQ(shells_built, 2);
}

TEST_F(Loading, ARefusedRequestLoadsTheShellDirectlyWithoutFadingIn) {
    // With the path unregistered the preloader refuses the request outright, which is a different
    // route from a load that starts and then fails.
    SceneRegistry::instance().unregister_scene(SHELL);
    LogCapture log;
    LoadingScreen* loading = mount_loading(config());
    // No frame has run yet, so the refusal is handled during the mount itself.
    EXPECT_TRUE(log.contains("Threaded load unavailable; falling back to a direct scene change."));
    EXPECT_TRUE(loading->is_handing_over());
    EXPECT_FALSE(loading->is_pulsing());
    // The path must be back before the hand-over ends, because that is when the direct load builds
    // the shell.
    register_shell();
    frames(int(loading->get_fade_time() / STEP) - 2);
    EXPECT_DOUBLE_EQ(loading->modulate().a, 0.0) << "it never fades in";
    // The hand-over still lasts the full fade time although there is nothing visible to fade out.
    EXPECT_EQ(current(), "LoadingScreen");
    frames(4);
    EXPECT_EQ(current(), "StandInShell");
}

}  // namespace
