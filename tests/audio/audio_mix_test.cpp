// The mix as rendered by the loopback output: levels, pitch and loops.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "platform/audio/audio_server.h"
#include "platform/audio/audio_stream_mp3.h"
#include "platform/audio/audio_stream_ogg_vorbis.h"
#include "platform/audio/audio_stream_player.h"
#include "platform/audio/audio_stream_wav.h"
#include "platform/audio/sound_data.h"
#include "platform/core/log.h"
#include "tests/audio/sound_fixtures.h"
#include "tests/support/test_paths.h"

namespace {

// Plays known tones and ramps through the loopback output and measures the captured samples, so
// each check is on the sound itself as well as on what the player reports. The fixture starts the
// one shared server, resets its buses and turns capture on before each of its tests, then shuts it
// down. Tests set a stream on a player, play it, render a stretch and read amplitude, frequency or
// single frames from it. The last test starts the server itself, because it needs the device
// output.
constexpr int RATE = 48000;

// The server is a singleton, so bus levels set by one test would reach the next without the reset
// in SetUp. Players are locals of the test bodies and are gone before TearDown shuts the server
// down.
class AudioMix : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server().start(AudioServer::Output::Loopback, RATE));
        server().reset_buses();
        server().set_capture(true);
    }
    void TearDown() override { server().shutdown(); }
    static AudioServer& server() { return AudioServer::instance(); }

    // Renders `seconds` and answers the left channel of just that stretch.
    std::vector<float> render(double seconds) {
        // Clearing first makes index 0 the start of this stretch, which the window offsets in the
        // tests rely on.
        server().clear_captured();
        // Rounding keeps a product that lands just under a whole number from losing a frame.
        server().render(static_cast<int64_t>(std::llround(seconds * RATE)));
        return channel_of(server().captured(), 0);
    }
    // A failure is recorded here but the null stream is still returned, so callers assert on it
    // before use.
    static std::shared_ptr<AudioStream> load(const std::filesystem::path& file) {
        std::string error;
        auto stream = make_audio_stream(SoundData::open_file(file, &error));
        EXPECT_TRUE(stream) << file << ": " << error;
        return stream;
    }
    TempDir dir;
};

TEST_F(AudioMix, BusLevelsAndMutesReachTheMixAtOnce) {
    ASSERT_TRUE(server().set_bus_volume_db("Master", -3));
    ASSERT_TRUE(server().set_bus_volume_db("Music", -6));
    ASSERT_TRUE(server().set_bus_volume_db("SFX", -12));
    AudioStreamPlayer music, effect;
    music.set_stream(AudioStreamWav::from_samples(sine(440, 3, RATE, 0.5), 1, RATE));
    music.set_bus("Music");
    effect.set_stream(AudioStreamWav::from_samples(sine(1000, 3, RATE, 0.5), 1, RATE));
    effect.set_bus("SFX");
    effect.set_volume_db(-2);
    music.play();
    effect.play();

    // Windows of whole periods of both tones keep them apart exactly.
    auto out = render(0.3);
    // Gains in dB add up along the path: -6 on Music and -3 on Master give -9. The effect has -2
    // of its own, -12 on SFX and -3 on Master, which gives -17. The 4800 frames hold 44 periods of
    // 440 Hz and 100 of 1000 Hz.
    EXPECT_NEAR(to_db(tone_amplitude(out, 4800, 4800, 440, RATE)), to_db(0.5) - 9, 0.1);
    EXPECT_NEAR(to_db(tone_amplitude(out, 4800, 4800, 1000, RATE)), to_db(0.5) - 17, 0.1);

    ASSERT_TRUE(server().set_bus_mute("Music", true));
    out = render(0.2);
    // The window opens 2400 frames in, so the first 50 ms after the mute are not judged. The
    // effect must keep its level, as only Music is muted.
    EXPECT_LT(to_db(tone_amplitude(out, 2400, 4800, 440, RATE)), -100);
    EXPECT_NEAR(to_db(tone_amplitude(out, 2400, 4800, 1000, RATE)), to_db(0.5) - 17, 0.1);

    ASSERT_TRUE(server().set_bus_mute("Music", false));
    ASSERT_TRUE(server().set_bus_volume_db("Master", 0));
    out = render(0.2);
    // With Master at 0 dB only the -6 of Music is left, which also shows that muting did not lose
    // the bus level.
    EXPECT_NEAR(to_db(tone_amplitude(out, 2400, 4800, 440, RATE)), to_db(0.5) - 6, 0.1);

    // An unknown bus or a level that is not a number is refused with false, and the level set
    // before stays in place.
    EXPECT_FALSE(server().set_bus_volume_db("Nowhere", -6));
    EXPECT_FALSE(server().set_bus_mute("Nowhere", true));
    EXPECT_FALSE(server().set_bus_volume_db("Music", std::nan("")));
    EXPECT_DOUBLE_EQ(server().get_bus_volume_db("Music"), -6);
}

