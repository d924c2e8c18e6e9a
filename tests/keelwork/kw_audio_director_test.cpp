// The audio director over the loopback mix.
#include <gtest/gtest.h>

#include <cmath>

#include "addons/keelwork/services/kw_audio_director.h"
#include "platform/audio/audio_server.h"
#include "platform/audio/audio_stream_generator.h"
#include "platform/audio/audio_stream_mp3.h"
#include "platform/audio/audio_stream_ogg_vorbis.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/audio/audio_stream_wav.h"
#include "platform/audio/sound_data.h"
#include "platform/scene/scene_tree.h"
#include "tests/audio/sound_fixtures.h"
#include "tests/support/test_paths.h"

namespace {

constexpr int RATE = 48000;
// run() rounds its argument to whole steps of this length, so run(STEP) is exactly one frame.
constexpr double STEP = 1.0 / 60;

// Each test gets a freshly started loopback server with its buses reset and capture on, and one
// director in the tree. The server is a process-wide instance, so the buses have to be put back
// before a test reads or sets their levels.
class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server().start(AudioServer::Output::Loopback, RATE));
        server().reset_buses();
        server().set_capture(true);
        auto d = std::make_unique<KWAudioDirector>();
        // Three voices are few enough for a test to fill the pool and see which voice a fourth
        // sound takes. With 2 as the exclusive level, priorities 0, 1 and 2 cover the ordinary,
        // kept and exclusive cases.
        d->set_sfx_pool_size(3);
        d->set_exclusive_priority(2);
        // The tree takes ownership and the fixture keeps a plain pointer. A test that removes the
        // director must hold on to the result of remove_child for as long as it uses that pointer.
        director = tree.root()->add(std::move(d));
    }
    void TearDown() override { server().shutdown(); }
    static AudioServer& server() { return AudioServer::instance(); }

    // Frames as the app runs them; answers the left channel rendered meanwhile.
    std::vector<float> run(double seconds) {
        // Dropping the earlier capture makes the answer cover this stretch alone, so level_db
        // measures the end of this run.
        server().clear_captured();
        // Rounding rather than truncating keeps a quotient such as 17.999 from losing a frame: 0.3
        // s gives 18 steps and 0.25 s gives 15.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / STEP)); i < n; ++i) {
            tree.frame(STEP);
            // The mix runs after the frame, so a bus level set by the frame is already in place
            // for the audio of the same step.
            server().process(STEP);
        }
        return channel_of(server().captured(), 0);
    }
    static std::shared_ptr<AudioStreamWav> tone(double freq, double seconds) {
        // The amplitude of 0.5 is about -6.02 dB, which is the to_db(0.5) term in the expected
        // levels below.
        return AudioStreamWav::from_samples(sine(freq, seconds, RATE, 0.5), 1, RATE);
    }
    // Level in dB of a tone over the last 0.1 s of a rendered stretch.
    static double level_db(const std::vector<float>& out, double freq) {
        // 4,800 frames are 0.1 s at RATE and hold whole cycles of the tones, for example 44 of 440
        // Hz. The stretch has to be at least that long, or the start index turns negative.
        // Measuring the end leaves out ramps at the beginning of the stretch.
        return to_db(tone_amplitude(out, static_cast<int64_t>(out.size()) - 4800, 4800, freq, RATE));
    }
    double music_db() const { return server().get_bus_volume_db("Music"); }

    SceneTree tree;
    KWAudioDirector* director = nullptr;
};

