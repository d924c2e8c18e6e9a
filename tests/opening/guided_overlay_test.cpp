/*
 * Drives the guided overlay through real frames and taps and checks what the player can reach
 * while a step is shown. The fixture puts a full-screen button under the overlay and counts the
 * signals of both, so a tap shows who received it. Tests present a step, run a frame so that
 * layout and hit testing catch up, then ask for the control at a point or for the rectangles of
 * named parts. The last test builds the overlay through the scene registry instead and checks its
 * parts and theme roles.
 */
#include <gtest/gtest.h>

#include <memory>

#include "addons/keelwork/modules/ui/kw_guided_gesture_overlay.h"
#include "platform/i18n/translation_server.h"
#include "platform/scene/scene_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/label.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/ui_translator.h"
#include "tests/ui/ui_fixture.h"

namespace {
// Counts signals, so a test can tell that one fired exactly once and that another did not fire at
// all.
struct Signals : Trackable {
    int skipped = 0, advanced = 0, beneath = 0;
    void on_skipped() { ++skipped; }
    void on_advanced() { ++advanced; }
    void on_beneath() { ++beneath; }
};

// Shared edges count as enclosed, so a rectangle encloses itself and a card may touch the edge of
// the screen.
bool encloses(const Rect2& outer, const Rect2& inner) {
    return outer.left() <= inner.left() && outer.top() <= inner.top() && outer.right() >= inner.right() &&
           outer.bottom() >= inner.bottom();
}

class GuidedOverlayTest : public ::testing::Test {
protected:
    // Texts come first, then the translator that looks them up, then the controls, so that the
    // controls find both in place when they are created.
    void SetUp() override {
        TranslationServer::instance().reset();
        ASSERT_TRUE(TranslationServer::instance().load_table_text(
            "tour", "keys,en\nTUTORIAL_SKIP,Skip tour\nTUTORIAL_NEXT,Continue\n", "tour"));
        UiTranslator::instance().install([](std::string_view key) { return tr(key); });
        // A full-screen button stands for the host's board beneath the overlay.
        beneath = f.scene->make_child<Button>("Board");
        beneath->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        beneath->pressed.connect(sigc::mem_fun(seen, &Signals::on_beneath));
        // Made after the board, so it lies above it and gets the first chance at a touch.
        overlay = f.scene->make_child<KWGuidedGestureOverlay>("Tutorial");
        overlay->skipped.connect(sigc::mem_fun(seen, &Signals::on_skipped));
        overlay->advanced.connect(sigc::mem_fun(seen, &Signals::on_advanced));
        // One frame lays out the new controls; the rectangles and hit tests read by the tests
        // depend on it.
        f.frame();
    }
    void TearDown() override {
        // The translator and the translation server are shared by the whole process, so what SetUp
        // put there is taken out again before the next test.
        UiTranslator::instance().install({});
        TranslationServer::instance().reset();
    }

    // Press and release go into the same frame, so a tap costs one frame and the signals it causes
    // have been counted when this returns.
    void tap(Vec2 p) { f.frame({UiFixture::press(p), UiFixture::release(p)}); }
    // Walks up the parents, so a button deep inside the card counts, and so does the overlay
    // itself. A null control, where nothing was hit, gives false.
    bool is_overlay_part(const Control* c) const {
        for (const Node* n = c; n; n = n->parent())
            if (n == overlay) return true;
        return false;
    }
    // Paths start at the overlay, not at the scene root: "Top" is its direct child.
    Control* part(const char* path) const { return overlay->get_node_as<Control>(path); }
    Rect2 rect_of(const char* path) const { return part(path)->global_rect(); }