TEST_F(AudioMix, StereoPlaysAsWrittenWithNoPanning) {
    auto left = sine(440, 1, RATE, 0.5), right = sine(1000, 1, RATE, 0.25);
    std::vector<float> both(left.size() * 2);
    // Samples are interleaved, left then right, with a different tone on each side so that any
    // leak between the channels shows up.
    for (size_t i = 0; i < left.size(); ++i) both[2 * i] = left[i], both[2 * i + 1] = right[i];
    AudioStreamPlayer player;
    player.set_stream(AudioStreamWav::from_samples(both, 2, RATE));
    player.play();
    // This gives 9600 frames, just enough for the windows below, which run from 4800 to 9600.
    server().render(RATE / 5);
    auto l = channel_of(server().captured(), 0), r = channel_of(server().captured(), 1);
    EXPECT_NEAR(tone_amplitude(l, 4800, 4800, 440, RATE), 0.5, 1e-4);
    EXPECT_NEAR(tone_amplitude(r, 4800, 4800, 1000, RATE), 0.25, 1e-4);
    EXPECT_LT(tone_amplitude(l, 4800, 4800, 1000, RATE), 1e-5);
    EXPECT_LT(tone_amplitude(r, 4800, 4800, 440, RATE), 1e-5);
}

TEST_F(AudioMix, PitchScaleMovesTheToneAndThePosition) {
    AudioStreamPlayer player;
    player.set_stream(AudioStreamWav::from_samples(sine(440, 3, RATE, 0.5), 1, RATE));
    player.set_pitch_scale(1.5);
    player.play();
    auto out = render(0.5);
    // 440 Hz at 1.5 times the speed is 660 Hz. The position counts time in the stream, not time
    // heard, so 0.5 s of output moves it by 0.75 s.
    EXPECT_NEAR(zero_crossing_frequency(out, 2400, 19200, RATE), 660, 0.5);
    EXPECT_NEAR(player.get_playback_position(), 0.75, 0.01);
}

struct LoopCase {
    const char* name;
    bool from_file;   // the range stored in the WAV file, or set in code
    // The end is one past the last looped frame: 100 to 900 repeats 800 frames.
    int64_t begin, end;
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

class WavLoop : public AudioMix, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(WavLoop, TheRangeRepeatsFrameForFrame) {
    const LoopCase& c = GetParam();
    // Every frame distinct, so the output tells which frame was played.
    std::vector<float> ramp(1000);
    // Starting at 1/1024 instead of zero keeps silence from passing for a frame, and neighbours
    // differ by about 0.001, far more than the tolerance below.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i + 1) / 1024.0f;
    std::shared_ptr<AudioStreamWav> wav;
    if (c.from_file) {
        // LoopPoints takes the last looped frame, 899 for an end of 900, and the loaded stream
        // must report 900 again.
        ASSERT_TRUE(write_sound(dir / "ramp.wav", wav16_format(), ramp, 1, RATE, LoopPoints{c.begin, c.end - 1}));
        wav = std::dynamic_pointer_cast<AudioStreamWav>(load(dir / "ramp.wav"));
        ASSERT_TRUE(wav);
    } else {
        wav = AudioStreamWav::from_samples(ramp, 1, RATE);
        wav->set_loop_mode(AudioStreamWav::LoopMode::Forward);
        wav->set_loop_begin(c.begin);
        wav->set_loop_end(c.end);
    }
    // For the file case nothing above has set a loop, so the mode and range can only come from the
    // file.
    EXPECT_EQ(wav->get_loop_mode(), AudioStreamWav::LoopMode::Forward);
    EXPECT_EQ(wav->get_loop_begin(), c.begin);
    EXPECT_EQ(wav->get_loop_end(), c.end);
    // The output is compared with the decoded frames and not with the ramp, so rounding to 16 bits
    // in the file does not count as an error.
    const std::vector<float>& frames = wav->data()->frames();