TEST_F(DirectorTest, MusicPlaysOnTheMusicBus) {
    EXPECT_EQ(director->get_music_player(), nullptr);
    EXPECT_FALSE(director->is_music_playing());
    // Stopping must be harmless before any music was played, while there is no player yet.
    director->stop_music();

    ASSERT_TRUE(director->set_music_volume_db(-6));
    auto song = tone(440, 1.0);
    AudioStreamPlayer* p = director->play_music(song, -12);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(director->get_music_player(), p);
    EXPECT_TRUE(p->is_playing());
    EXPECT_EQ(p->get_bus(), Name("Music"));
    EXPECT_DOUBLE_EQ(p->get_volume_db(), -12);
    // Looping is set on the caller's own stream object, so it can be read back through song. The
    // range runs from the start to the frame count, 48,000 for this one second.
    EXPECT_EQ(song->get_loop_mode(), AudioStreamWav::LoopMode::Forward);
    EXPECT_EQ(song->get_loop_end(), song->get_frame_count());
    // Looping: still sounding well past its one second, at -12 on a -6 bus.
    auto out = run(1.5);
    EXPECT_TRUE(p->is_playing());
    // The player's -12 and the bus's -6 add up to -18, so about -24 dB is expected. The measured
    // part is 1.4 to 1.5 s, where a stream that did not repeat would be silent.
    EXPECT_NEAR(level_db(out, 440), to_db(0.5) - 18, 0.1);

    // A one-shot request never makes a stream repeat.
    auto once = tone(440, 1.0);
    director->play_music(once, 0, /*loop=*/false);
    EXPECT_EQ(once->get_loop_mode(), AudioStreamWav::LoopMode::Disabled);
    run(1.2);
    EXPECT_FALSE(director->is_music_playing());
}

TEST_F(DirectorTest, TheSameMusicPlaysOnUnlessRestarted) {
    auto long_song = tone(440, 3.0);
    AudioStreamPlayer* p = director->play_music(long_song, -12);
    run(0.2);
    // Moving to 1.5 s separates the two outcomes: playing on keeps the position at 1.5 or later,
    // while a restart brings it below 0.5.
    p->seek(1.5);
    // Asking for the stream that is already playing still applies the new volume, though the
    // position is kept.
    EXPECT_EQ(director->play_music(long_song, -6), p);
    EXPECT_GE(p->get_playback_position(), 1.5);
    EXPECT_DOUBLE_EQ(p->get_volume_db(), -6);
    director->play_music(long_song, -6, true, /*restart=*/true);
    EXPECT_LT(p->get_playback_position(), 0.5);

    auto other = tone(660, 3.0);
    // Another stream takes over the same player, so a pointer from an earlier play_music stays
    // usable but now stands for the new song.
    EXPECT_EQ(director->play_music(other), p);
    EXPECT_EQ(p->get_stream(), other);
    auto out = run(0.3);
    EXPECT_LT(level_db(out, 440), -80);
    EXPECT_GT(level_db(out, 660), -10);

    director->stop_music();
    EXPECT_FALSE(director->is_music_playing());
    director->play_music(other);
    EXPECT_TRUE(director->is_music_playing());
    // A null stream is a request for silence: it ends the current music and answers null.
    EXPECT_EQ(director->play_music(nullptr), nullptr);
    EXPECT_FALSE(director->is_music_playing());
}

TEST_F(DirectorTest, MusicHoldsItsPlaceDuringTheStopAndEndsWithTheDirector) {
    AudioStreamPlayer* p = director->play_music(tone(440, 3.0));
    run(0.5);
    // Had the position moved on during the stop, it would be about half a second further, far
    // outside the 1e-9 allowed below.
    const double place = p->get_playback_position();
    tree.set_paused(true);
    auto out = run(0.5);
    EXPECT_LT(level_db(out, 440), -80);
    EXPECT_NEAR(p->get_playback_position(), place, 1e-9);
    tree.set_paused(false);

    // Keeping the removed node alive lets the director still be asked about its state afterwards.
    auto detached = tree.root()->remove_child(director);
    run(STEP);
    EXPECT_FALSE(director->is_music_playing());
    // The server's own count shows that the player has left the mix, not just that the director
    // reports silence.
    EXPECT_EQ(server().active_player_count(), 0);
}