    UiFixture f;
    Button* beneath = nullptr;
    KWGuidedGestureOverlay* overlay = nullptr;
    // Members are destroyed in reverse order, so the counters go before f, whose scene holds the
    // controls connected to them.
    Signals seen;
};

TEST_F(GuidedOverlayTest, RefusesATargetWithoutAreaAndBlocksNothing) {
    // Three ways to have no area: all zero, zero width with a real height, and a negative width.
    for (Rect2 empty : {Rect2(), Rect2(300, 600, 0, 100), Rect2(300, 600, -5, 40)}) {
        EXPECT_FALSE(overlay->present("Tap", empty));
        EXPECT_FALSE(overlay->is_open());
        f.frame();
        // Probes a corner, a point near the refused position and a point far down the screen, so a
        // dimmer left anywhere among them would show.
        for (Vec2 p : {Vec2(4, 4), Vec2(350, 650), Vec2(540, 1800)}) EXPECT_FALSE(is_overlay_part(f.ui.control_at(p)));
    }
    // A refused step also closes one that was open.
    ASSERT_TRUE(overlay->present("Tap", {300, 600, 100, 100}));
    EXPECT_FALSE(overlay->present("Tap", {}));
    EXPECT_FALSE(overlay->is_open());
    f.frame();
    EXPECT_FALSE(is_overlay_part(f.ui.control_at({4, 4})));
}

TEST_F(GuidedOverlayTest, LiveStepLeavesOnlyTheSpotlightUsable) {
    Rect2 target(300, 600, 100, 100);
    ASSERT_TRUE(overlay->present("Tap the source", target));
    f.frame();
    EXPECT_TRUE(overlay->is_open());
    EXPECT_FALSE(overlay->is_demonstration());
    EXPECT_TRUE(encloses(overlay->spotlight_rect(), target));
    // The blocker over the hole belongs to demonstrations; if it were visible in a live step, the
    // target could not be used.
    EXPECT_FALSE(part("HoleBlocker")->is_visible());
    for (const char* d : {"Top", "Bottom", "Left", "Right"}) {
        EXPECT_TRUE(part(d)->is_visible_in_tree()) << d;
        EXPECT_EQ(part(d)->mouse_filter(), MouseFilter::Stop) << d;
        // The point is the centre of the target, which spans 300 to 400 across and 600 to 700
        // down.
        EXPECT_FALSE(part(d)->global_rect().has_point({350, 650})) << d;
    }
    EXPECT_EQ(f.ui.control_at({4, 4}), part("Top"));
    // The dimmers and the spotlight cover the whole overlay, and only the spotlight lets through.
    Rect2 spot = overlay->spotlight_rect();
    // A step of 37 gives 30 columns and 52 rows, 1560 points in all. That is fine enough to land
    // inside the spotlight several times and along the seams between the dimmers.
    for (double y = 2; y < 1920; y += 37)
        for (double x = 2; x < 1080; x += 37) {
            Control* hit = f.ui.control_at({x, y});
            if (spot.has_point({x, y})) EXPECT_EQ(hit, beneath) << x << "," << y;
            else EXPECT_TRUE(is_overlay_part(hit)) << x << "," << y;
        }
    tap({350, 650});
    EXPECT_EQ(seen.beneath, 1) << "the real target takes the player's gesture";
    // This tap lands on a dimmer, so the count has to stay at 1.
    tap({900, 200});
    EXPECT_EQ(seen.beneath, 1);
}

TEST_F(GuidedOverlayTest, SkipAnnouncesSkippedOnlyAndCloseUnblocks) {
    ASSERT_TRUE(overlay->present("Tap the source", {300, 600, 100, 100}));
    f.frame();
    // With no Continue button, the player can only do the gesture or skip.
    EXPECT_FALSE(part("Instruction/Content/Continue")->is_visible()) << "a live step moves on by the gesture";
    tap(rect_of("Instruction/Content/Skip").center());
    EXPECT_EQ(seen.skipped, 1);
    EXPECT_EQ(seen.advanced, 0);
    overlay->close();
    // The second call checks that closing an overlay that is already closed does no harm.
    overlay->close();
    EXPECT_FALSE(overlay->is_open());
    f.frame();
    EXPECT_EQ(f.ui.control_at({4, 4}), beneath);
}

TEST_F(GuidedOverlayTest, DemonstrationBlocksTheTargetAndOffersContinue) {
    overlay->set_action_text_keys("TUTORIAL_SKIP", "TUTORIAL_NEXT");
    // The second rectangle is where the drag ends. The two flags are reduced motion, off here, and
    // demonstration, on.
    ASSERT_TRUE(overlay->present("Drag one onto the other", {220, 720, 100, 100}, {620, 720, 100, 100}, false, true));
    f.frame();
    EXPECT_TRUE(overlay->is_demonstration());
    EXPECT_TRUE(part("HoleBlocker")->is_visible_in_tree());
    // The point is the centre of the first rectangle, 220 + 50 and 720 + 50, which a live step
    // would leave open.
    EXPECT_EQ(f.ui.control_at({270, 770}), part("HoleBlocker"));
    auto* next = overlay->get_node_as<Button>("Instruction/Content/Continue");
    auto* skip = overlay->get_node_as<Button>("Instruction/Content/Skip");
    EXPECT_TRUE(next->is_visible_in_tree());
    EXPECT_EQ(next->shown_text(), "Continue");
    EXPECT_EQ(skip->shown_text(), "Skip tour");
    tap({270, 770});
    // The blocker swallowed the tap: nothing reached the board, although the spotlight was hit.
    EXPECT_EQ(seen.beneath, 0);
    tap(next->global_rect().center());
    EXPECT_EQ(seen.advanced, 1);
    EXPECT_EQ(seen.skipped, 0);

    // The keys change while the step is open, and the label has to follow at once: no frame runs
    // before it is read.
    overlay->set_action_text_keys("TOUR_SKIP_UNKNOWN", "TUTORIAL_NEXT");
    EXPECT_EQ(skip->shown_text(), "TOUR_SKIP_UNKNOWN") << "a key without translation shows as itself";
}

TEST_F(GuidedOverlayTest, CardKeepsItsHeightAndStaysOnScreenWhereverTheTargetIs) {
    const Rect2 screen(0, 0, 1080, 1920);
    // The targets sit near the four corners, in the middle and partly off screen. The last one
    // shows only 50 by 50 of its 150 by 150 pixels.
    for (Rect2 target : {Rect2(60, 60, 200, 200), Rect2(880, 40, 180, 180), Rect2(0, 1780, 140, 140),
                         Rect2(900, 1700, 180, 200), Rect2(440, 900, 200, 200), Rect2(-100, -100, 150, 150)}) {
        ASSERT_TRUE(overlay->present("Tap the glowing source to make a new item.", target));
        f.frame();
        Rect2 card = rect_of("Instruction");
        EXPECT_EQ(card.size.y, KWGuidedGestureOverlay::CARD_HEIGHT) << target.left() << "," << target.top();
        EXPECT_TRUE(encloses(screen, card)) << target.left() << "," << target.top();
        // The spotlight is clipped to the screen first, because only its visible part can be
        // covered by the card.
        EXPECT_FALSE(card.intersects(overlay->spotlight_rect().intersection(screen)))
            << target.left() << "," << target.top();
        EXPECT_TRUE(encloses(card, rect_of("Instruction/Content/Message")));
        // A second frame catches a layout that settles on another height only after the first
        // pass.
        f.frame();
        EXPECT_EQ(rect_of("Instruction").size.y, KWGuidedGestureOverlay::CARD_HEIGHT) << "the next frame keeps it";
    }
}

TEST_F(GuidedOverlayTest, TheCardKeepsClearOfWhereADragEnds) {
    const Rect2 screen(0, 0, 1080, 1920);
    // The drags run down to the right, up to the left and down to the left, so the free space for
    // the card lies elsewhere each time.
    struct Case {
        Rect2 from, to;
    } cases[] = {{{100, 600, 120, 120}, {500, 900, 120, 120}},
                 {{500, 1300, 120, 120}, {300, 1000, 120, 120}},
                 {{800, 300, 120, 120}, {200, 700, 120, 120}}};
    for (const Case& c : cases) {
        ASSERT_TRUE(overlay->present("Drag one item onto its twin.", c.from, c.to));
        f.frame();
        const Rect2 card = rect_of("Instruction");
        EXPECT_TRUE(encloses(screen, card));
        // Both ends are checked, since a card that avoids only the start could hide the place
        // where the item has to be dropped.
        EXPECT_FALSE(card.intersects(c.from)) << c.from.top();
        EXPECT_FALSE(card.intersects(c.to)) << c.to.top();
    }
}

TEST_F(GuidedOverlayTest, ALongMessageGrowsTheCardButKeepsItOnScreen) {
    std::string text;
    // The sentence has 50 characters with its trailing space, so the message is 700 characters
    // long.
    for (int i = 0; i < 14; ++i) text += "Drag an item onto one just like it to merge them. ";
    ASSERT_TRUE(overlay->present(text, {440, 1500, 200, 200}));
    f.frame();
    Rect2 card = rect_of("Instruction");
    // CARD_HEIGHT is thus a minimum for the card: short messages keep it exactly and longer ones
    // go beyond it.
    EXPECT_GT(card.size.y, KWGuidedGestureOverlay::CARD_HEIGHT);
    EXPECT_TRUE(encloses(Rect2(0, 0, 1080, 1920), card));
    EXPECT_TRUE(encloses(card, rect_of("Instruction/Content/Message")));
}

TEST_F(GuidedOverlayTest, SpotlightFollowsItsTargetWhenItMoves) {
    // The two rectangles do not overlap, so the centre of one, (350,650), can never lie in a hole
    // cut tightly around the other, at (680,1160).
    Rect2 first(300, 600, 100, 100), moved(620, 1100, 120, 120);
    ASSERT_TRUE(overlay->present("Tap", first));
    f.frame();
    Rect2 card_before = rect_of("Instruction");
    ASSERT_TRUE(overlay->follow_target(moved));
    f.frame();
    EXPECT_TRUE(encloses(overlay->spotlight_rect(), moved));
    EXPECT_TRUE(is_overlay_part(f.ui.control_at(first.center()))) << "the old hole is blocked again";
    EXPECT_EQ(f.ui.control_at(moved.center()), beneath);
    EXPECT_NE(rect_of("Instruction"), card_before);
    EXPECT_FALSE(rect_of("Instruction").intersects(overlay->spotlight_rect()));
    // Presenting again replaces the step the same way.
    ASSERT_TRUE(overlay->present("Tap", first));
    f.frame();
    EXPECT_EQ(f.ui.control_at(first.center()), beneath);
    EXPECT_TRUE(is_overlay_part(f.ui.control_at(moved.center())));
    // An empty rectangle is refused here as in present, but the spotlight stays on the current
    // target instead of the step being closed.
    EXPECT_FALSE(overlay->follow_target({}));
    EXPECT_TRUE(encloses(overlay->spotlight_rect(), first));
    overlay->close();
    // Following needs an open step; after close even a good rectangle is refused.
    EXPECT_FALSE(overlay->follow_target(moved));
}

TEST_F(GuidedOverlayTest, TheGestureRepeatsUnlessMotionIsReduced) {
    Rect2 from(220, 720, 100, 100), to(620, 720, 100, 100);
    ASSERT_TRUE(overlay->present("Drag", from, to, true));
    EXPECT_TRUE(overlay->is_open());
    EXPECT_FALSE(overlay->is_processing());
    // Thirty frames are half a second, time enough for a moving touch to have left the start.
    for (int i = 0; i < 30; ++i) f.frame();
    EXPECT_EQ(overlay->gesture_point(), from.center());
    EXPECT_FALSE(overlay->is_processing());
    // With motion reduced the trail is what still shows the direction of the drag.
    EXPECT_TRUE(part("Gesture/Trail")->is_visible());

    ASSERT_TRUE(overlay->present("Drag", from, to, false));
    EXPECT_TRUE(overlay->is_processing());
    double furthest = 0;
    // The period is in seconds and the frames come at 60 a second, so this is one whole round.
    int period = static_cast<int>(KWGuidedGestureOverlay::DRAG_PERIOD * 60);
    for (int i = 0; i < period; ++i) {
        f.frame();
        // The largest x is kept because the touch does not stay at the far end. It has to reach
        // 670, the centre of the second rectangle, having started at 270.
        furthest = std::max(furthest, overlay->gesture_point().x);
    }
    EXPECT_NEAR(furthest, to.center().x, 1.0) << "the touch travels to the second rectangle";
    // A new round starts back on the target.
    f.frame();
    EXPECT_NEAR(overlay->gesture_point().x, from.center().x, 1.0);

    // Without a second rectangle the gesture is a tap, which has no trail to draw.
    ASSERT_TRUE(overlay->present("Tap", from, {}, false));
    for (int i = 0; i < 40; ++i) f.frame();
    EXPECT_EQ(overlay->gesture_point(), from.center()) << "a tap stays on its target";
    EXPECT_FALSE(part("Gesture/Trail")->is_visible());
}

TEST(GuidedOverlayScene, IsAKitScreen) {
    // The registry can build the scene only once it is registered under its path.
    KWGuidedGestureOverlay::register_scene();
    auto node = SceneRegistry::instance().instantiate(KWGuidedGestureOverlay::SCENE_PATH);
    // The node keeps ownership; this pointer is only a typed view of it and is null if the
    // registry built another type.
    auto* overlay = dynamic_cast<KWGuidedGestureOverlay*>(node.get());
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(overlay->is_open()) << "it starts closed";
    for (const char* path : {"Top", "Bottom", "Left", "Right", "HoleBlocker", "Instruction", "Instruction/Content",
                             "Instruction/Content/Message", "Instruction/Content/Skip", "Instruction/Content/Continue"})
        EXPECT_NE(overlay->get_node(path), nullptr) << path;
    // A theme finds its styles by these role names, so renaming one would leave the card or its
    // message without the look a host gives it.
    EXPECT_EQ(overlay->get_node_as<Control>("Instruction")->theme_role(), Name("GuidedTourCard"));
    EXPECT_EQ(overlay->get_node_as<Control>("Instruction/Content/Message")->theme_role(), Name("GuidedTourMessage"));
}
}  // namespace
