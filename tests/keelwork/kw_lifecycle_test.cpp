/*
 * Checks how the app is paused and resumed around interruptions, and how device events and
 * settings pass through the platform bridge. Tests raise notices on the shared Device or call the
 * component directly, then compare the recorded signals with the state of the tree or of Device.
 * The lifecycle component stops the tree on an interruption and waits for an explicit resume();
 * the bridge forwards back and exit requests and polls the safe area as frames run. Each fixture
 * resets Device before and after a test, since its state outlives the tree.
 */
#include <gtest/gtest.h>

#include "addons/keelwork/services/kw_app_lifecycle.h"
#include "addons/keelwork/services/kw_platform_bridge.h"
#include "platform/device/device.h"
#include "platform/input/layout_size.h"
#include "platform/scene/scene_tree.h"

namespace {

// The three signals go into one list, so tests can check their order as well as their number.
// Pauses are logged with their reason.
class LifecycleTest : public ::testing::Test, public Trackable {
protected:
    void SetUp() override {
        Device::instance().reset();
        life = tree.root()->make_child<KWAppLifecycle>();
        life->pause_requested.connect(sigc::track_object([this](Name r) { events.push_back("pause " + r.str()); }, *this));
        life->resume_available.connect(sigc::track_object([this] { events.push_back("available"); }, *this));
        life->resumed.connect(sigc::track_object([this] { events.push_back("resumed"); }, *this));
    }
    void TearDown() override { Device::instance().reset(); }
    int count(const std::string& e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

    SceneTree tree;
    KWAppLifecycle* life = nullptr;
    std::vector<std::string> events;
};

TEST_F(LifecycleTest, OnePausePerInterruptionAndBalancedResumes) {
    EXPECT_FALSE(life->is_interrupted());
    // A resume with nothing to resume announces nothing.
    life->resume();
    EXPECT_TRUE(events.empty());

    life->request_pause("help");
    life->request_pause("settings");
    life->request_pause("back_button");
    // The first reason wins. Later requests during the same interruption are absorbed, so one
    // resume is enough to end it.
    EXPECT_EQ(events, (std::vector<std::string>{"pause help"}));
    EXPECT_TRUE(tree.is_paused());
    EXPECT_TRUE(life->is_interrupted());
    life->resume();
    life->resume();
    EXPECT_EQ(count("resumed"), 1);
    EXPECT_FALSE(tree.is_paused());
    EXPECT_FALSE(life->is_interrupted());

    for (int i = 0; i < 3; ++i) {
        life->request_pause("help");
        life->resume();
    }
    // One from the first interruption and three from the loop: each new interruption is announced
    // again, even with the same reason.
    EXPECT_EQ(count("pause help"), 4);
    EXPECT_EQ(count("resumed"), 4);
    EXPECT_FALSE(tree.is_paused());
}

TEST_F(LifecycleTest, AStopItDidNotCauseIsLeftAlone) {
    // The tree is stopped by someone else before the request. The component still announces its
    // pause and resume, but leaves the stop in place, because lifting it would undo the other
    // party's pause.
    tree.set_paused(true);
    life->request_pause("help");
    life->resume();
    EXPECT_TRUE(tree.is_paused());
    EXPECT_EQ(events, (std::vector<std::string>{"pause help", "resumed"}));
}

TEST_F(LifecycleTest, TheBackgroundInterruptsAndTheForegroundOnlyOffersAResume) {
    Device::instance().notify_foreground();  // not interrupted, not in the background: nothing
    Device::instance().notify_background();
    EXPECT_EQ(events, (std::vector<std::string>{"pause application_paused"}));
    EXPECT_TRUE(tree.is_paused());
    Device::instance().notify_foreground();
    Device::instance().notify_background();  // a second trip while still interrupted
    Device::instance().notify_foreground();
    // Both returns offer a resume, while the second trip to the background adds no new pause
    // because the first is still in force.
    EXPECT_EQ(count("available"), 2);
    EXPECT_EQ(count("pause application_paused"), 1);
    EXPECT_TRUE(life->is_interrupted());
    // Notices keep arriving while the tree is stopped; nothing resumes by itself.
    for (int i = 0; i < 5; ++i) tree.frame(1.0 / 60);
    EXPECT_TRUE(tree.is_paused());
    life->resume();
    EXPECT_FALSE(tree.is_paused());
    EXPECT_EQ(events.back(), "resumed");
}

TEST_F(LifecycleTest, TheAppResumingAndItsWindowRegainingFocusEachOfferAResume) {
    Device& device = Device::instance();
    device.notify_focus_lost();
    EXPECT_TRUE(events.empty()) << "losing the focus alone does not interrupt";
    device.notify_focus_gained();
    EXPECT_TRUE(events.empty()) << "nothing to offer while running";

    // Away as a phone goes: the focus first, then the background; back in the other order.
    device.notify_focus_lost();
    device.notify_background();
    device.notify_foreground();
    device.notify_focus_gained();
    // One trip gives two offers, one for the foreground and one for the focus. Listeners must
    // therefore cope with a repeated "available".
    EXPECT_EQ(events, (std::vector<std::string>{"pause application_paused", "available", "available"}));
    EXPECT_TRUE(life->is_interrupted());
    life->resume();
    EXPECT_FALSE(tree.is_paused());

    // A pause of the app's own, then a trip away from its window.
    life->request_pause("settings");
    device.notify_focus_lost();
    device.notify_focus_gained();
    // Two offers from the trip above and one from the regained focus. The offer does not depend on
    // what caused the pause.
    EXPECT_EQ(count("available"), 3);
    EXPECT_TRUE(life->is_interrupted());
}

TEST_F(LifecycleTest, AttachedInTheSameFrameItPausesAndResumesAtOnce) {
    auto fresh = std::make_unique<KWAppLifecycle>("Second");
    KWAppLifecycle* second = tree.root()->add(std::move(fresh));
    // No frame runs between attaching and this request, so the component must be able to reach the
    // tree as soon as it is added.
    second->request_pause("help");
    EXPECT_TRUE(tree.is_paused());
    second->resume();
    EXPECT_FALSE(tree.is_paused());
}

TEST_F(LifecycleTest, LeavingTheTreeLiftsItsOwnStopAndStopsListening) {
    life->request_pause("help");
    // Holding on to the removed component keeps it alive, so the silence checked below comes from
    // its no longer listening and not from its destruction. The stop it caused is lifted on the
    // way out, as nobody could resume it through the tree afterwards.
    auto detached = tree.root()->remove_child(life);
    EXPECT_FALSE(tree.is_paused());
    events.clear();
    Device::instance().notify_background();
    Device::instance().notify_foreground();
    Device::instance().notify_focus_lost();
    Device::instance().notify_focus_gained();
    EXPECT_TRUE(events.empty());
}

// Collects the bridge's signals: safe areas with their values, exit and back requests as plain
// counts.
class BridgeTest : public ::testing::Test, public Trackable {
protected:
    void SetUp() override {
        Device::instance().reset();
        bridge = tree.root()->make_child<KWPlatformBridge>();
        bridge->safe_area_changed.connect(sigc::track_object([this](Rect2 a) { areas.push_back(a); }, *this));
        bridge->exit_requested.connect(sigc::track_object([this] { ++exits; }, *this));
        bridge->back_requested.connect(sigc::track_object([this] { ++backs; }, *this));
    }
    void TearDown() override { Device::instance().reset(); }

