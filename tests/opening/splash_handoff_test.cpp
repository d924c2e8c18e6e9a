/*
 * Checks the state of the splash handoff as it holds an icon, dissolves it and announces that it
 * is done. Tests attach a configured handoff to the scene, then step frames or call skip, and read
 * its progress, its Icon node and the kernel parameter that drives the dissolve. Both ways of
 * ending must announce finished exactly once, which the shared counter records. Frame counts rest
 * on 60 frames a second.
 */
#include <gtest/gtest.h>

#include <memory>

#include "addons/keelwork/modules/fx/kw_disintegrate_kernel.h"
#include "addons/keelwork/opening/kw_splash_handoff.h"
#include "platform/render/image.h"
#include "platform/render/layer.h"
#include "platform/ui/texture_rect.h"
#include "tests/ui/ui_fixture.h"

namespace {
const Color LAUNCH_GROUND(0.0, 0.0745, 0.2784);
const Color CARD_GROUND(0.043, 0.051, 0.094);

Picture test_icon() { return Picture::from_data(Image::create(64, 64), "icon"); }

// Trackable makes sigc drop the connection when the counter dies, which here happens before the
// scene holding the handoff does.
struct Counter : Trackable {
    int count = 0;
    void on() { ++count; }
};

class SplashHandoffTest : public ::testing::Test {
protected:
    // Sets everything before the handoff enters the scene, so it starts with its final icon and
    // times. The scene owns it; the pointer kept here is for looking only.
    KWSplashHandoff* attach(Picture icon, double hold, double seconds) {
        auto h = std::make_unique<KWSplashHandoff>();
        h->set_icon(std::move(icon));
        h->set_ground(LAUNCH_GROUND);
        h->set_settles_to(CARD_GROUND);
        h->set_hold(hold);
        h->set_seconds(seconds);
        h->finished.connect(sigc::mem_fun(finished, &Counter::on));
        handoff = f.scene->add(std::move(h));
        return handoff;
    }
    // The value the kernel draws with, read separately from get_progress so that a handoff that
    // counts on without updating the picture is caught.
    double progress_param() const { return handoff->get_material()->get_float(KWDisintegrateKernel::PROGRESS); }

