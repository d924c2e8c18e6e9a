// Kit services in a running app: the lifecycle and the bridge driven through the window's own
// events, and a translated label drawn and redrawn.
#include <gtest/gtest.h>

#include "addons/keelwork/services/kw_app_lifecycle.h"
#include "addons/keelwork/services/kw_platform_bridge.h"
#include "addons/keelwork/ui/kw_translated_label.h"
#include "platform/device/device.h"
#include "platform/harness/app_harness.h"
#include "platform/i18n/translation_server.h"
#include "platform/render/image.h"
#include "platform/scene/scene_tree.h"

namespace {

// Records signals in the order they arrive, in one list, so tests can check sequence as well as
// count. The two pointers refer to nodes owned by the mounted tree: they are null until the mount
// hook has run and must not be used after the app is gone.
struct Services : Trackable {
    KWAppLifecycle* life = nullptr;
    KWPlatformBridge* bridge = nullptr;
    std::vector<std::string> events;

    AppSession::MountHook mount() {
        // The hook captures this object, so a test declares its Services before the harness, which
        // makes the harness the first to be destroyed.
        return [this](AppSession&) {
            auto root = std::make_unique<Node>("Shell");
            life = root->make_child<KWAppLifecycle>();
            bridge = root->make_child<KWPlatformBridge>();
            life->pause_requested.connect(sigc::track_object([this](Name r) { events.push_back("pause " + r.str()); }, *this));
            life->resume_available.connect(sigc::track_object([this] { events.push_back("available"); }, *this));
            life->resumed.connect(sigc::track_object([this] { events.push_back("resumed"); }, *this));
            bridge->back_requested.connect(sigc::track_object([this] { events.push_back("back"); }, *this));
            bridge->exit_requested.connect(sigc::track_object([this] { events.push_back("exit"); }, *this));
            return root;
        };
    }
};

TEST(LifecycleInTheApp, WindowNoticesPauseOnceAndOnlyAResumeRunsTheAppAgain) {
    Services s;
    AppHarness app({}, s.mount());
    ASSERT_TRUE(app.booted());
    app.step(2);
    app.background();
    app.step(1);
    // Comparing the whole list shows that going to the background gave one pause and nothing else.
    // Coming back later adds "available" but leaves the tree paused until resume is called.
    EXPECT_EQ(s.events, (std::vector<std::string>{"pause application_paused"}));
    EXPECT_TRUE(app.tree().is_paused());
    app.foreground();
    app.step(3);
    EXPECT_EQ(s.events.back(), "available");
    EXPECT_TRUE(app.tree().is_paused());
    EXPECT_TRUE(s.life->is_interrupted());
    app.back();  // back still reaches the bridge while the app is stopped
    app.step(1);
    EXPECT_EQ(s.events.back(), "back");
    s.life->resume();
    app.step(1);
    EXPECT_FALSE(app.tree().is_paused());
    EXPECT_EQ(s.events.back(), "resumed");
}

TEST(LifecycleInTheApp, ExitLeavesTheAppOnlyWhileQuittingIsEnabled) {
    Services s;
    AppHarness app({}, s.mount());
    ASSERT_TRUE(app.booted());
    s.bridge->set_quit_enabled(false);
    s.bridge->request_exit();
    // step answers whether the app is still running. With quitting disabled it goes on after the
    // request, and with quitting enabled the same request ends it. The signal is sent both times,
    // hence two "exit" entries.
    EXPECT_TRUE(app.step(3));
    s.bridge->set_quit_enabled(true);
    s.bridge->request_exit();
    EXPECT_FALSE(app.step(3));
    EXPECT_EQ(s.events, (std::vector<std::string>{"exit", "exit"}));
}

// The header row names the languages, and %d is filled from the label's arguments, so {3} gives "3
// moves left" or "3 drag kvar".
constexpr const char* TABLE = "keys,en,sv\nMOVES_LEFT,%d moves left,%d drag kvar\n";

// In a running app: the label is drawn, and a language change redraws it in the new language.
TEST(TranslatedLabelInTheApp, IsRedrawnInTheNewLanguage) {
    ASSERT_TRUE(TranslationServer::instance().load_table_text("kw_test", TABLE, "kw_test"));
    KWTranslatedLabel* label = nullptr;
    // The hook hands the label to the tree and keeps a plain pointer to it, which is valid as long
    // as the app is.
    AppHarness app({}, [&label](AppSession&) {
        auto root = std::make_unique<Control>("Main");
        root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        auto l = std::make_unique<KWTranslatedLabel>("Moves");
        l->set_rect({140, 860, 800, 200});
        l->set_font_size_override(72);
        l->set_key("MOVES_LEFT", {3});
        label = root->add(std::move(l));
        return root;
    });
    ASSERT_TRUE(app.booted());
    // The language is set explicitly, so the first picture does not depend on the language the app
    // started in. Frames are stepped before each screenshot to let the change be drawn.
    ASSERT_TRUE(TranslationServer::instance().set_locale("en"));
    app.step(2);
    auto english = app.screenshot();
    ASSERT_TRUE(english);
    EXPECT_EQ(label->shown_text(), "3 moves left");

    ASSERT_TRUE(TranslationServer::instance().set_locale("sv"));
    app.step(2);
    auto swedish = app.screenshot();
    ASSERT_TRUE(swedish);
    EXPECT_EQ(label->shown_text(), "3 drag kvar");
    // shown_text could change without a redraw. Different pixel hashes show that the new text also
    // reached the screen.
    EXPECT_NE(english->pixel_hash(), swedish->pixel_hash());
}

}  // namespace
