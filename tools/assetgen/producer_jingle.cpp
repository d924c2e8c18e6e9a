// The producer's jingle: four rising bell notes and a ringing chord, whose strike at 1.7 s is the
// beat the producer card's shine starts on. Synthesised here, levelled by measured loudness and
// written as MP3 with libsndfile.
#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/sound_kit.h"

namespace {
constexpr double PI = std::numbers::pi;
constexpr int RATE = 44100;
constexpr double LENGTH = 3.4;        // seconds; the card's default timeline is 3.6 s
constexpr double FADE_FROM = 2.9;     // the tail fades out from here to the end
constexpr double TARGET_LUFS = -16.0;  // integrated loudness of the file
constexpr double PEAK_CEILING = 0.89;  // about -1 dBFS, so the encoder never clips

double midi_hz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

struct Note {
    double at;     // seconds
    int midi;
    double gain;   // linear
    double pan;    // -1 left .. 1 right
    double decay;  // seconds for the fundamental to fall by 1/e
};

// A struck bell: slightly inharmonic partials, the higher ones dying faster, and a soft attack
// so the strike does not click.
void add_bell(std::vector<double>& left, std::vector<double>& right, const Note& n) {
    static constexpr double RATIOS[] = {1.0, 2.0, 3.01, 4.18, 5.43, 6.79};
    static constexpr double LEVELS[] = {1.0, 0.42, 0.22, 0.12, 0.06, 0.03};
    double f0 = midi_hz(n.midi);
    auto start = static_cast<size_t>(n.at * RATE);
    double gl = n.gain * std::sqrt(0.5 * (1 - n.pan)), gr = n.gain * std::sqrt(0.5 * (1 + n.pan));
    for (size_t i = start; i < left.size(); ++i) {
        double t = static_cast<double>(i - start) / RATE;
        double attack = std::min(1.0, t / 0.004);
        double v = 0;
        for (int k = 0; k < 6; ++k) {
            double f = f0 * RATIOS[k];
            if (f > RATE * 0.45) break;
            double tau = n.decay / (1.0 + 0.9 * k);
            // A slow beat on the first partial gives the ring a little life.
            double shimmer = k == 0 ? 1.0 + 0.04 * std::sin(2 * PI * 3.1 * t) : 1.0;
            v += LEVELS[k] * std::exp(-t / tau) * std::sin(2 * PI * f * t) * shimmer;
        }
        v *= attack;
        left[i] += v * gl;
        right[i] += v * gr;
    }
}

// A warm pad under the chord: detuned sines swelling in and dying with the tail.
void add_pad(std::vector<double>& left, std::vector<double>& right, double at, const std::vector<int>& notes,
             double gain) {
    auto start = static_cast<size_t>(at * RATE);
    for (size_t i = start; i < left.size(); ++i) {
        double t = static_cast<double>(i - start) / RATE;
        double env = (1 - std::exp(-t / 0.18)) * std::exp(-t / 1.6);
        double l = 0, r = 0;
        for (int note : notes) {
            double f = midi_hz(note);
            l += std::sin(2 * PI * f * 0.9985 * t);
            r += std::sin(2 * PI * f * 1.0015 * t);
        }
        left[i] += l * env * gain;
        right[i] += r * env * gain;
    }
}

double measure_lufs(const std::vector<float>& interleaved) {
    ebur128_state* st = ebur128_init(2, RATE, EBUR128_MODE_I);
    if (!st) return -HUGE_VAL;
    ebur128_add_frames_float(st, interleaved.data(), interleaved.size() / 2);
    double lufs = -HUGE_VAL;
    if (ebur128_loudness_global(st, &lufs) != EBUR128_SUCCESS) lufs = -HUGE_VAL;
    ebur128_destroy(&st);
    return lufs;
}

bool make_producer_jingle(AssetOutput& out) {
    auto total = static_cast<size_t>(LENGTH * RATE);
    std::vector<double> left(total, 0.0), right(total, 0.0);
    // D major: A4 D5 F#5 A5 rising on the quarter-second grid, then the chord on the shine's beat.
    const Note notes[] = {
        {0.20, 69, 0.55, -0.35, 0.9}, {0.45, 74, 0.60, -0.12, 0.9}, {0.70, 78, 0.62, 0.12, 0.9},
        {0.95, 81, 0.66, 0.35, 1.0},  {1.70, 62, 0.55, -0.2, 1.9},  {1.70, 74, 0.70, 0.0, 1.7},
        {1.70, 81, 0.55, 0.25, 1.5},  {1.70, 86, 0.40, -0.3, 1.3},  {1.95, 90, 0.22, 0.4, 1.1},
    };
    for (const auto& n : notes) add_bell(left, right, n);
    add_pad(left, right, 1.62, {50, 57, 62, 66}, 0.05);

    std::vector<float> mix(total * 2);
    for (size_t i = 0; i < total; ++i) {
        double t = static_cast<double>(i) / RATE;
        double fade = t < FADE_FROM ? 1.0 : std::max(0.0, std::cos((t - FADE_FROM) / (LENGTH - FADE_FROM) * PI / 2));
        mix[2 * i] = static_cast<float>(left[i] * fade);
        mix[2 * i + 1] = static_cast<float>(right[i] * fade);
    }
    // Level by loudness, then hold the peaks under the ceiling.
    double lufs = measure_lufs(mix);
    if (!std::isfinite(lufs)) return false;
    double gain = std::pow(10.0, (TARGET_LUFS - lufs) / 20.0);
    float peak = 0;
    for (float s : mix) peak = std::max(peak, std::abs(s));
    if (peak * gain > PEAK_CEILING) gain = PEAK_CEILING / peak;
    for (float& s : mix) s = static_cast<float>(s * gain);

    std::string bytes;
    if (!sound_kit::encode_mp3(mix, bytes, 0.3)) return false;  // about 192 kbit/s
    return out.write_bytes("addons/keelwork/branding/pellwick_productions_jingle.mp3", bytes);
}
}  // namespace

ASSETGEN_FAMILY(producer_jingle, "the producer's jingle (addons/keelwork/branding/pellwick_productions_jingle.mp3)",
                make_producer_jingle);