    SceneTree tree;
    KWPlatformBridge* bridge = nullptr;
    std::vector<Rect2> areas;
    int exits = 0, backs = 0;
};

TEST_F(BridgeTest, ExitAnnouncesAndQuitsOnlyWhenEnabled) {
    // With quitting off, the request is announced but the device is not asked to quit. Listeners
    // are told in both cases.
    bridge->set_quit_enabled(false);
    bridge->request_exit();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(Device::instance().quit_requested());
    bridge->set_quit_enabled(true);
    bridge->request_exit();
    EXPECT_EQ(exits, 2);
    EXPECT_TRUE(Device::instance().quit_requested());
}

TEST_F(BridgeTest, BackRequestsAreForwardedOneEach) {
    Device::instance().notify_back_request();
    tree.set_paused(true);  // back still arrives during a pause
    Device::instance().notify_back_request();
    EXPECT_EQ(backs, 2);
}

TEST_F(BridgeTest, ScreenAwakeReachesTheDevice) {
    EXPECT_FALSE(bridge->is_screen_awake());
    bridge->set_screen_awake(true);
    EXPECT_TRUE(bridge->is_screen_awake());
    EXPECT_TRUE(Device::instance().keep_screen_on());
    bridge->set_screen_awake(false);
    EXPECT_FALSE(bridge->is_screen_awake());
    EXPECT_FALSE(Device::instance().keep_screen_on());
}

TEST_F(BridgeTest, SafeAreaChangesAreAnnouncedOnceWhenPolled) {
    Rect2 full = bridge->get_safe_area();
    EXPECT_EQ(full, Rect2(0, 0, LAYOUT_WIDTH, LAYOUT_HEIGHT));
    // Each 0.2 s frame is longer than this interval, so each one polls. Three polls of an
    // unchanged area must stay silent.
    bridge->set_safe_area_poll_interval(0.1);
    for (int i = 0; i < 3; ++i) tree.frame(0.2);
    EXPECT_TRUE(areas.empty());

    Device::instance().set_safe_margins({10, 80, 20, 40});
    tree.set_paused(true);  // polled during a pause too
    tree.frame(0.2);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0], bridge->get_safe_area());
    // Margins are ordered left, top, right, bottom. The width loses 10 + 20 = 30 and the height 80
    // + 40 = 120.
    EXPECT_EQ(areas[0], Rect2(10, 80, LAYOUT_WIDTH - 30, LAYOUT_HEIGHT - 120));
    EXPECT_EQ(bridge->get_safe_margins(), (std::array<double, 4>{10, 80, 20, 40}));
    // The area is polled again but has not changed since the last announcement.
    tree.frame(0.2);
    EXPECT_EQ(areas.size(), 1u);

