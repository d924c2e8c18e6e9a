// The kit's per-frame work in the running app allocates nothing: each component, busy with what
// it does every frame, costs no more allocations than an idle frame of the same app.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "addons/keelwork/modules/effects/kw_confetti_burst_component.h"
#include "addons/keelwork/modules/effects/kw_contact_shadow.h"
#include "addons/keelwork/modules/effects/kw_dust_puff_component.h"
#include "addons/keelwork/modules/effects/kw_effects_layer.h"
#include "addons/keelwork/modules/effects/kw_gloss_overlay.h"
#include "addons/keelwork/modules/effects/kw_level_intro.h"
#include "addons/keelwork/modules/effects/kw_score_popup_component.h"
#include "addons/keelwork/modules/effects/kw_screen_flash.h"
#include "addons/keelwork/modules/logic/kw_round_clock.h"
#include "addons/keelwork/modules/motion/kw_height_component.h"
#include "addons/keelwork/modules/motion/kw_tilt_component.h"
#include "addons/keelwork/modules/motion/kw_wind_gusts.h"
#include "addons/keelwork/modules/ui/kw_guided_gesture_overlay.h"
#include "addons/keelwork/opening/kw_producer_logo.h"
#include "addons/keelwork/opening/kw_splash_handoff.h"
#include "addons/keelwork/services/kw_audio_director.h"
#include "addons/keelwork/services/kw_platform_bridge.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/audio/audio_stream_wav.h"
#include "platform/harness/app_harness.h"
#include "platform/physics/node_2d.h"
#include "platform/ui/color_rect.h"
#include "tests/support/counting_allocator.h"

