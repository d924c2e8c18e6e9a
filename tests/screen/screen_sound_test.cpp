// The game screen's three sounds and four vibration patterns in the running app, and the mix of
// the shipped sounds measured against the shell's pause loop.
#include "tests/screen/screen_fixture.h"

#include <ebur128.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "addons/keelwork/services/kw_audio_director.h"
#include "addons/keelwork/services/kw_haptic_pattern.h"
#include "app/scripts/app_settings.h"
#include "platform/audio/audio_server.h"
#include "platform/audio/audio_stream_mp3.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/core/records.h"

namespace {

const Name DRIFTWOOD{"driftwood"};
const Name MUSIC{"Music"};

class ScreenSound : public ScreenFixture {
public:
    AudioStreamPlayer* tune() const { return part<AudioStreamPlayer>("MainTune"); }
    // The director's voice playing a sound of that file, or none.
    AudioStreamPlayer* voice_playing(const std::string& file) const {
        for (const auto& child : shell()->get_audio()->children()) {
            auto* p = dynamic_cast<AudioStreamPlayer*>(child.get());
            if (p && p != shell()->get_audio()->get_music_player() && p->is_playing() && p->get_stream() &&
                p->get_stream()->get_path().ends_with(file))
                return p;
        }
        return nullptr;
    }
    void merge_two() {
        clear_board();
        put({2, 2}, DRIFTWOOD, 0);
        put({3, 2}, DRIFTWOOD, 0);
        settle();
        drag_cells({2, 2}, {3, 2});
    }
};

TEST_F(ScreenSound, TheTuneLoopsOnTheMusicBusAndFollowsPlayPausesAndQuit) {
    boot(finished_tour_settings());
    step(30);
    ASSERT_NE(tune()->get_stream(), nullptr);
    EXPECT_EQ(tune()->get_bus(), MUSIC);
    auto* mp3 = dynamic_cast<AudioStreamMp3*>(tune()->get_stream().get());
    ASSERT_NE(mp3, nullptr);
    EXPECT_TRUE(mp3->has_loop());
    EXPECT_FALSE(tune()->is_playing());

    play();
    EXPECT_TRUE(tune()->is_audible());
    wait(1.0);
    shell()->request_pause(Name("background"));
    step(30);
    EXPECT_TRUE(tune()->is_playing());
    EXPECT_FALSE(tune()->is_audible());
    const double held_at = tune()->get_playback_position();
    step(30);
    EXPECT_NEAR(tune()->get_playback_position(), held_at, 0.05);
    shell()->resume();
    step(2);
    EXPECT_TRUE(tune()->is_audible());
    shell()->return_to_title();
    step();
    EXPECT_FALSE(tune()->is_playing());
    play();
    EXPECT_LT(tune()->get_playback_position(), 0.5);
}

TEST_F(ScreenSound, AMergeIsHeardAsItsCueWithTheMusicLeftAlone) {
    boot_and_play();
    const double music = AudioServer::instance().get_bus_volume_db(MUSIC);
    merge_two();
    AudioStreamPlayer* cue = voice_playing("sfx/merge.mp3");
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->get_bus(), shell()->get_audio()->get_sfx_bus());
    EXPECT_DOUBLE_EQ(cue->get_volume_db(), BenchScreen::MERGE_SOUND_DB);
    EXPECT_DOUBLE_EQ(cue->get_pitch_scale(), 1.0);
    wait(0.25);
    EXPECT_DOUBLE_EQ(AudioServer::instance().get_bus_volume_db(MUSIC), music);
}

TEST_F(ScreenSound, ADeliveredOrderIsHeardAsItsCueUnderWhichTheMusicStepsBack) {
    boot_and_play();
    clear_board();
    put({3, 3}, DRIFTWOOD, 1);
    settle();
    ASSERT_TRUE(game().orders.order_at(0)->wants_rung(DRIFTWOOD, 1));
    const double music = AudioServer::instance().get_bus_volume_db(MUSIC);
    app->drag(at({3, 3}), centre_of(screen()->order_card(0)), 8);
    AudioStreamPlayer* cue = voice_playing("sfx/order_delivered.mp3");
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->get_bus(), shell()->get_audio()->get_sfx_bus());
    EXPECT_DOUBLE_EQ(cue->get_volume_db(), BenchScreen::ORDER_SOUND_DB);
    wait(0.25);
    EXPECT_LT(AudioServer::instance().get_bus_volume_db(MUSIC), music - 2.5);
    wait(2.0);
    EXPECT_NEAR(AudioServer::instance().get_bus_volume_db(MUSIC), music, 1e-6);
}

TEST_F(ScreenSound, ThePatternsPlayTheirPulsesAsWritten) {
    boot_and_play();
    struct Case {
        const char* id;
        std::vector<int> lengths;
        std::vector<double> strengths;
        std::vector<int> gaps;
    } cases[] = {
        {"produce", {12}, {0.4}, {0}},
        {"merge", {18}, {0.55}, {0}},
        {"sell", {10, 10}, {0.35, 0.35}, {40, 0}},
        {"order", {20, 30}, {0.6, 0.9}, {50, 0}},
    };
    for (const Case& c : cases) {
        Device::instance().clear_vibrations();
        ASSERT_TRUE(shell()->play_haptic(Name(c.id))) << c.id;
        // The first pulse goes out at once.
        ASSERT_EQ(Device::instance().vibrations().size(), 1u) << c.id;
        step(12);
        const auto& pulses = Device::instance().vibrations();
        ASSERT_EQ(pulses.size(), c.lengths.size()) << c.id;
        for (std::size_t i = 0; i < pulses.size(); ++i) {
            EXPECT_EQ(pulses[i].duration_ms, c.lengths[i]) << c.id;
            EXPECT_NEAR(pulses[i].amplitude, c.strengths[i], 1e-6) << c.id;
        }
        if (pulses.size() == 2) {
            // The second pulse after the first and its gap, within the frame that reaches it.
            const double due = (c.lengths[0] + c.gaps[0]) / 1000.0;
            EXPECT_NEAR(pulses[1].at_time - pulses[0].at_time, due, 1.0 / 60 + 1e-6) << c.id;
        }
    }
    // Registered once: a second registration of an id is refused.
    KWHapticPattern again;
    again.pattern_id = Name("merge");
    EXPECT_FALSE(shell()->register_haptic_pattern(&again));
}

