// The sound player node: the tree-wide stop, finishing, seeking and leaving the tree.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/audio/audio_server.h"
#include "platform/audio/audio_stream_generator.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/audio/audio_stream_wav.h"
#include "platform/scene/scene_tree.h"
#include "tests/audio/sound_fixtures.h"

namespace {

// Drives player nodes inside a scene tree, one 1/60 s frame at a time, and checks both the sound
// captured from the loopback output and the state the players report. Each step runs the tree
// first and the server second. The pause state of the tree and the process mode of a player decide
// together whether it is heard.
constexpr int RATE = 48000;
constexpr double STEP = 1.0 / 60;

class Player : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server().start(AudioServer::Output::Loopback, RATE));
        server().reset_buses();
        server().set_capture(true);
    }
    void TearDown() override { server().shutdown(); }
    static AudioServer& server() { return AudioServer::instance(); }

    // Runs frames as the app does, and answers the left channel they rendered.
    std::vector<float> run(double seconds) {
        server().clear_captured();
        // Rounding gives 0.5 s its 30 frames even if the division lands just under the whole
        // number.
        for (int i = 0; i < static_cast<int>(std::lround(seconds / STEP)); ++i) {
            tree.frame(STEP);
            server().process(STEP);
        }
        return channel_of(server().captured(), 0);
    }
    // The tree owns the player and the caller only borrows the pointer. The tone lasts 5 s, longer
    // than any test here plays it, so a silent result never means that it simply ran out.
    AudioStreamPlayer* add_player(double freq, ProcessMode mode) {
        auto* p = tree.root()->make_child<AudioStreamPlayer>();
        p->set_stream(AudioStreamWav::from_samples(sine(freq, 5, RATE, 0.5), 1, RATE));
        p->set_process_mode(mode);
        return p;
    }
    // Needs at least 4800 frames of output, that is a run of 0.1 s or more. Measuring at the end
    // leaves out the start of a run, where a pause or resume has just taken effect.
    static double level(const std::vector<float>& out, double freq) {
        // The last 0.1 s: whole periods of 440 and 1000 Hz.
        return tone_amplitude(out, static_cast<int64_t>(out.size()) - 4800, 4800, freq, RATE);
    }
    // Members are destroyed after TearDown, so players in the tree still exist while the server
    // shuts down.
    SceneTree tree;
};

TEST_F(Player, FollowsTheTreeWideStop) {
    AudioStreamPlayer* game = add_player(440, ProcessMode::Pausable);
    AudioStreamPlayer* pause_loop = add_player(1000, ProcessMode::WhenPaused);
    game->play();
    pause_loop->play();
    // Being held is not being stopped: the WhenPaused player counts as playing at once, but stays
    // silent at position 0 until the tree is paused.
    EXPECT_TRUE(game->is_audible());
    EXPECT_FALSE(pause_loop->is_audible());
    EXPECT_TRUE(pause_loop->is_playing());

    auto out = run(0.5);
    EXPECT_NEAR(level(out, 440), 0.5, 0.01);
    EXPECT_LT(level(out, 1000), 1e-4);
    const double place = game->get_playback_position();
    EXPECT_NEAR(place, 0.5, 0.02);
    EXPECT_NEAR(pause_loop->get_playback_position(), 0.0, 1e-9);

    tree.set_paused(true);
    out = run(0.5);
    EXPECT_LT(level(out, 440), 1e-4);
    EXPECT_NEAR(level(out, 1000), 0.5, 0.01);
    EXPECT_TRUE(game->is_playing());
    // The place is frozen while paused, not merely muted. After the resume it has moved on by 0.5
    // s and not by 1 s.
    EXPECT_NEAR(game->get_playback_position(), place, 1e-9);

    tree.set_paused(false);
    out = run(0.5);
    EXPECT_NEAR(level(out, 440), 0.5, 0.01);
    EXPECT_LT(level(out, 1000), 1e-4);
    EXPECT_NEAR(game->get_playback_position(), place + 0.5, 0.02);
}

