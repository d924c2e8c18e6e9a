/*
 * Drives pointer, wheel, text and key events through the UI root and checks which control gets
 * them and what it does. Events given to one frame are dispatched in order before the tree
 * advances, so a whole click or drag can happen within a single frame. A control that takes a
 * press holds the pointer until the release, unless a scroll drag or a pause takes it away. Layout
 * must have run before a test reads the place of a control that sits in a container, so such tests
 * run an empty frame first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/layer.h"
#include "platform/ui/button.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/panel_container.h"
#include "platform/ui/scroll_container.h"
#include "platform/ui/slider.h"
#include "platform/ui/tween.h"
#include "platform/ui/vbox_container.h"
#include "tests/ui/ui_fixture.h"

namespace {
// Records the pointer events a control is offered, and takes them or not.
class Probe : public Control {
public:
    Probe(std::string name, Rect2 r, MouseFilter filter, bool takes) : Control(std::move(name)), _takes(takes) {
        set_rect(r);
        set_mouse_filter(filter);
    }
    std::vector<InputEvent> seen;

protected:
    // The event is recorded before the answer is given, so one that is refused still counts as
    // offered.
    bool _gui_input(const InputEvent& e) override {
        seen.push_back(e);
        return _takes;
    }

private:
    bool _takes;
};

// Counts a button's three signals apart, since a cancelled press raises button_down and button_up
// but not pressed.
struct ButtonCounts : Trackable {
    int pressed = 0, down = 0, up = 0;
    // track_object ties each slot to this object, so the slots are cut when it is destroyed. The
    // tests declare their counters after the fixture, so the counters go first while the buttons
    // still live.
    void watch(Button* b) {
        b->pressed.connect(sigc::track_object([this] { ++pressed; }, *this));
        b->button_down.connect(sigc::track_object([this] { ++down; }, *this));
        b->button_up.connect(sigc::track_object([this] { ++up; }, *this));
    }
};

TEST(UiInput, HitTestingFallsThroughIgnoreAndClimbsThroughPass) {
    // The last three numbers are how many clicks each probe should be offered.
    const struct {
        MouseFilter top_filter;
        bool top_takes;
        size_t top_seen, parent_seen, below_seen;
    } cases[] = {
        {MouseFilter::Stop, false, 1, 0, 0},    // stops even when it does not take it
        {MouseFilter::Pass, false, 1, 1, 0},    // offered, then its parent
        {MouseFilter::Pass, true, 1, 0, 0},     // taken: goes no further
        {MouseFilter::Ignore, false, 0, 1, 0},  // not hit: the control beneath the point gets it
    };
    for (const auto& c : cases) {
        UiFixture f;
        // Below covers the whole area and is added first, so it lies under the others. Top sits at
        // (50, 50) inside a parent at (100, 100), so it starts at (150, 150) on screen and the
        // click at (200, 200) is (50, 50) in its own units.
        auto* below = f.scene->add(std::make_unique<Probe>("Below", Rect2(0, 0, 1080, 1920), MouseFilter::Stop, true));
        auto* parent = f.scene->add(std::make_unique<Probe>("Parent", Rect2(100, 100, 600, 600), MouseFilter::Ignore, true));
        auto* top = parent->add(std::make_unique<Probe>("Top", Rect2(50, 50, 200, 200), c.top_filter, c.top_takes));
        // A parent that ignores pointer hits is still offered what a child passes.
        parent->set_mouse_filter(MouseFilter::Pass);
        f.frame({UiFixture::press({200, 200}), UiFixture::release({200, 200})});
        // A click is a press and a release, two events, so half the number seen is the number of
        // clicks.
        EXPECT_EQ(top->seen.size() / 2, c.top_seen);
        EXPECT_EQ(parent->seen.size() / 2, c.parent_seen);
        EXPECT_EQ(below->seen.size() / 2, c.below_seen);
        if (!top->seen.empty()) {
            EXPECT_EQ(top->seen[0].position, Vec2(50, 50)) << "positions are local";
        }
    }
}

TEST(UiInput, ThePressingControlKeepsThePointerUntilTheReleaseWhereverItIs) {
    UiFixture f;
    auto* button = f.scene->make_child<Button>("Button", "OK");
    button->set_rect({100, 100, 300, 120});
    // Covers the point (700, 150) where the release comes, so it would record the events if the
    // button did not hold the pointer.
    auto* other = f.scene->add(std::make_unique<Probe>("Other", Rect2(600, 100, 300, 120), MouseFilter::Stop, true));
    ButtonCounts n;
    n.watch(button);
    f.frame({UiFixture::press({200, 150})});
    EXPECT_TRUE(button->is_down());
    f.frame({UiFixture::move({700, 150})});
    EXPECT_FALSE(button->is_down()) << "off the button it no longer shows pressed";
    f.frame({UiFixture::release({700, 150})});
    EXPECT_EQ(n.down, 1);
    EXPECT_EQ(n.up, 1);
    EXPECT_EQ(n.pressed, 0) << "a release outside is no press";
    EXPECT_TRUE(other->seen.empty()) << "the control under the release gets nothing of it";
    // The pointer leaves and comes back within one press, so only the place of the release decides
    // whether it counts.
    f.frame({UiFixture::press({200, 150}), UiFixture::move({700, 150}), UiFixture::move({210, 150}),
             UiFixture::release({210, 150})});
    EXPECT_EQ(n.pressed, 1) << "coming back before the release presses it";
}

TEST(UiInput, AScrollDragCancelsThePressBeneathIt) {
    UiFixture f;
    auto* scroll = f.scene->make_child<ScrollContainer>("Scroll");
    scroll->set_rect({0, 0, 1080, 1000});
    auto* list = scroll->make_child<VBoxContainer>("List");
    std::vector<Button*> rows;
    for (int i = 0; i < 12; ++i) {
        auto* b = list->make_child<Button>("Row" + std::to_string(i), "Row");
        // Twelve rows of at least 180 make 2160 in an area 1000 high, which leaves room for the
        // 200 of the drag and the wheel step after it without reaching the end.
        b->set_custom_minimum_size({0, 180});
        rows.push_back(b);
    }
    // The rows get their places from the containers, so the centre read below needs a layout
    // first.
    f.frame();
    ButtonCounts n;
    n.watch(rows[2]);
    Vec2 at = rows[2]->global_rect().center();
    f.frame({UiFixture::press(at)});
    EXPECT_TRUE(rows[2]->is_down());
    f.frame({UiFixture::move(at + Vec2{0, -10})});
    EXPECT_TRUE(rows[2]->is_down()) << "within the slop the press holds";
    // The first move goes beyond the slop and hands the pointer to the scroll area. Only the
    // second scrolls: from -100 to -300 is 200, not the full 300 since the press.
    f.frame({UiFixture::move(at + Vec2{0, -100}), UiFixture::move(at + Vec2{0, -300})});
    EXPECT_FALSE(rows[2]->is_down());
    EXPECT_EQ(f.ui.pointer_holder(), scroll);
    EXPECT_DOUBLE_EQ(scroll->scroll(), 200) << "it scrolls from where it took the pointer over";
    // The button's up signal came from the cancel, and this release, which now belongs to the
    // scroll area, must not add a second one.
    f.frame({UiFixture::release(at + Vec2{0, -300})});
    EXPECT_EQ(n.down, 1);
    EXPECT_EQ(n.up, 1);
    EXPECT_EQ(n.pressed, 0) << "the drag cancelled the press";

    // The wheel over a row climbs to the scroll area.
    double before = scroll->scroll();
    InputEvent wheel = InputEvent::pointer(InputType::Wheel, {540, 500});
    // A wheel of -1 in y raises the scroll by one step.
    wheel.wheel = {0, -1};
    f.frame({wheel});
    EXPECT_DOUBLE_EQ(scroll->scroll(), before + ScrollContainer::WHEEL_STEP);
}

TEST(UiInput, AButtonPressesWhileATweenFadesItsCard) {
    UiFixture f;
    auto* card = f.scene->make_child<PanelContainer>("Card");
    card->set_rect({200, 600, 680, 400});
    auto* button = card->make_child<Button>("Go", "Go");
    ButtonCounts n;
    n.watch(button);
    f.frame();
    // The card starts fully transparent and its alpha has no say in hit testing, so the button in
    // it can be pressed as soon as the fade begins.
    card->set_modulate(Color(1, 1, 1, 0));
    auto fade = Tween::create(*card);
    // The path after the colon animates the alpha alone and leaves the other colour channels as
    // they are.
    fade->tween_property(*card, "modulate:a", 1.0, 0.5);
    // Two frames are 1/30 s of a fade lasting half a second, so it is still under way when the
    // press comes.
    f.frame();
    f.frame();
    ASSERT_TRUE(fade->is_running());
    double alpha = card->modulate().a;
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 1);
    Vec2 at = button->global_rect().center();
    f.frame({UiFixture::press(at), UiFixture::release(at)});
    EXPECT_EQ(n.pressed, 1);
    EXPECT_GT(card->modulate().a, alpha) << "the fade goes on";
}

TEST(UiInput, UnderTheStopPausableControlsRefuseInputAndHaltTweensAlwaysOnesGoOn) {
    UiFixture f;
    auto* game = f.scene->make_child<Button>("Game", "Game");
    game->set_rect({0, 0, 500, 200});
    auto* card = f.scene->make_child<Button>("Card", "Card");
    card->set_rect({0, 400, 500, 200});
    // Only the card is set to run through a pause; the game button keeps the mode it was made
    // with, which stops with the tree.
    card->set_process_mode(ProcessMode::Always);
    ButtonCounts g, c;
    g.watch(game);
    c.watch(card);
    // A tween follows the process mode of the control it was created on, so these two part ways
    // once the tree is paused.
    auto game_tween = Tween::create(*game);
    game_tween->tween_property(*game, "modulate:a", 0.0, 1.0);
    auto card_tween = Tween::create(*card);
    card_tween->tween_property(*card, "modulate:a", 0.0, 1.0);
    // Both fades get going first, so the values taken at the pause lie part of the way.
    f.frame();
    f.frame();

    f.tree.set_paused(true);
    double game_alpha = game->modulate().a, card_alpha = card->modulate().a;
    // One click on each button: (100, 100) is on the game button and (100, 500) on the card.
    f.frame({UiFixture::press({100, 100}), UiFixture::release({100, 100}), UiFixture::press({100, 500}),
             UiFixture::release({100, 500})});
    f.frame();
    EXPECT_EQ(g.pressed, 0);
    EXPECT_EQ(c.pressed, 1);
    EXPECT_DOUBLE_EQ(game->modulate().a, game_alpha) << "the pausable tween halts";
    EXPECT_LT(card->modulate().a, card_alpha) << "the always tween runs";
    EXPECT_FALSE(game->accepts_input());

    f.tree.set_paused(false);
    // The clicks refused during the pause are not kept for later, so this one alone makes the
    // count 1.
    f.frame({UiFixture::press({100, 100}), UiFixture::release({100, 100})});
    EXPECT_EQ(g.pressed, 1);
    EXPECT_LT(game->modulate().a, game_alpha) << "and resumes where it stood";
}

TEST(UiInput, AStopDuringAPressCancelsIt) {
    UiFixture f;
    auto* game = f.scene->make_child<Button>("Game", "Game");
    game->set_rect({0, 0, 500, 200});
    ButtonCounts g;
    g.watch(game);
    f.frame({UiFixture::press({100, 100})});
    // The checks below follow with no frame between, so the pause itself must cancel the press and
    // let go of the pointer.
    f.tree.set_paused(true);
    EXPECT_EQ(g.up, 1);
    EXPECT_EQ(f.ui.pointer_holder(), nullptr);
    f.tree.set_paused(false);
    // The press was cancelled, so a release over the same button after the pause must not complete
    // it.
    f.frame({UiFixture::release({100, 100})});
    EXPECT_EQ(g.pressed, 0);
}

TEST(UiInput, SliderDragsAndLineEditTypes) {
    UiFixture f;
    auto* slider = f.scene->make_child<Slider>("Slider");
    // The 56 units beyond the travel are 28 at each end, so x = 128 is the value 0 and x = 528,
    // which is 400 of 800, is 50.
    slider->set_rect({100, 100, 856, 80});  // 800 units of travel
    slider->set_range(0, 100);
    slider->set_step(1);
    std::vector<double> values;
    slider->value_changed.connect([&values](double v) { values.push_back(v); });
    // The repeated move to 528 changes nothing and gives no second signal. The last move is far
    // outside the slider, which still gets it because it holds the pointer.
    f.frame({UiFixture::press({128, 140}), UiFixture::move({528, 140}), UiFixture::move({528, 140}),
             UiFixture::move({2000, 140}), UiFixture::release({2000, 140})});
    EXPECT_EQ(values, (std::vector<double>{50, 100})) << "pressed at 0 (no change), 50, then clamped to 100";

    auto* edit = f.scene->make_child<LineEdit>("Edit");
    edit->set_rect({100, 400, 600, 100});
    edit->set_max_length(5);
    // Text and key events have no position and go to the control with the focus, so the click must
    // come before the typing.
    f.frame({UiFixture::press({300, 450}), UiFixture::release({300, 450})});
    EXPECT_TRUE(edit->has_focus());
    InputEvent typed;
    typed.type = InputType::Text;
    // The limit of 5 keeps "hällo". The ä takes two bytes in UTF-8 but counts as one, so after the
    // backspace the length is 4 and not 5.
    typed.text = "hällo världen";
    InputEvent back;
    back.type = InputType::Key;
    back.key = Key::Backspace;
    back.pressed = true;
    f.frame({typed, back});
    EXPECT_EQ(edit->text(), "häll") << "five code points kept, then one erased";
    EXPECT_EQ(edit->length(), 4);
    f.frame({UiFixture::press({900, 900}), UiFixture::release({900, 900})});
    EXPECT_FALSE(edit->has_focus()) << "a press elsewhere takes the focus away";
    // With the focus gone the same text reaches no one, and the field keeps what it had.
    f.frame({typed});
    EXPECT_EQ(edit->text(), "häll");
}

TEST(UiInput, ZOrderAndTransformsDecideWhatIsHitAndWhere) {
    UiFixture f;
    auto* low = f.scene->add(std::make_unique<Probe>("Low", Rect2(100, 100, 400, 400), MouseFilter::Stop, true));
    auto* high = f.scene->add(std::make_unique<Probe>("High", Rect2(100, 100, 400, 400), MouseFilter::Stop, true));
    auto* raised = f.scene->add(std::make_unique<Probe>("Raised", Rect2(300, 300, 400, 400), MouseFilter::Stop, true));
    // Raised comes last in the tree but lower in z than the others: under them where they overlap.
    raised->set_z_index(-1);
    // The point (350, 350) lies inside all three, so only their order decides.
    f.frame({UiFixture::press({350, 350}), UiFixture::release({350, 350})});
    EXPECT_EQ(high->seen.size(), 2u) << "the later sibling is on top";
    EXPECT_TRUE(low->seen.empty());
    EXPECT_TRUE(raised->seen.empty());

    // Scaled about its centre to half size: the corner area no longer belongs to it, and local
    // positions are in its own unscaled units.
    high->set_pivot_offset({200, 200});
    // The pivot is at (300, 300) on screen, so at half size the control covers 200 to 400 both
    // ways. The point (150, 150) is now off it and falls to Low.
    high->set_scale({0.5, 0.5});
    f.frame({UiFixture::press({150, 150}), UiFixture::release({150, 150})});
    EXPECT_EQ(low->seen.size(), 2u);
    // Ten units from the pivot on screen are twenty in the control's own units at half scale, so
    // 310 becomes 200 + 10 / 0.5 = 220.
    f.frame({UiFixture::press({310, 310}), UiFixture::release({310, 310})});
    ASSERT_EQ(high->seen.size(), 4u);
    // Entries 0 and 1 are the first click, so the press of this one is at index 2.
    EXPECT_NEAR(high->seen[2].position.x, 220, 1e-9);
    EXPECT_NEAR(high->seen[2].position.y, 220, 1e-9);
    EXPECT_EQ(high->global_rect(), Rect2(200, 200, 200, 200));

    // A quarter turn about its centre maps a point back into its own frame.
    high->set_scale({1, 1});
    high->set_rotation(M_PI / 2);
    // The point is (150, -150) from the centre at (300, 300). Turned back a quarter it is (-150,
    // -150), and from the pivot at (200, 200) that gives (50, 50).
    Vec2 local = high->to_local({450, 150});  // the top-right corner region on screen
    EXPECT_NEAR(local.x, 50, 1e-9);
    EXPECT_NEAR(local.y, 50, 1e-9);
    Vec2 back = high->to_global(local);
    EXPECT_NEAR(back.x, 450, 1e-9);
    EXPECT_NEAR(back.y, 150, 1e-9);
}

TEST(UiInput, TheTooltipShowsAfterAHoverAndGoesOnAPress) {
    UiFixture f;
    auto* b = f.scene->make_child<Button>("Settings", "");
    b->set_rect({100, 100, 200, 200});
    b->set_tooltip_text("SETTINGS");
    b->set_accessible_name("SETTINGS");
    f.frame({UiFixture::move({150, 150})});
    EXPECT_EQ(f.ui.hovered(), b);
    EXPECT_TRUE(f.ui.shown_tooltip().empty()) << "not at once";
    // A second passes with the pointer at rest, long enough for the tooltip to come up.
    for (int i = 0; i < 60; ++i) f.frame();
    EXPECT_EQ(f.ui.shown_tooltip(), "SETTINGS");
    // The tooltip is a node under the tree's root, not under the scene or the button.
    auto* tip = f.tree.root()->get_node_as<Control>("Tooltip");
    ASSERT_TRUE(tip);
    EXPECT_TRUE(tip->is_visible());
    EXPECT_GT(tip->global_rect().left(), 150) << "beside the pointer";
    EXPECT_TRUE(b->is_hovered());
    // The press hides the tooltip but keeps its node, so tip can still be read afterwards.
    f.frame({UiFixture::press({150, 150})});
    EXPECT_TRUE(f.ui.shown_tooltip().empty());
    EXPECT_FALSE(tip->is_visible());
    f.frame({UiFixture::release({150, 150}), UiFixture::move({900, 900})});
    EXPECT_FALSE(b->is_hovered());
}
}  // namespace

namespace {
TEST(UiInput, AButtonShowsItsHoverAndLosesIt) {
    UiFixture f;
    auto* b = f.scene->make_child<Button>("B", "B");
    b->set_rect({100, 100, 200, 100});
    const Viewport window = Viewport::fit({540, 960});
    f.frame();
    // The state is read after drawing, and drawing here also settles the layer, so a later
    // needs_redraw speaks of a new change.
    b->layer()->rasterise(window);
    EXPECT_EQ(b->draw_state(), ButtonState::Normal);
    f.frame({UiFixture::move({150, 150})});
    EXPECT_EQ(b->draw_state(), ButtonState::Hover);
    EXPECT_TRUE(b->layer()->needs_redraw());
    // Drawn once more with the hover showing, so that the last check can be met only by the
    // pointer leaving.
    b->layer()->rasterise(window);
    f.frame({UiFixture::move({900, 900})});
    EXPECT_EQ(b->draw_state(), ButtonState::Normal);
    EXPECT_TRUE(b->layer()->needs_redraw()) << "leaving draws it again";
}
}  // namespace