TEST_F(ScreenSound, WithVibrationOffAMergeStillPlaysItsCue) {
    boot_and_play();
    shell()->set_setting(AppSettings::KEY_HAPTICS_ENABLED, false);
    Device::instance().clear_vibrations();
    merge_two();
    EXPECT_NE(voice_playing("sfx/merge.mp3"), nullptr);
    EXPECT_TRUE(Device::instance().vibrations().empty());
}

// ---------------------------------------------------------------- the mix

struct Loudness {
    double integrated = -HUGE_VAL, quiet = -HUGE_VAL, loudest = -HUGE_VAL;
};

// Integrated loudness, and the 10th and 95th percentiles of the 3-second loudness; a loop is
// measured twice round so its windows span the seam.
Loudness measure(const std::filesystem::path& file, bool as_loop) {
    Loudness out;
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) return out;
    std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
    sf_readf_float(sf, samples.data(), info.frames);
    sf_close(sf);
    ebur128_state* st = ebur128_init(static_cast<unsigned>(info.channels), static_cast<unsigned long>(info.samplerate),
                                     EBUR128_MODE_I | EBUR128_MODE_S);
    std::vector<double> short_term;
    const auto hop = static_cast<std::size_t>(info.samplerate / 10);
    const auto frames = static_cast<std::size_t>(info.frames);
    for (int pass = 0; pass < (as_loop ? 2 : 1); ++pass) {
        for (std::size_t at = 0; at < frames; at += hop) {
            const std::size_t n = std::min(hop, frames - at);
            ebur128_add_frames_float(st, samples.data() + at * static_cast<std::size_t>(info.channels), n);
            double s;
            if ((pass == 1 || !as_loop) && ebur128_loudness_shortterm(st, &s) == EBUR128_SUCCESS && std::isfinite(s))
                short_term.push_back(s);
        }
        if (pass == 0) ebur128_loudness_global(st, &out.integrated);
    }
    ebur128_destroy(&st);
    if (!short_term.empty()) {
        std::sort(short_term.begin(), short_term.end());
        auto pct = [&](double p) { return short_term[static_cast<std::size_t>(p * (short_term.size() - 1))]; };
        out.quiet = pct(0.10);
        out.loudest = pct(0.95);
    }
    return out;
}

double level_db(double linear) { return 20 * std::log10(linear); }

TEST(ScreenMix, TheShippedSoundsMeetTheMixAgainstThePauseLoop) {
    const std::filesystem::path data = source_dir();
    const Loudness tune = measure(data / BenchScreen::MAIN_TUNE, true);
    const Loudness loop = measure(data / "assets/app/audio/pause_loop.ogg", true);
    const Loudness order = measure(data / BenchScreen::ORDER_SOUND, false);
    const Loudness merge = measure(data / BenchScreen::MERGE_SOUND, false);
    // The shipped sounds at the loudness the mix is built around.
    EXPECT_NEAR(tune.integrated, -13.2, 0.3);
    EXPECT_NEAR(tune.quiet, -17.1, 0.3);
    EXPECT_NEAR(tune.loudest, -9.9, 0.3);
    EXPECT_NEAR(order.integrated, -19.3, 0.3);
    EXPECT_NEAR(merge.integrated, -22.8, 0.3);

    // The default settings: the buses as the shell sets them, the pause loop as its player has it.
    const double music_bus = -6 + level_db(AppSettings::DEFAULT_MUSIC_VOLUME);
    const double sfx_bus = level_db(AppSettings::DEFAULT_SFX_VOLUME);
    const double pause_player = -8 + level_db(AppSettings::DEFAULT_PAUSE_MUSIC_VOLUME);
    const double tune_player = BenchScreen::MAIN_TUNE_DB;
    // 1. The tune's quiet passages at most 0.5 LU under the pause loop's.
    EXPECT_GE(tune.quiet + tune_player, loop.quiet + pause_player - 0.5);
    // 2. Its loudest at most 5 LU over the pause loop's.
    EXPECT_LE(tune.loudest + tune_player, loop.loudest + pause_player + 5);
    // 3. The order cue within 4 LU of the music under its duck.
    const double order_heard = order.integrated + BenchScreen::ORDER_SOUND_DB + sfx_bus;
    const double ducked_music = tune.integrated + tune_player + music_bus + BenchScreen::ORDER_DUCK_DB;
    EXPECT_LE(std::abs(order_heard - ducked_music), 4.0);
    // 4. The merge cue stands out of the music at least 1 LU less than the order cue does.
    const double merge_out = merge.integrated + BenchScreen::MERGE_SOUND_DB + sfx_bus - (tune.integrated + tune_player + music_bus);
    EXPECT_LE(merge_out, order_heard - ducked_music - 1.0);
}

}  // namespace