TEST_F(DirectorTest, TheVoicePoolGivesEverySoundAVoice) {
    ASSERT_EQ(director->get_sfx_voice_count(), 3);
    ASSERT_TRUE(director->set_sfx_volume_db(-14));
    EXPECT_DOUBLE_EQ(server().get_bus_volume_db("SFX"), -14);
    AudioStreamPlayer* a = director->play_sfx(tone(1000, 2.0), -6);
    AudioStreamPlayer* b = director->play_sfx(tone(1500, 2.0));
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a->is_playing() && b->is_playing());
    EXPECT_EQ(a->get_bus(), Name("SFX"));
    EXPECT_DOUBLE_EQ(a->get_volume_db(), -6);
    auto out = run(0.3);
    // The first sound has -6 of its own on the -14 bus, hence -20. The second has no offset and
    // loses just the 14 dB of the bus.
    EXPECT_NEAR(level_db(out, 1000), to_db(0.5) - 20, 0.1);
    EXPECT_NEAR(level_db(out, 1500), to_db(0.5) - 14, 0.1);

    AudioStreamPlayer* c = director->play_sfx(tone(500, 2.0), 0, 1.5);
    ASSERT_NE(c, nullptr);
    EXPECT_DOUBLE_EQ(c->get_pitch_scale(), 1.5);
    // Past a full pool the oldest ordinary sound gives way.
    AudioStreamPlayer* d = director->play_sfx(tone(700, 2.0), 0, 0.0);
    EXPECT_EQ(d, a);
    EXPECT_GT(d->get_pitch_scale(), 0.0);
    EXPECT_TRUE(b->is_playing() && c->is_playing());
    EXPECT_EQ(director->play_sfx(nullptr), nullptr);
    EXPECT_EQ(director->play_sfx(tone(700, 1.0), 0, -3.0)->get_pitch_scale(), KWAudioDirector::PITCH_FLOOR);

    director->stop_all_sfx();
    // d is the same voice as a, so these three pointers cover the whole pool.
    for (AudioStreamPlayer* v : {a, b, c}) EXPECT_FALSE(v->is_playing());
}

TEST_F(DirectorTest, KeptAndExclusiveSounds) {
    AudioStreamPlayer* kept = director->play_sfx(tone(1000, 2.0), 0, 1, /*priority=*/1);
    // Nine ordinary sounds share the two voices left beside the kept one. Each must still get a
    // voice by replacing another ordinary sound.
    for (int i = 0; i < 9; ++i) EXPECT_NE(director->play_sfx(tone(500, 2.0)), nullptr);
    EXPECT_TRUE(kept->is_playing());
    EXPECT_EQ(kept->get_stream()->get_length(), 2.0);

    AudioStreamPlayer* exclusive = director->play_sfx(tone(1500, 0.5), 0, 1, 2);
    ASSERT_NE(exclusive, nullptr);
    int sounding = 0;
    // The voices are children of the director, so walking them also counts players whose pointers
    // the test did not keep.
    for (const auto& child : director->children())
        if (auto* v = dynamic_cast<AudioStreamPlayer*>(child.get()); v && v->is_playing()) ++sounding;
    EXPECT_EQ(sounding, 1);
    // While an exclusive sound plays, ordinary and kept requests alike are refused with null, so
    // callers must check the result. Another exclusive request still gets through.
    EXPECT_EQ(director->play_sfx(tone(500, 1.0)), nullptr);
    EXPECT_EQ(director->play_sfx(tone(500, 1.0), 0, 1, 1), nullptr);
    AudioStreamPlayer* second = director->play_sfx(tone(1200, 0.5), 0, 1, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->is_playing());
    director->stop_all_sfx();
    // stop_all_sfx also lifts the exclusive hold, so an ordinary sound is accepted at once,
    // without a frame in between.
    EXPECT_NE(director->play_sfx(tone(500, 1.0)), nullptr);

    // Once the exclusive sound has played out, ordinary ones play again.
    director->play_sfx(tone(1500, 0.2), 0, 1, 2);
    EXPECT_EQ(director->play_sfx(tone(500, 1.0)), nullptr);
    // 0.3 s outlasts the 0.2 s exclusive sound.
    run(0.3);
    EXPECT_NE(director->play_sfx(tone(500, 1.0)), nullptr);
}