namespace {
// An empty root that fills the window and lets the mouse through; the cases hang their components
// under it.
std::unique_ptr<Control> screen() {
    auto root = std::make_unique<Control>("Main");
    root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    root->set_mouse_filter(MouseFilter::Ignore);
    return root;
}

// Totals over a run of frames, not figures per frame, so two of them compare directly only when
// the runs are equally long.
struct Counted {
    long allocations = 0;
    int presents = 0;
};

Counted count_over(AppHarness& app, int frames, const std::function<void(int)>& before_each = {}) {
    Counted out;
    // Counting starts here and ends at stop, so whatever before_each allocates is counted along
    // with the frames. A case's own per-frame work must therefore not allocate either.
    CountedAllocations counted;
    for (int i = 0; i < frames; ++i) {
        if (before_each) before_each(i);
        app.step();
        // The stats describe just the latest frame, so they have to be added up after every step.
        out.presents += app.last_frame_stats().presents;
    }
    out.allocations = counted.stop();
    return out;
}

// One component under test: build sets it going once, each keeps it busy where it does not move by
// itself, and the remaining fields say when to start counting and what to expect.
struct Case {
    const char* name;
    // Adds the component to the running screen and sets it to work.
    std::function<void(Control& screen)> build;
    // Runs before each counted frame (a sphere that turns), if any.
    std::function<void(Control& screen, int frame)> each = {};
    // Frames run after build and before counting, so that one-time work at the start is not
    // charged to the steady state. Timed components use a larger number to reach the phase of
    // interest.
    int warm_frames = 3;
    // False for cases of sound or logic, where no presented frames can be demanded as proof of
    // work.
    bool shows = true;  // its work changes the picture
};

const Case CASES[] = {
    {"effects_layer",
     [](Control& s) {
         auto* layer = s.add(std::make_unique<KWEffectsLayer>());
         layer->add_flash({400, 600}, 60, Color(1, 0.8, 0.2, 1));
         layer->add_pop({700, 900}, 50, Color(0.3, 0.8, 1, 1));
         layer->set_replay_prompt(true, {540, 1500});
     }},
    {"score_popups",
     [](Control& s) { s.add(std::make_unique<KWScorePopupComponent>())->show_popup("+25", {500, 800}); }},
    {"dust_and_confetti",
     [](Control& s) {
         s.add(std::make_unique<KWDustPuffComponent>())->puff({300, 1200}, 900);
         s.add(std::make_unique<KWConfettiBurstComponent>())->burst({540, 700});
     }},
    {"screen_flash", [](Control& s) { s.add(std::make_unique<KWScreenFlash>())->flash(); }},
    {"level_intro", [](Control& s) { s.add(std::make_unique<KWLevelIntro>())->play("LEVEL 3", "The harbour"); }},
    {"gloss_overlay",
     [](Control& s) {
         auto* panel = s.make_child<ColorRect>("Panel", Color(0.2, 0.3, 0.5, 1));
         panel->set_rect({100, 400, 600, 300});
         auto gloss = std::make_unique<KWGlossOverlay>();
         // A sweep of 0.4 s in every period of 0.5 s leaves little idle time between sweeps, so
         // the counted frames are likely to fall within one.
         gloss->set_sweep_period(0.5);
         gloss->set_sweep_duration(0.4);
         panel->add(std::move(gloss));
     }},
    {"contact_shadow",
     [](Control& s) {
         auto* sphere = s.make_child<Node2D>("Sphere");
         sphere->set_position({400, 700});
         sphere->make_child<KWContactShadow>()->set_radius(60);
     },
     [](Control& s, int frame) {
         // Looked up by the name given in build, since the two callbacks share no variable. Over
         // ten frames x runs from 400 to 427 and the rotation from 0 to 0.45, so the shadow gets a
         // new position and angle in each one.
         auto* sphere = s.get_node_as<Node2D>("Sphere");
         sphere->set_rotation(0.05 * frame);
         sphere->set_position({400.0 + 3 * frame, 700});
     }},
    {"guided_gesture",
     [](Control& s) {
         s.add(std::make_unique<KWGuidedGestureOverlay>())
             ->present("Drag one onto the other", {220, 720, 100, 100}, {620, 720, 100, 100});
     },
     {}, 10},
    {"motion_and_clock",
     [](Control& s) {
         // Several small components that draw little or nothing are measured together here; one of
         // them allocating per frame is enough to fail the case.
         auto* body = s.make_child<Node2D>("Body");
         body->make_child<KWHeightComponent>()->launch(600);
         body->make_child<KWTiltComponent>();
         s.make_child<KWWindGusts>();
         auto* clock = s.make_child<KWRoundClock>();
         clock->set_duration(60);
         clock->start();
         s.make_child<KWPlatformBridge>()->set_safe_area_poll_interval(0.05);
     },
     {}, 3, false},
    {"looping_music",
     [](Control& s) {
         // 48,000 samples in one channel at 48,000 per second last one second. Playing from 0.9
         // leaves a tenth of a second before the loop's joint.
         std::vector<float> tone(48000);
         // The integer division makes a square wave: i / 50 is even or odd in turn, giving -0.15
         // or 0.15 and changing sign every 50 samples.
         for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * static_cast<float>((i / 50) % 2) - 0.15f;
         auto stream = AudioStreamWav::from_samples(tone, 1, 48000);
         stream->set_loop_mode(AudioStreamWav::LoopMode::Forward);
         auto* player = s.make_child<AudioStreamPlayer>("Music");
         player->set_stream(stream);
         player->play(0.9);  // crosses the loop's joint while counted
     },
     [](Control& s, int) { EXPECT_TRUE(s.get_node_as<AudioStreamPlayer>("Music")->is_playing()); }, 3, false},
    {"ducked_music",
     [](Control& s) {
         // Twice as many samples as in the mono case, because two channels share them; the music
         // again lasts one second.
         std::vector<float> tone(96000);
         for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.2f * static_cast<float>((i / 40) % 2) - 0.1f;
         auto* director = s.add(std::make_unique<KWAudioDirector>());
         director->play_music(AudioStreamWav::from_samples(tone, 2, 48000));
         // The ducking has to last through the 3 warm and 10 counted frames: the callback below
         // checks before each counted one that it is still under way.
         director->duck_music(-12, 0.5, 1.0, 0.5);
     },
     [](Control& s, int) { EXPECT_TRUE(s.get_node_as<KWAudioDirector>("AudioDirector")->is_music_ducking()); }, 3,
     false},
    {"splash_handoff",
     [](Control& s) {
         auto handoff = std::make_unique<KWSplashHandoff>();
         handoff->set_icon(Picture::load("assets/branding/app_icon_foreground.png"));
         s.add(std::move(handoff));
     },
     {}, 20},  // past the hold, into the dissolve
    {"producer_card_lap",
     [](Control& s) {
         auto card = std::make_unique<KWProducerLogo>();
         card->set_logo(Picture::load("addons/keelwork/branding/pellwick_productions_logo.png"));
         s.add(std::move(card));
     },
     {}, 96},  // into the shine's lap
};

// Each entry of CASES becomes a test of its own with a fresh app, so what one component leaves
// behind cannot affect another's count.
class KitFrameAllocation : public ::testing::TestWithParam<Case> {};

// Measures the same app twice, first with an empty screen and then with the component at work. The
// idle run sets the limit, so the app's own allocations per frame are not held against the
// component.
TEST_P(KitFrameAllocation, BusyFramesAllocateNoMoreThanIdleOnes) {
    const Case& c = GetParam();
    Control* root = nullptr;
    AppHarness app({}, [&](AppSession&) -> std::unique_ptr<Node> {
        auto s = screen();
        // The raw pointer is taken before ownership passes to the app with the return. It stays
        // usable because the app outlives every use of it in this test.
        root = s.get();
        return s;
    });
    ASSERT_TRUE(app.booted());
    ASSERT_TRUE(root);
    // Lets the start-up work finish first; allocations made there would raise the idle figure and
    // with it the limit for the busy run.
    app.step(3);
    const Counted idle = count_over(app, 10);
    // An unchanged screen is not presented again, which is what makes the count of presents a
    // measure of visible work later on.
    EXPECT_EQ(idle.presents, 0);
    c.build(*root);
    app.step(c.warm_frames);
    // Ten frames as in the idle run, so that the two totals can be compared without dividing.
    const Counted busy = count_over(app, 10, [&](int i) {
        // Most cases leave each empty, and calling an empty std::function throws.
        if (c.each) c.each(*root, i);
    });
    if (c.shows) {
        // Guards against an empty success: a component that had stopped, or never started, would
        // also allocate nothing. Four of ten leaves room for frames in which the picture does not
        // change.
        EXPECT_GE(busy.presents, 4) << "the frames counted were busy";
    }
    // Every emission of a signal with receivers costs libsigc++ one list node, so the idle frame's
    // own phases set the bar.
    EXPECT_LE(busy.allocations, idle.allocations) << c.name;
}

// The case name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Kit, KitFrameAllocation, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });
}  // namespace