    // Not before the interval has gathered.
    bridge->set_safe_area_poll_interval(1.0);
    Device::instance().set_safe_margins({0, 0, 0, 0});
    // Four frames gather 0.8 s, short of the interval; the fifth reaches 1.0 s and the change is
    // announced.
    for (int i = 0; i < 4; ++i) tree.frame(0.2);
    EXPECT_EQ(areas.size(), 1u);
    tree.frame(0.2);
    EXPECT_EQ(areas.size(), 2u);
}

TEST_F(BridgeTest, InsetsPastTheScreenNeverGiveNegativeSizes) {
    // Insets that cross, that meet exactly, and that each alone take the whole screen.
    const std::array<double, 4> insets[] = {{900, 1000, 900, 1500},
                                            {540, 960, 540, 960},
                                            {LAYOUT_WIDTH, LAYOUT_HEIGHT, LAYOUT_WIDTH, LAYOUT_HEIGHT},
                                            {0, 0, 5000, 5000}};
    for (const auto& m : insets) {
        SCOPED_TRACE(testing::PrintToString(m));
        Device::instance().set_safe_margins(m);
        const Rect2 a = bridge->get_safe_area();
        // Even when the insets leave no room, the area keeps a size above zero and stays within
        // the layout, so callers can divide by it.
        EXPECT_GT(a.size.x, 0);
        EXPECT_GT(a.size.y, 0);
        EXPECT_GE(a.left(), 0);
        EXPECT_GE(a.top(), 0);
        EXPECT_LE(a.right(), LAYOUT_WIDTH);
        EXPECT_LE(a.bottom(), LAYOUT_HEIGHT);
        for (double margin : bridge->get_safe_margins()) EXPECT_GE(margin, 0);
    }
}

TEST_F(BridgeTest, AnAreaInForceAtAttachIsNotAnnounced) {
    // Set before the second bridge exists, so that bridge finds this area when it attaches and
    // takes it as its starting point.
    Device::instance().set_safe_margins({0, 60, 0, 30});
    auto second = tree.root()->make_child<KWPlatformBridge>("Second");
    int announced = 0;
    second->safe_area_changed.connect([&announced](Rect2) { ++announced; });
    // With an interval of 0 the next frame already polls, so a wrong starting area would be
    // announced there.
    second->set_safe_area_poll_interval(0);
    tree.frame(0.1);
    EXPECT_EQ(announced, 0);
}

}  // namespace