TEST_F(Player, FinishesOnceAndStopsQuietly) {
    AudioStreamPlayer* p = tree.root()->make_child<AudioStreamPlayer>();
    p->set_stream(AudioStreamWav::from_samples(sine(440, 0.25, RATE, 0.5), 1, RATE));
    int finished = 0;
    p->finished.connect([&] { ++finished; });
    p->play();
    // The tone lasts 0.25 s, so it is still playing after 0.2 s and has ended by 0.3 s. Finishing
    // also puts the position back to 0.
    run(0.2);
    EXPECT_TRUE(p->is_playing());
    EXPECT_EQ(finished, 0);
    run(0.1);
    EXPECT_FALSE(p->is_playing());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(p->get_playback_position(), 0.0);
    run(0.2);
    EXPECT_EQ(finished, 1);

    // A stop is not a finish, and replaying restarts from the top.
    p->play();
    run(0.1);
    p->stop();
    // Another 0.3 s goes past where the tone would have ended, so a late finish signal would be
    // counted here.
    run(0.3);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(server().active_player_count(), 0);
}

TEST_F(Player, SeeksAndRestarts) {
    AudioStreamPlayer* p = add_player(440, ProcessMode::Inherit);
    p->seek(1.0);  // not playing: nothing happens
    EXPECT_FALSE(p->is_playing());
    p->play();
    run(0.1);
    p->seek(2.0);
    // The new position can be read at once, before another frame has run.
    EXPECT_NEAR(p->get_playback_position(), 2.0, 1e-3);
    run(0.25);
    EXPECT_NEAR(p->get_playback_position(), 2.25, 0.02);
    p->play(0.5);
    EXPECT_NEAR(p->get_playback_position(), 0.5, 1e-3);
    p->play();
    run(0.1);
    // Playing again without a position starts from 0, even in mid-play. Carrying on from 0.5 would
    // give about 0.6 here.
    EXPECT_LT(p->get_playback_position(), 0.2);
}

TEST_F(Player, LeavingTheTreeStopsTheSound) {
    AudioStreamPlayer* p = add_player(440, ProcessMode::Inherit);
    p->play();
    run(0.1);
    // Holding on to the removed node keeps p valid for the check that follows.
    auto detached = tree.root()->remove_child(p);
    EXPECT_FALSE(p->is_playing());
    auto out = run(0.2);
    EXPECT_LT(level(out, 440), 1e-4);
}

TEST_F(Player, UnknownBusPlaysOnMasterAndNoStreamPlaysNothing) {
    AudioStreamPlayer* p = add_player(440, ProcessMode::Inherit);
    p->set_bus("Nowhere");
    server().set_bus_volume_db("Master", -6);
    p->play();
    // -6 dB is a factor of about 0.501, so the level is near 0.25. Sound that bypassed Master
    // would measure 0.5.
    EXPECT_NEAR(level(run(0.3), 440), 0.5 * AudioServer::db_to_linear(-6), 0.005);

    AudioStreamPlayer empty;
    empty.play();
    EXPECT_FALSE(empty.is_playing());
}

TEST_F(Player, GeneratedStreamsPlayUntilStopped) {
    double phase = 0;
    // The phase lives outside the callback, so each call carries the wave on where the last one
    // ended. It counts in cycles, and both channels of a frame get the same sample.
    auto tone = std::make_shared<AudioStreamGenerator>(RATE, [&](float* out, int64_t frames) {
        for (int64_t i = 0; i < frames; ++i, phase += 440.0 / RATE)
            out[2 * i] = out[2 * i + 1] = static_cast<float>(0.25 * std::sin(2 * std::numbers::pi * phase));
    });
    AudioStreamPlayer* p = tree.root()->make_child<AudioStreamPlayer>();
    p->set_stream(tone);
    p->play();
    auto out = run(1.0);
    EXPECT_NEAR(level(out, 440), 0.25, 0.005);
    EXPECT_TRUE(p->is_playing());
}

}  // namespace