TEST_F(DirectorTest, EveryBusOperationRefusesABusThatDoesNotExist) {
    ASSERT_TRUE(director->set_sfx_muted(true));
    EXPECT_TRUE(server().is_bus_mute("SFX"));
    ASSERT_TRUE(director->set_sfx_muted(false));
    EXPECT_FALSE(server().is_bus_mute("SFX"));
    // Music is left muted on purpose: the refused unmute further down must not reach this bus,
    // which the last check confirms.
    ASSERT_TRUE(director->set_music_muted(true));
    EXPECT_TRUE(server().is_bus_mute("Music"));

    director->set_sfx_bus("Nowhere");
    director->set_music_bus("Nowhere");
    EXPECT_FALSE(director->set_sfx_volume_db(-14));
    EXPECT_FALSE(director->set_sfx_muted(true));
    EXPECT_FALSE(director->set_music_volume_db(-14));
    EXPECT_FALSE(director->set_music_muted(false));
    // A refused duck must not leave the director in a ducking state either.
    EXPECT_FALSE(director->duck_music());
    EXPECT_FALSE(director->is_music_ducking());
    EXPECT_TRUE(server().is_bus_mute("Music"));
}

TEST_F(DirectorTest, TheOrderCueDucksTheMusicDownAndBack) {
    ASSERT_TRUE(director->set_music_volume_db(-9.1));
    director->play_music(tone(440, 2.0));
    run(0.2);
    const double before = music_db();
    // 3 dB down over 0.1 s, then held for 0.6 s. The release is left at its default.
    ASSERT_TRUE(director->duck_music(-3, 0.1, 0.6));
    EXPECT_TRUE(director->is_music_ducking());
    EXPECT_DOUBLE_EQ(director->get_music_base_volume_db(), before);
    auto out = run(0.25);
    EXPECT_LT(music_db(), before);
    EXPECT_NEAR(music_db(), before - 3, 1e-9);  // held
    // At 0.25 s the measured last 0.1 s lies wholly inside the hold. The sum is -6.02 - 9.1 - 3,
    // about -18.1 dB.
    EXPECT_NEAR(level_db(out, 440), to_db(0.5) + before - 3, 0.1);
    run(0.45);  // 0.7 s in: the hold ends
    EXPECT_TRUE(director->is_music_ducking());
    run(KWAudioDirector::DEFAULT_DUCK_RELEASE + 0.05);
    EXPECT_FALSE(director->is_music_ducking());
    EXPECT_DOUBLE_EQ(music_db(), before);
    out = run(0.2);
    EXPECT_NEAR(level_db(out, 440), to_db(0.5) + before, 0.1);
}

TEST_F(DirectorTest, OverlappingDucksShareTheFirstBaseline) {
    const double before = music_db();
    for (int i = 0; i < 6; ++i) {
        // The calls come one frame apart, about 16.7 ms, which is shorter than the 20 ms attack,
        // so each duck begins while the last is under way. Taking the lowered bus level as the new
        // baseline would make the music sink a little with each call.
        ASSERT_TRUE(director->duck_music(-8, 0.02, 0.0, 0.02));
        EXPECT_DOUBLE_EQ(director->get_music_base_volume_db(), before);
        run(STEP);
    }
    run(0.35);
    EXPECT_FALSE(director->is_music_ducking());
    EXPECT_DOUBLE_EQ(music_db(), before);
}

TEST_F(DirectorTest, ANewMusicLevelEndsTheDuckAndStays) {
    const double before = music_db();
    ASSERT_TRUE(director->duck_music(-8, 0.5, 0.5, 0.5));
    // At 0.3 s of a 0.5 s attack the bus is still on its way down, so the new level arrives in the
    // middle of a ramp.
    run(0.3);
    ASSERT_TRUE(director->set_music_volume_db(before - 3));
    EXPECT_FALSE(director->is_music_ducking());
    run(0.2);
    EXPECT_DOUBLE_EQ(music_db(), before - 3);
    // The whole duck would have lasted 1.5 s. Running well past that shows that no leftover
    // release moves the level again.
    run(2.0);
    EXPECT_DOUBLE_EQ(music_db(), before - 3);
}

TEST_F(DirectorTest, DucksRunDuringTheStopAndADetachedDirectorPutsTheBusBack) {
    const double before = music_db();
    tree.set_paused(true);
    ASSERT_TRUE(director->duck_music(-6, 0.05, 0.05, 0.05));
    run(0.3);
    EXPECT_FALSE(director->is_music_ducking());
    tree.set_paused(false);

    ASSERT_TRUE(director->duck_music(-10, 1, 1, 1));
    // One frame into a 1 s attack is enough to move the bus off its level. The detach must then
    // restore it directly, since no frame runs before the check.
    run(STEP);
    EXPECT_LT(music_db(), before);
    auto detached = tree.root()->remove_child(director);
    EXPECT_DOUBLE_EQ(music_db(), before);
    EXPECT_FALSE(director->is_music_ducking());
}