    UiFixture f;
    KWSplashHandoff* handoff = nullptr;
    Counter finished;
};

// The ground as it is seen is held to in splash_handoff_screen_test.cpp.
TEST_F(SplashHandoffTest, OpensWithTheIconCentredAndASkipEndsIt) {
    attach(test_icon(), 0.05, 0.25);
    f.frame();
    auto* icon = handoff->get_node_as<TextureRect>("Icon");
    ASSERT_TRUE(icon);
    // The icon is a square sized by a share of the width of the 1080 by 1920 scene. A share of
    // 0.5, for instance, would give an edge of 540 placed at (270, 690).
    double edge = 1080 * handoff->get_icon_share();
    EXPECT_EQ(icon->rect(), Rect2((1080 - edge) / 2, (1920 - edge) / 2, edge, edge));
    EXPECT_TRUE(icon->is_visible());
    EXPECT_EQ(icon->layer()->kernel(), handoff->get_material());

    handoff->skip();
    EXPECT_EQ(finished.count, 1) << "announced during the call";
    EXPECT_TRUE(handoff->is_finished());
}

TEST_F(SplashHandoffTest, DissolvesByItselfAndThenStops) {
    attach(test_icon(), 0.0, 0.2);
    EXPECT_EQ(handoff->get_progress(), 0.0);
    EXPECT_EQ(progress_param(), 0.0) << "the icon is whole before the first frame";
    int frames = 0;
    double last = 0;
    // Bounded, so a dissolve that never ends fails the frame count below instead of hanging.
    while (!handoff->is_finished() && frames < 100) {
        f.frame();
        ++frames;
        EXPECT_GE(handoff->get_progress(), last);
        last = handoff->get_progress();
        // Progress may reach 1 only together with the end; a full dissolve that has not finished
        // would leave an empty screen waiting.
        if (!handoff->is_finished()) {
            EXPECT_LT(last, 1.0);
        }
    }
    EXPECT_NEAR(frames, 12, 1) << "0.2 s at 60 frames a second";
    EXPECT_EQ(finished.count, 1);
    EXPECT_EQ(handoff->get_progress(), 1.0);
    EXPECT_EQ(progress_param(), 1.0);
    EXPECT_FALSE(handoff->is_processing());
}

TEST_F(SplashHandoffTest, HoldsTheIconWholeBeforeTheDissolve) {
    attach(test_icon(), 0.25, 0.5);
    // 14 frames are 0.233 s, short of the hold of 0.25 s. The 20 after them bring it to 0.567 s,
    // which is 0.317 s into a dissolve of 0.5 s.
    for (int i = 0; i < 14; ++i) f.frame();  // under the hold
    EXPECT_EQ(handoff->get_progress(), 0.0);
    for (int i = 0; i < 20; ++i) f.frame();  // well into the dissolve
    EXPECT_GT(handoff->get_progress(), 0.0);
    EXPECT_LT(handoff->get_progress(), 1.0);
    EXPECT_EQ(finished.count, 0);
}

TEST_F(SplashHandoffTest, AnnouncesFinishedExactlyOnce) {
    attach(test_icon(), 0.0, 0.12);
    f.frame();
    handoff->skip();
    handoff->skip();
    // A third of a second, well past the 0.12 s the dissolve would have taken, so its natural end
    // would show up as a second announcement.
    for (int i = 0; i < 20; ++i) f.frame();
    EXPECT_EQ(finished.count, 1);
}

TEST_F(SplashHandoffTest, WithoutAnIconThatLoadedTheFirstFrameEndsIt) {
    // None, and a file that is not there: a handle that only names a file is no icon.
    for (Picture icon : {Picture(), Picture::load("assets/branding/no_such_icon.png")}) {
        SCOPED_TRACE(icon.path());
        // The counter belongs to the fixture and would carry the first icon's announcement into
        // the second pass.
        finished.count = 0;
        attach(icon, 0.5, 1.0);
        // Attaching alone does not end it. The announcement waits for the first frame, so a
        // listener connected after attaching still hears it.
        EXPECT_FALSE(handoff->is_finished());
        f.frame();
        EXPECT_TRUE(handoff->is_finished());
        EXPECT_EQ(finished.count, 1);
        EXPECT_FALSE(handoff->get_node_as<TextureRect>("Icon")->is_visible());
        for (int i = 0; i < 5; ++i) f.frame();
        EXPECT_EQ(finished.count, 1);
        handoff->queue_free();
        f.frame();
    }
}

TEST_F(SplashHandoffTest, IconFollowsTheHandoffsSize) {
    attach(test_icon(), 0.3, 0.5);
    f.frame();
    // Pinned to one corner first, so the size set next is not stretched back to the fixture's
    // screen.
    f.scene->set_anchors_preset(LayoutPreset::TopLeft);
    f.scene->set_rect({0, 0, 540, 700});
    f.frame();
    // 540 is the new width, and still the shorter side, so the icon shrinks with it and is centred
    // in the new height of 700.
    double edge = 540 * handoff->get_icon_share();
    EXPECT_EQ(handoff->get_node_as<TextureRect>("Icon")->rect(), Rect2((540 - edge) / 2, (700 - edge) / 2, edge, edge));
}

// The skip is announced at once, even with no scene around it. Entering the scene later must
// neither bring the icon back nor announce again.
TEST(SplashHandoff, SkippedBeforeAttachingItStartsSettled) {
    UiFixture f;
    Counter finished;
    auto h = std::make_unique<KWSplashHandoff>();
    h->set_icon(test_icon());
    h->set_settles_to(CARD_GROUND);
    h->finished.connect(sigc::mem_fun(finished, &Counter::on));
    h->skip();
    EXPECT_EQ(finished.count, 1);
    auto* handoff = f.scene->add(std::move(h));
    f.frame();
    EXPECT_FALSE(handoff->get_node_as<TextureRect>("Icon")->is_visible());
    EXPECT_EQ(finished.count, 1);
}
}  // namespace
