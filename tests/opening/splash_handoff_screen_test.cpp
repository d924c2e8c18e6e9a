// The splash handoff's ground as the screen shows it: the turn to the card's ground is a child
// fading in over the backdrop, so only the rendered frame tells which ground is seen.
#include <gtest/gtest.h>

#include <memory>

#include "addons/keelwork/opening/kw_splash_handoff.h"
#include "platform/harness/app_harness.h"
#include "platform/render/image.h"

namespace {
const Color LAUNCH_GROUND(0.0, 0.0745, 0.2784);
const Color CARD_GROUND(0.6, 0.2, 0.1);
constexpr const char* ICON = "assets/branding/app_icon_foreground.png";

struct Handoff {
    Picture icon = Picture::load(ICON);
    double hold = 0.25, seconds = 0.5;
    bool skip_before_attaching = false;
};

class SplashHandoffScreen : public Trackable {
public:
    explicit SplashHandoffScreen(Handoff h)
        : app({"--size", "540x960"}, [this, h](AppSession&) {
              auto root = std::make_unique<Control>("Main");
              root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
              auto handoff = std::make_unique<KWSplashHandoff>();
              handoff->set_icon(h.icon.is_null() ? Picture() : Picture::load(h.icon.path()));
              handoff->set_ground(LAUNCH_GROUND);
              handoff->set_settles_to(CARD_GROUND);
              handoff->set_hold(h.hold);
              handoff->set_seconds(h.seconds);
              handoff->finished.connect(sigc::track_object([this] { ++finished; }, *this));
              if (h.skip_before_attaching) handoff->skip();
              root->add(std::move(handoff));
              return root;
          }) {}

    // The ground in a corner, away from the icon, and the middle of the screen.
    Color ground() const { return app.screenshot()->color_at(3, 3); }
    Color middle() const { return app.screenshot()->color_at(270, 480); }

    int finished = 0;
    AppHarness app;
};

double distance(const Color& a, const Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}
constexpr double SAME = 1.5 / 255;

TEST(SplashHandoffScreen, TheGroundSeenHoldsThenTurnsToTheCardsGround) {
    SplashHandoffScreen s({});
    ASSERT_TRUE(s.app.booted());
    s.app.step();
    EXPECT_LT(distance(s.ground(), LAUNCH_GROUND), SAME) << "the first frame shows the boot ground";
    EXPECT_GT(distance(s.middle(), LAUNCH_GROUND), 0.05) << "and the icon over it";
    s.app.step(12);  // 0.22 s, inside the hold
    EXPECT_LT(distance(s.ground(), LAUNCH_GROUND), SAME);
    s.app.step(18);  // 0.52 s: half the dissolve
    const Color mid = s.ground();
    EXPECT_GT(distance(mid, LAUNCH_GROUND), 0.05);
    EXPECT_GT(distance(mid, CARD_GROUND), 0.05);
    s.app.step(20);  // past the end
    EXPECT_EQ(s.finished, 1);
    EXPECT_LT(distance(s.ground(), CARD_GROUND), SAME);
    EXPECT_LT(distance(s.middle(), CARD_GROUND), SAME) << "the icon is gone";
}

TEST(SplashHandoffScreen, ASkipShowsTheCardsGroundAtOnce) {
    SplashHandoffScreen s({});
    ASSERT_TRUE(s.app.booted());
    s.app.step(3);
    s.app.node_as<KWSplashHandoff>("SplashHandoff")->skip();
    EXPECT_EQ(s.finished, 1);
    s.app.step();
    EXPECT_LT(distance(s.ground(), CARD_GROUND), SAME);
    EXPECT_LT(distance(s.middle(), CARD_GROUND), SAME);
}

TEST(SplashHandoffScreen, WithoutAnIconThatLoadedTheFirstFrameShowsTheCardsGround) {
    // No icon, an icon whose file is missing, and a handoff skipped before it was shown: none
    // holds the screen on a ground with nothing on it.
    const Handoff cases[] = {{Picture()}, {Picture::load("assets/branding/no_such_icon.png")},
                             {Picture::load(ICON), 0.25, 0.5, true}};
    for (const Handoff& c : cases) {
        SCOPED_TRACE(c.icon.path());
        SplashHandoffScreen s(c);
        ASSERT_TRUE(s.app.booted());
        s.app.step();
        EXPECT_EQ(s.finished, 1);
        EXPECT_LT(distance(s.ground(), CARD_GROUND), SAME);
        EXPECT_LT(distance(s.middle(), CARD_GROUND), SAME);
    }
}
}  // namespace