    AudioStreamPlayer player;
    player.set_stream(wav);
    player.play();
    auto out = render(3000.0 / RATE);
    ASSERT_EQ(out.size(), 3000u);
    int wrong = 0;
    for (int64_t k = 0; k < 3000; ++k) {
        // Up to the end the frames play straight through, then they wrap within the range. With
        // 100 to 900, output frame 950 is 100 + 50 % 800 = 150. The index is doubled below because
        // the decoded frames are stereo pairs even for this mono sound.
        int64_t frame = k < c.end ? k : c.begin + (k - c.end) % (c.end - c.begin);
        if (std::fabs(out[static_cast<size_t>(k)] - frames[static_cast<size_t>(2 * frame)]) > 1e-6f) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(player.is_playing());
}

// The last range is only 20 frames long, so 3000 frames of output wrap it more than a hundred
// times.
INSTANTIATE_TEST_SUITE_P(Ranges, WavLoop,
                         ::testing::Values(LoopCase{"StoredInTheFile", true, 100, 900},
                                           LoopCase{"SetInCode", false, 250, 600},
                                           LoopCase{"ShorterThanAChunk", false, 10, 30}),
                         [](const auto& p) { return std::string(p.param.name); });

struct JointCase {
    const char* name;
    int format;
    double seconds;  // over MAX_RESIDENT_SECONDS: streamed from disk
    bool exact;      // lossless: the joint is sample-exact
};

void PrintTo(const JointCase& c, std::ostream* os) { *os << c.name; }

class LoopJoint : public AudioMix, public ::testing::WithParamInterface<JointCase> {};

TEST_P(LoopJoint, ALoopedStreamCrossesItsJointWithNoGap) {
    const JointCase& c = GetParam();
    // 480 Hz is 100 frames a period, so whole files end on a whole period.
    const auto file = dir / "tone";
    if (!write_sound(file, c.format, sine(480, c.seconds, RATE, 0.5), 1, RATE))
        GTEST_SKIP() << "this libsndfile cannot write " << c.name;
    // The file name has no extension, so it gives the loader no hint of the format.
    auto stream = load(file);
    ASSERT_TRUE(stream);
    // Each stream type has its own loop setting, and it must be on before the player reaches the
    // end.
    if (auto* wav = dynamic_cast<AudioStreamWav*>(stream.get())) wav->set_loop_mode(AudioStreamWav::LoopMode::Forward);
    else if (auto* ogg = dynamic_cast<AudioStreamOggVorbis*>(stream.get())) ogg->set_loop(true);
    else if (auto* mp3 = dynamic_cast<AudioStreamMp3*>(stream.get())) mp3->set_loop(true);

    AudioStreamPlayer player;
    player.set_stream(stream);
    const double length = stream->get_length();
    // Starting 0.2 s before the end puts the joint inside the 0.6 s rendered. The other 0.4 s is
    // shorter than the shortest file, 0.5 s, so the joint is crossed just once.
    player.play(length - 0.2);
    auto out = render(0.6);
    // Every 5 ms window holds the tone: no silence at the joint (0.2 s in).
    double quietest = 1;
    for (int64_t w = 0; w + 240 <= 28800; w += 240) quietest = std::min(quietest, rms(out, w, 240));
    // A sine of amplitude 0.5 has an RMS of about 0.354, and each window of 240 frames must keep
    // more than half of that, about 0.177.
    EXPECT_GT(quietest, 0.5 * 0.5 / std::sqrt(2.0)) << c.name;
    if (c.exact) {
        // The tone runs on unbroken; 16-bit samples are within one step of the sine.
        auto expected = sine(480, 0.6, RATE, 0.5);
        double worst = 0;
        // The start, 9600 frames before the end, also falls on a whole period, so a sine from
        // phase zero lines up with the output on both sides of the joint. A lossy format does not
        // keep exact samples and gets only the loudness check.
        for (size_t k = 0; k < out.size(); ++k) worst = std::max(worst, double(std::fabs(out[k] - expected[k])));
        EXPECT_LT(worst, 1e-4);
    }
    // 0.2 s were spent before the joint, so the position counts 0.4 s from the top again.
    EXPECT_NEAR(player.get_playback_position(), 0.4, 0.01);
}

INSTANTIATE_TEST_SUITE_P(Formats, LoopJoint,
                         ::testing::Values(JointCase{"Wav", wav16_format(), 0.5, true},
                                           JointCase{"StreamedWav", wav16_format(), 13.0, true},
                                           JointCase{"OggVorbis", ogg_vorbis_format(), 0.5, false},
                                           JointCase{"StreamedOggVorbis", ogg_vorbis_format(), 13.0, false},
                                           JointCase{"Mp3", mp3_format(), 0.5, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AudioMix, UnreadableFilesDecodeAsNothing) {
    // The text begins with the RIFF tag, so a look at the first four bytes alone would let it
    // through. The temporary stream closes at the end of this statement, before the file is opened
    // for reading.
    std::ofstream(dir / "garbage.wav") << "RIFF but not really a wave file at all";
    for (const auto& file : {dir / "missing.wav", dir / "garbage.wav"}) {
        std::string error;
        EXPECT_FALSE(SoundData::open_file(file, &error)) << file;
        EXPECT_FALSE(error.empty());
    }
}

TEST(AudioOutput, NoSoundCardRunsSilentlyWithOneWarning) {
    // The capture has to exist before the start, or the warning given there would not be counted.
    LogCapture log;
    auto& server = AudioServer::instance();
    ASSERT_TRUE(server.start(AudioServer::Output::Device));
    // The start succeeds with or without a card, so the output actually in use tells which case
    // this is.
    if (server.output() == AudioServer::Output::Device) GTEST_SKIP() << "this machine has a sound card";
    EXPECT_TRUE(server.is_silent());
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    // Sounds still run their course.
    AudioStreamPlayer player;
    player.set_stream(AudioStreamWav::from_samples(sine(440, 0.1, 48000, 0.5), 1, 48000));
    int finished = 0;
    player.finished.connect([&] { ++finished; });
    player.play();
    // Twelve frames make 0.2 s, twice the length of the tone, so the finish must arrive even
    // though nothing is heard. The second count shows that running on adds no further warning.
    for (int i = 0; i < 12; ++i) server.process(1.0 / 60);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
    server.shutdown();
}

}  // namespace