TEST(StreamLooping, EveryKindOfStream) {
    TempDir dir;
    // The error text is not reported. A file that fails to load shows up as a null stream in the
    // assertion after the cast.
    auto load = [](const std::filesystem::path& file) {
        std::string error;
        return make_audio_stream(SoundData::open_file(file, &error));
    };
    // 4,000 bytes of 16-bit mono: 2,000 frames.
    ASSERT_TRUE(write_sound(dir / "a.wav", wav16_format(), sine(440, 2000.0 / RATE, RATE, 0.5), 1, RATE));
    auto wav = std::dynamic_pointer_cast<AudioStreamWav>(load(dir / "a.wav"));
    ASSERT_TRUE(wav);
    EXPECT_TRUE(KWAudioDirector::set_stream_looping(wav));
    EXPECT_EQ(wav->get_loop_mode(), AudioStreamWav::LoopMode::Forward);
    EXPECT_EQ(wav->get_loop_begin(), 0);
    // The loop end is exclusive: one past the last frame, 1,999.
    EXPECT_EQ(wav->get_loop_end(), 2000);
    EXPECT_TRUE(KWAudioDirector::set_stream_looping(wav, false));
    EXPECT_EQ(wav->get_loop_mode(), AudioStreamWav::LoopMode::Disabled);

    // The file's loop points name the last frame inclusively, so 899 reads back as an end of 900.
    // Looping keeps this range instead of widening it to the 4,800 frames of the file.
    ASSERT_TRUE(write_sound(dir / "r.wav", wav16_format(), sine(440, 0.1, RATE, 0.5), 1, RATE, LoopPoints{100, 899}));
    auto ranged = std::dynamic_pointer_cast<AudioStreamWav>(load(dir / "r.wav"));
    ASSERT_TRUE(ranged);
    EXPECT_TRUE(KWAudioDirector::set_stream_looping(ranged));
    EXPECT_EQ(ranged->get_loop_begin(), 100);
    EXPECT_EQ(ranged->get_loop_end(), 900);

    const auto samples = sine(440, 0.5, RATE, 0.5);
    // Whether this format can be written depends on how libsndfile was built. A missing encoder is
    // recorded as a failure, and the test goes on to the next format.
    if (write_sound(dir / "a.ogg", ogg_vorbis_format(), samples, 1, RATE)) {
        auto ogg = std::dynamic_pointer_cast<AudioStreamOggVorbis>(load(dir / "a.ogg"));
        ASSERT_TRUE(ogg);
        EXPECT_TRUE(KWAudioDirector::set_stream_looping(ogg));
        EXPECT_TRUE(ogg->has_loop());
        EXPECT_TRUE(KWAudioDirector::set_stream_looping(ogg, false));
        EXPECT_FALSE(ogg->has_loop());
    } else {
        ADD_FAILURE() << "libsndfile cannot write Ogg Vorbis here";
    }
    if (write_sound(dir / "a.mp3", mp3_format(), samples, 1, RATE)) {
        auto mp3 = std::dynamic_pointer_cast<AudioStreamMp3>(load(dir / "a.mp3"));
        ASSERT_TRUE(mp3);
        EXPECT_TRUE(KWAudioDirector::set_stream_looping(mp3));
        EXPECT_TRUE(mp3->has_loop());
    } else {
        ADD_FAILURE() << "libsndfile cannot write MP3 here";
    }
    EXPECT_FALSE(KWAudioDirector::set_stream_looping(nullptr));
    // The callback fills interleaved stereo, so it writes two floats per frame. Such a stream has
    // no end to loop from, and the request is refused as it is for null.
    auto generated = std::make_shared<AudioStreamGenerator>(RATE, [](float* out, int64_t frames) {
        std::fill(out, out + frames * 2, 0.0f);
    });
    EXPECT_FALSE(KWAudioDirector::set_stream_looping(generated));
}

}  // namespace
