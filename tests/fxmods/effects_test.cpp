// The kit's game-feel effects, dressing and count-up label: their published curves, their
// lifecycles frame by frame, and what they hand the host.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "addons/keelwork/modules/effects/kw_confetti_burst_component.h"
#include "addons/keelwork/modules/effects/kw_count_up_label.h"
#include "addons/keelwork/modules/effects/kw_dust_puff_component.h"
#include "addons/keelwork/modules/effects/kw_effects_layer.h"
#include "addons/keelwork/modules/effects/kw_level_intro.h"
#include "addons/keelwork/modules/effects/kw_score_popup_component.h"
#include "addons/keelwork/modules/effects/kw_screen_flash.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tests/ui/ui_fixture.h"

namespace {

// ---- Screen flash ----

TEST(ScreenFlash, FlashCurve) {
    // Each case pairs an age with the exact opacity wanted at it.
    struct Case {
        double t, want;
    };
    // The last three arguments are the rise time, the fall time and the peak. At 0.025 the rise of
    // 0.05 is half done, so the opacity is half of 0.55, which is 0.275. At 0.05 + 0.25 = 0.3 the
    // fall is over. Ages before the start and long after the end give 0, so a caller need not
    // clamp the age first.
    for (Case c : {Case{-1, 0}, Case{0, 0}, Case{0.025, 0.275}, Case{0.05, 0.55}, Case{0.3, 0}, Case{5, 0}})
        EXPECT_NEAR(KWScreenFlash::alpha_at(c.t, 0.05, 0.25, 0.55), c.want, 1e-12) << c.t;
    // Inside the fall only the order is checked: 0.1 must be brighter than 0.2, and both must lie
    // strictly between the peak and zero. The exact shape of the fall is left open here.
    double a = KWScreenFlash::alpha_at(0.1, 0.05, 0.25, 0.55);
    double b = KWScreenFlash::alpha_at(0.2, 0.05, 0.25, 0.55);
    EXPECT_GT(a, b);
    EXPECT_GT(b, 0);
    EXPECT_LT(a, 0.55);
}

// The flash is added after the button as a sibling, so it lies over it. The test asks for the
// control under one point before and during the flash, then sends a real press through it, because
// a covering layer that caught input would block the game beneath.
TEST(ScreenFlash, FlashesOverWhatItCoversWithoutTakingInput) {
    UiFixture f;
    auto* button = f.scene->make_child<Button>("Beneath", "Go");
    // The last two numbers are a size, so the button reaches from 100 to 220 downwards and holds
    // the point (200, 150) used below.
    button->set_rect({100, 100, 300, 120});
    auto* flash = f.scene->make_child<KWScreenFlash>();
    f.frame();
    EXPECT_EQ(flash->get_opacity(), 0);
    EXPECT_EQ(f.ui.control_at({200, 150}), button);

    flash->flash(Color(1, 0, 0));
    EXPECT_EQ(flash->get_color(), Color(1, 0, 0));
    EXPECT_TRUE(flash->is_flashing());
    // A step of 0.05 ends exactly at the top of the rise, the one moment where the component's
    // default settings show their peak of 0.55.
    f.frame({}, 0.05);
    EXPECT_NEAR(flash->get_opacity(), 0.55, 1e-12);
    EXPECT_EQ(f.ui.control_at({200, 150}), button);
    int pressed = 0;
    button->pressed.connect([&] { ++pressed; });
    // The tap arrives in the same frame that carries the flash past its end, so one step checks
    // both that the press gets through and that the flash then stops processing.
    f.frame({UiFixture::press({200, 150}), UiFixture::release({200, 150})}, 1.0);
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(flash->is_flashing());
    EXPECT_EQ(flash->get_opacity(), 0.0);
    EXPECT_FALSE(flash->is_processing());
}

// Reduced motion is checked both ways round: set before a flash is asked for, and set while one is
// running.
TEST(ScreenFlash, ReducedMotionShowsNoFlash) {
    UiFixture f;
    auto* flash = f.scene->make_child<KWScreenFlash>();
    flash->set_reduced_motion(true);
    flash->flash();
    EXPECT_FALSE(flash->is_flashing());
    f.frame({}, 0.05);
    EXPECT_EQ(flash->get_opacity(), 0.0);
    // Switched on during a flash, it ends it.
    flash->set_reduced_motion(false);
    flash->flash();
    // 0.04 is still inside the rise, so the flash is under way and visible when the setting
    // changes.
    f.frame({}, 0.04);
    EXPECT_GT(flash->get_opacity(), 0);
    // No frame runs between this call and the checks, so the setter itself has to end the flash
    // and clear the opacity.
    flash->set_reduced_motion(true);
    EXPECT_FALSE(flash->is_flashing());
    EXPECT_EQ(flash->get_opacity(), 0.0);
}

// ---- Score popups ----

TEST(ScorePopups, Curves) {
    using P = KWScorePopupComponent;
    // The second argument is the lifetime. 0.3 of 0.9 is a third of it, where the text is still
    // fully opaque; 0.675 is three quarters, inside the fade; at 0.9 nothing is left.
    EXPECT_EQ(P::alpha_at(0.3, 0.9), 1.0);
    EXPECT_GT(P::alpha_at(0.675, 0.9), 0.0);
    EXPECT_LT(P::alpha_at(0.675, 0.9), 1.0);
    EXPECT_EQ(P::alpha_at(0.9, 0.9), 0.0);
    // At half its life the popup has passed half of the 48 it climbs, so the climb is quick at
    // first and slows down. Past the lifetime it stays at 48, and before the start it stays at 0.
    EXPECT_GT(P::rise_at(0.45, 0.9, 48), 24);
    EXPECT_EQ(P::rise_at(0.9, 0.9, 48), 48);
    EXPECT_EQ(P::rise_at(5.0, 0.9, 48), 48);
    EXPECT_EQ(P::rise_at(-1, 0.9, 48), 0);
    // The text starts a quarter too large and has settled to its own size by a third of its life.
    EXPECT_EQ(P::scale_at(0, 0.9), 1.25);
    EXPECT_EQ(P::scale_at(0.3, 0.9), 1.0);
    EXPECT_GT(P::scale_at(0.1, 0.9), 1.0);
    // It only ever rises, and fades only once it is past half its life.
    for (double t = 0; t < 0.9; t += 0.05) {
        // Neighbouring samples may be equal, since the opacity is flat through the first half and
        // both curves are clamped at the end. What is ruled out is a step back down or a return of
        // opacity.
        EXPECT_LE(P::rise_at(t, 0.9, 48), P::rise_at(t + 0.05, 0.9, 48));
        EXPECT_GE(P::alpha_at(t, 0.9), P::alpha_at(t + 0.05, 0.9));
    }
}

// With room for two, the third popup pushes out the first. The count drops at once, while the
// label itself is only queued for deletion, which is why the pointer to it can still be read
// before the next frame.
TEST(ScorePopups, TheOldestGoesFirstAndTheComponentRestsWhenAllAreGone) {
    UiFixture f;
    auto* popups = f.scene->make_child<KWScorePopupComponent>();
    popups->set_maximum(2);
    Label* first = popups->show_popup("+100", {300, 600});
    EXPECT_EQ(first->shown_text(), "+100");
    EXPECT_EQ(first->scale(), Vec2(1.25, 1.25));
    // The point handed in is the centre of the text, even while it is drawn at 1.25 times its
    // size.
    EXPECT_EQ(first->global_rect().center(), Vec2(300, 600));
    popups->show_popup("+200", {500, 600});
    Label* third = popups->show_popup("+300", {700, 600});
    EXPECT_EQ(popups->get_active_count(), 2);
    EXPECT_TRUE(first->is_queued_for_deletion());
    EXPECT_TRUE(popups->is_processing());
    // 0.3 is long enough for the scale to settle but not for the popup to end, so its upward
    // movement can be read from the label.
    f.frame({}, 0.3);
    EXPECT_EQ(third->scale(), Vec2(1.0, 1.0));
    EXPECT_LT(third->global_rect().center().y, 600);
    f.frame({}, 1.0);
    EXPECT_EQ(popups->get_active_count(), 0);
    EXPECT_FALSE(popups->is_processing());
    // A maximum of zero is refused and the earlier value of 2 stays in force.
    popups->set_maximum(0);
    EXPECT_EQ(popups->get_maximum(), 2);
}

// Position and opacity have to follow from the age alone. If each frame added its own movement to
// the last, the curved climb would end up elsewhere at another frame rate.
TEST(ScorePopups, APopupLandsWhereverTheStepsFall) {
    // Sixty small steps or one big one: the same place at the same age.
    UiFixture a, b;
    auto* pa = a.scene->make_child<KWScorePopupComponent>();
    auto* pb = b.scene->make_child<KWScorePopupComponent>();
    Label* la = pa->show_popup("+5", {400, 800});
    Label* lb = pb->show_popup("+5", {400, 800});
    // Thirty steps of 0.01 make the same age as the single step of 0.3 below. The sum is not exact
    // in floating point, hence the small tolerance.
    for (int i = 0; i < 30; ++i) a.frame({}, 0.01);
    b.frame({}, 0.3);
    EXPECT_NEAR(la->position().y, lb->position().y, 1e-9);
    EXPECT_NEAR(la->modulate().a, lb->modulate().a, 1e-9);
}

// ---- Level intro ----

TEST(LevelIntro, Curves) {
    using I = KWLevelIntro;
    // The first argument is the share of the intro that has passed, from 0 to 1. The title drops
    // in from 3.4 times its size while fading in, is in place by 0.3, grows by less than 5% up to
    // the middle, and ends at 7 times its size.
    EXPECT_EQ(I::title_at(0, false).scale, 3.4);
    EXPECT_EQ(I::title_at(0, false).opacity, 0.0);
    EXPECT_EQ(I::title_at(0.3, false).opacity, 1.0);
    EXPECT_NEAR(I::title_at(0.3, false).scale, 1.0, 0.01);
    EXPECT_GT(I::title_at(0.5, false).scale, 1.0);
    EXPECT_LT(I::title_at(0.5, false).scale, 1.05);
    EXPECT_EQ(I::title_at(1, false).scale, 7.0);
    // With the second argument true the scale stays at 1 at each sampled share.
    for (double p : {0.0, 0.2, 0.5, 0.9, 1.0}) EXPECT_EQ(I::title_at(p, true).scale, 1.0) << p;
    // The shade is clear at both ends and full in the middle.
    EXPECT_EQ(I::shade_at(0), 0.0);
    EXPECT_EQ(I::shade_at(0.5), 1.0);
    EXPECT_EQ(I::shade_at(1), 0.0);
    EXPECT_EQ(I::zoom_scale(0), 3.0);
    // The zoom runs from 3 to 1 over 1.5. Halfway, a cubic ease-out leaves an eighth of the
    // distance: 1 + 2 * 0.125 = 1.25. After 1.5 it holds at 1.
    EXPECT_DOUBLE_EQ(I::zoom_scale(0.75), 1.25);
    EXPECT_EQ(I::zoom_scale(1.5), 1.0);
    EXPECT_EQ(I::zoom_scale(2.0), 1.0);
}

TEST(LevelIntro, PlaysOnceAnnouncingTheEndAndPlaysAgain) {
    UiFixture f;
    auto* intro = f.scene->make_child<KWLevelIntro>();
    int finished = 0;
    intro->finished.connect([&] { ++finished; });
    EXPECT_FALSE(intro->is_visible());
    intro->play("Isle 3", "The salt marsh");
    EXPECT_TRUE(intro->is_visible());
    // The starting pose is in place as soon as play returns, so the first frame drawn can't show
    // the title at its resting size.
    EXPECT_EQ(intro->get_title_label()->scale(), Vec2(3.4, 3.4));
    f.frame({}, 0.9);
    EXPECT_TRUE(intro->is_playing());
    EXPECT_EQ(finished, 0);
    f.frame({}, 2.0);
    EXPECT_FALSE(intro->is_playing());
    EXPECT_FALSE(intro->is_visible());
    EXPECT_EQ(finished, 1);
    // A further second after the end must not announce it again; hosts may start the next step of
    // the game from this signal.
    f.frame({}, 1.0);
    EXPECT_EQ(finished, 1);

    intro->set_reduced_motion(true);
    // Played without a second text, the intro hides the subtitle left from the round before.
    intro->play("Isle 4");
    EXPECT_FALSE(intro->get_subtitle_label()->is_visible());
    f.frame({}, 0.2);
    EXPECT_EQ(intro->get_title_label()->scale(), Vec2(1, 1));
    // Reduced motion drops the scaling but not the ending: after enough ordinary frames, finished
    // has to arrive as before, or a host waiting on it would hang.
    for (int i = 0; i < 120; ++i) f.frame();
    EXPECT_EQ(finished, 2);
}

// ---- Dust puffs ----

TEST(DustPuffs, HarderLandingsThrowMoreDustAndItAllSettles) {
    UiFixture f;
    auto* dust = f.scene->make_child<KWDustPuffComponent>();
    // A fixed seed makes the speck counts and their flight the same on each run.
    dust->random.seed(7);
    // A landing this soft throws nothing, and the component is not woken for it.
    EXPECT_EQ(dust->puff({300, 1500}, 10), 0);
    EXPECT_FALSE(dust->is_processing());
    int medium = dust->puff({500, 1500}, 120);
    EXPECT_GE(medium, 2);
    // The last argument is a direction of length 1 (0.36 + 0.64), for a surface that is not level.
    // The speed is high enough to reach the speck limit.
    int hard = dust->puff({700, 1500}, 900, {0.6, -0.8});
    EXPECT_EQ(hard, dust->get_most_specks());
    EXPECT_GT(hard, medium);
    // Puffs add up: the second does not replace the specks of the first.
    EXPECT_EQ(dust->get_active_count(), medium + hard);
    EXPECT_TRUE(dust->is_processing());
    f.frame({}, 1.1);
    EXPECT_EQ(dust->get_active_count(), 0);
    EXPECT_FALSE(dust->is_processing());
}

TEST(DustPuffs, SpeckCountFollowsTheLandingSpeed) {
    int last = 0;
    // The sweep carries the previous count along, so a faster landing may never give fewer specks
    // than a slower one, and the limit of 14 holds throughout.
    for (double speed = 0; speed <= 1200; speed += 30) {
        int n = KWDustPuffComponent::speck_count_for(speed, 14);
        EXPECT_GE(n, last) << speed;
        EXPECT_LE(n, 14);
        if (speed > KWDustPuffComponent::DUST_THRESHOLD) {
            EXPECT_GE(n, 2) << speed;
        }
        last = n;
    }
    EXPECT_EQ(KWDustPuffComponent::speck_count_for(900, 5), 5);
    // The limit wins over the minimum of two specks that a landing above the threshold otherwise
    // gets.
    EXPECT_EQ(KWDustPuffComponent::speck_count_for(900, 1), 1);
    EXPECT_EQ(KWDustPuffComponent::speck_count_for(900, 0), 0);
    // NaN has to be caught before the count is made, since converting it to an int is undefined in
    // C++.
    EXPECT_EQ(KWDustPuffComponent::speck_count_for(NAN, 14), 0);
}

// ---- Confetti ----

TEST(ConfettiBurst, ABurstReplacesTheLastAndEndsWithItsLifetime) {
    UiFixture f;
    auto* confetti = f.scene->make_child<KWConfettiBurstComponent>();
    confetti->set_particle_count(8);
    EXPECT_FALSE(confetti->is_processing());
    confetti->burst({120, 240});
    EXPECT_EQ(confetti->global_position(), Vec2(120, 240));
    EXPECT_TRUE(confetti->is_processing());
    EXPECT_EQ(confetti->get_active_particle_count(), 8);
    EXPECT_EQ(confetti->get_active_shape_count(), 3);
    f.frame({}, 0.5);
    confetti->burst({20, 40});
    // Still 8 and not 16: the second burst takes over the pieces of the first, which were in
    // mid-flight.
    EXPECT_EQ(confetti->get_active_particle_count(), 8);
    EXPECT_EQ(confetti->global_position(), Vec2(20, 40));
    // The lifetime counts from the second burst. The half second spent on the first one does not
    // shorten it.
    f.frame({}, confetti->get_lifetime() + 0.1);
    EXPECT_FALSE(confetti->is_processing());
    EXPECT_EQ(confetti->get_active_particle_count(), 0);
    EXPECT_EQ(confetti->get_active_shape_count(), 0);
}

TEST(ConfettiBurst, ShapesAreDealtSoEveryKindFlies) {
    // The component is used here without a scene tree, so burst has to set up its pieces without
    // waiting for a frame.
    KWConfettiBurstComponent confetti;
    for (int count : {1, 2, 3, 5}) {
        confetti.set_particle_count(count);
        confetti.burst({0, 0});
        // Three kinds are dealt in turn, so 2 pieces show 2 kinds and 5 pieces show 3. Kinds
        // picked at random could repeat and fail this.
        EXPECT_EQ(confetti.get_active_shape_count(), std::min(count, 3)) << count;
    }
}

// ---- Effects layer ----

TEST(EffectsLayer, FlashesAndPopsGoByTheirOwnAge) {
    using L = KWEffectsLayer;
    UiFixture f;
    auto* layer = f.scene->make_child<KWEffectsLayer>();
    layer->add_flash({100, 100}, 40, Color(1, 1, 0));
    layer->add_flash({300, 100}, 40, Color(0, 1, 1));
    f.frame({}, 0.5 * L::FLASH_TIME);
    EXPECT_EQ(layer->get_flashes().size(), 2u);
    // The two steps make 1.1 times the flash's life, so both flashes are gone, while after the
    // first step neither was.
    f.frame({}, 0.6 * L::FLASH_TIME);
    EXPECT_TRUE(layer->get_flashes().empty());

    layer->add_flash({100, 100}, 40, Color(1, 1, 0));
    f.frame({}, 0.8 * L::FLASH_TIME);
    layer->add_flash({500, 500}, 20, Color(1, 0, 1));
    // The first flash is now at 1.2 of its life and the second at 0.4. Only the second may remain,
    // which a clock shared by both would get wrong.
    f.frame({}, 0.4 * L::FLASH_TIME);
    ASSERT_EQ(layer->get_flashes().size(), 1u);
    EXPECT_EQ(layer->get_flashes()[0].point, Vec2(500, 500));

    layer->add_pop({600, 900}, 50, Color(1, 0.5, 0));
    ASSERT_EQ(layer->get_pops().size(), 1u);
    const auto& drops = layer->get_pops()[0].drops;
    EXPECT_EQ(static_cast<int>(drops.size()), L::POP_DROPLETS);
    bool uneven = false;
    // One droplet whose distance differs from the first by 0.01 is enough: the splash must not be
    // a perfect ring.
    for (const Vec2& d : drops) uneven |= std::abs(d.length() - drops[0].length()) >= 0.01;
    EXPECT_TRUE(uneven);
    f.frame({}, 0.5 * L::POP_TIME);
    EXPECT_EQ(layer->get_pops().size(), 1u);
    f.frame({}, 0.6 * L::POP_TIME);
    EXPECT_TRUE(layer->get_pops().empty());
}

TEST(EffectsLayer, ClearingLeavesThePromptAndEveryFrameAsksForARedraw) {
    UiFixture f;
    auto* layer = f.scene->make_child<KWEffectsLayer>();
    EXPECT_FALSE(layer->is_replay_prompt_shown());
    layer->add_flash({100, 100}, 40, Color(1, 1, 0));
    layer->add_pop({200, 200}, 40, Color(1, 1, 0));
    layer->set_replay_prompt(true, {540, 960});
    EXPECT_TRUE(layer->is_replay_prompt_shown());
    EXPECT_EQ(layer->get_replay_point(), Vec2(540, 960));
    // Read after the effects and the prompt are set up, so that only requests made from here on
    // are counted.
    uint64_t before = layer->get_redraw_requests();
    f.frame();
    f.frame();
    EXPECT_EQ(layer->get_redraw_requests(), before + 2);
    // Despite its name this empties the pops as well, and leaves the replay prompt alone.
    layer->clear_flashes();
    EXPECT_TRUE(layer->get_flashes().empty());
    EXPECT_TRUE(layer->get_pops().empty());
    EXPECT_TRUE(layer->is_replay_prompt_shown());
    layer->set_replay_prompt(false);
    EXPECT_FALSE(layer->is_replay_prompt_shown());
    f.frame();
    f.frame();
    // Four frames, four requests: the layer asks once per frame even with nothing left to show,
    // and neither clearing nor hiding the prompt adds a request.
    EXPECT_EQ(layer->get_redraw_requests(), before + 4);
}

// ---- Count-up label ----

TEST(CountUpLabel, CurveAndLength) {
    // The arguments are start, target, age and duration. Halfway, a cubic ease-out has an eighth
    // of the way left: 1000 * (1 - 0.125) = 875.
    EXPECT_EQ(KWCountUpLabel::value_at(0, 1000, 0.5, 1), 875);
    // A duration of zero gives the target directly and must not lead to a division by zero.
    EXPECT_EQ(KWCountUpLabel::value_at(5, 1000, 0.3, 0), 1000);
    EXPECT_EQ(KWCountUpLabel::value_at(0, 1000, 7, 1), 1000);
    EXPECT_EQ(KWCountUpLabel::value_at(0, 1000, -1, 1), 0);
    // The length of a count grows with the distance but stays between 0.4 and 1.6, however large
    // the numbers are.
    EXPECT_DOUBLE_EQ(KWCountUpLabel::duration_for(0, 0), 0.4);
    EXPECT_DOUBLE_EQ(KWCountUpLabel::duration_for(0, 1e12), 1.6);
    EXPECT_DOUBLE_EQ(KWCountUpLabel::duration_for(0, 1e300), 1.6);
    double last = 0.4;
    for (double d : {10.0, 1e3, 1e6, 1e9}) {
        double len = KWCountUpLabel::duration_for(500, 500 + d);
        // Each larger distance takes strictly longer than the last, and even 1e9 stays below the
        // cap. Counting down takes as long as counting up.
        EXPECT_GT(len, last);
        EXPECT_LT(len, 1.6);
        EXPECT_DOUBLE_EQ(len, KWCountUpLabel::duration_for(500 + d, 500));
        last = len;
    }
    // -0.2 rounds to negative zero, which must not be shown as "-0".
    EXPECT_EQ(KWCountUpLabel::format_value(-0.2, ""), "0");
    // Halves round away from zero. Plain printf rounding goes to the even neighbour and would give
    // 86.
    EXPECT_EQ(KWCountUpLabel::format_value(86.5, "%"), "87%");
    // Past what fits any small buffer, every digit still shows.
    for (double huge : {1e63, -1e63, 1e300}) {
        std::string shown = KWCountUpLabel::format_value(huge, "%");
        ASSERT_EQ(shown.back(), '%');
        // The suffix is cut off and the digits read back; exact equality shows that none were lost
        // or replaced.
        EXPECT_EQ(std::stod(shown.substr(0, shown.size() - 1)), huge) << shown;
    }
}

TEST(CountUpLabel, CountsUpAndLandsExactlyOnce) {
    UiFixture f;
    auto* label = f.scene->make_child<KWCountUpLabel>();
    label->set_suffix("%");
    int finished = 0;
    label->finished.connect([&] { ++finished; });
    label->count_to(87);
    // The starting value is shown before a frame has run.
    EXPECT_EQ(label->shown_text(), "0%");
    EXPECT_TRUE(label->is_processing());
    EXPECT_EQ(label->get_target(), 87);
    // 0.2 is below the shortest count of 0.4, so the number is sure to be on its way. The stoi
    // below stops at the percent sign.
    f.frame({}, 0.2);
    std::string mid = label->shown_text();
    ASSERT_EQ(mid.back(), '%');
    int value = std::stoi(mid);
    EXPECT_GT(value, 0);
    EXPECT_LT(value, 87);
    f.frame({}, 5);
    EXPECT_EQ(label->shown_text(), "87%");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(label->is_processing());
    f.frame({}, 1);
    EXPECT_EQ(finished, 1);
    // A later count starts from what is shown.
    label->count_to(100);
    EXPECT_EQ(label->shown_text(), "87%");
    // NaN is ignored, and the count to 100 goes on.
    label->count_to(NAN);
    EXPECT_EQ(label->get_target(), 100);
}

TEST(CountUpLabel, UnderReducedMotionTheNumberIsSimplyThere) {
    UiFixture f;
    auto* label = f.scene->make_child<KWCountUpLabel>();
    label->set_suffix("%");
    label->set_reduced_motion(true);
    int finished = 0;
    label->finished.connect([&] { ++finished; });
    // The length of 3 asked for is overridden: text, state and the finished signal are settled
    // before the call returns.
    label->count_to(12, 3);
    EXPECT_EQ(label->shown_text(), "12%");
    EXPECT_FALSE(label->is_processing());
    EXPECT_EQ(finished, 1);
    // And it lands a count under way when switched on.
    label->set_reduced_motion(false);
    label->count_to(5000, 3);
    f.frame({}, 0.1);
    // The setter lands the count itself, without a frame, and announces it once like an ordinary
    // ending.
    label->set_reduced_motion(true);
    EXPECT_EQ(label->shown_text(), "5000%");
    EXPECT_EQ(finished, 2);
}

}  // namespace
