/*
 * Builds tones as interleaved float samples, writes them to disk through libsndfile, and measures
 * rendered samples by frequency, amplitude and level. The output of sine has the layout
 * write_sound takes, given the same channel count and rate, and channel_of turns a stereo mix into
 * the mono buffer the measuring functions read. Positions and lengths count frames, and the
 * measuring loops stop at the end of the buffer.
 */
#include "tests/audio/sound_fixtures.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>

int wav16_format() { return SF_FORMAT_WAV | SF_FORMAT_PCM_16; }
int ogg_vorbis_format() { return SF_FORMAT_OGG | SF_FORMAT_VORBIS; }
int mp3_format() { return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III; }

bool write_sound(const std::filesystem::path& file, int format, const std::vector<float>& samples, int channels,
                 int rate, std::optional<LoopPoints> loop) {
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sf) return false;
    if (loop) {
        SF_INSTRUMENT inst{};
        inst.basenote = 60;
        inst.velocity_hi = inst.key_hi = 127;
        inst.loop_count = 1;
        inst.loops[0].mode = SF_LOOP_FORWARD;
        inst.loops[0].start = static_cast<uint32_t>(loop->begin);
        inst.loops[0].end = static_cast<uint32_t>(loop->last);
        sf_command(sf, SFC_SET_INSTRUMENT, &inst, sizeof inst);
    }
    // Whole frames only: 5 samples in 2 channels make 2 frames, and the last sample is not
    // written.
    sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    bool ok = sf_writef_float(sf, samples.data(), frames) == frames;
    // sf_close stands first so the handle is closed even after a short write; a failing close also
    // gives false.
    return sf_close(sf) == 0 && ok;
}

std::vector<float> sine(double freq, double seconds, int rate, double amplitude, int channels) {
    auto frames = static_cast<size_t>(std::llround(seconds * rate));
    std::vector<float> out(frames * static_cast<size_t>(channels));
    for (size_t i = 0; i < frames; ++i) {
        float v = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * freq * double(i) / rate));
        for (int c = 0; c < channels; ++c) out[i * static_cast<size_t>(channels) + static_cast<size_t>(c)] = v;
    }
    return out;
}

std::vector<float> channel_of(const std::vector<float>& stereo, int channel) {
    std::vector<float> out(stereo.size() / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = stereo[2 * i + static_cast<size_t>(channel)];
    return out;
}

// Correlates the window with a cosine and a sine; the length of the pair does not depend on the
// tone's phase. Amplitude 0.5 over 1000 frames of whole periods sums to 250, and 2 * 250 / 1000
// gives 0.5 back.
double tone_amplitude(const std::vector<float>& mono, int64_t start, int64_t frames, double freq, int rate) {
    const double w = 2 * std::numbers::pi * freq / rate;
    double re = 0, im = 0;
    for (int64_t i = 0; i < frames && start + i < static_cast<int64_t>(mono.size()); ++i) {
        double s = mono[static_cast<size_t>(start + i)];
        re += s * std::cos(w * double(i));
        im -= s * std::sin(w * double(i));
    }
    return 2.0 * std::hypot(re, im) / double(frames);
}

double zero_crossing_frequency(const std::vector<float>& mono, int64_t start, int64_t frames, int rate) {
    // Linear interpolation between samples places each crossing to a fraction of a sample.
    double first = -1, last = -1;
    int count = 0;
    for (int64_t i = start + 1; i < start + frames && i < static_cast<int64_t>(mono.size()); ++i) {
        float a = mono[static_cast<size_t>(i - 1)], b = mono[static_cast<size_t>(i)];
        if (a < 0 && b >= 0) {
            // With a = -0.25 and b = 0.75 the crossing lies a quarter of a sample after i - 1.
            double t = double(i - 1) + a / (a - b);
            // The first crossing opens a period and is not counted: three crossings make two
            // periods, and a single one gives 0.
            if (first < 0) first = t;
            else ++count;
            last = t;
        }
    }
    return count > 0 ? count * rate / (last - first) : 0.0;
}

double rms(const std::vector<float>& mono, int64_t start, int64_t frames) {
    double sum = 0;
    int64_t n = 0;
    for (int64_t i = start; i < start + frames && i < static_cast<int64_t>(mono.size()); ++i, ++n)
        sum += double(mono[static_cast<size_t>(i)]) * mono[static_cast<size_t>(i)];
    return n ? std::sqrt(sum / double(n)) : 0.0;
}

// The floor keeps silence finite: 0 reads as -240 dB.
double to_db(double linear) { return 20.0 * std::log10(std::max(linear, 1e-12)); }
