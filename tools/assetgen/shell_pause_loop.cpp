// The shell's pause loop: a calm 20-second phrase (pad, bell melody, bass) that loops without a
// seam, mixed to the loudness the game's mix is built around: -12.5 LUFS integrated, its quiet
// passages about 1 LU below that and its loudest about 2 LU above. Written as Ogg Vorbis.
#include <ebur128.h>
#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/memory_sound_file.h"

namespace {

constexpr int RATE = 44100;
constexpr double BPM = 96;
constexpr double BEAT = 60.0 / BPM;
constexpr double BAR = 4 * BEAT;
constexpr int BARS = 8;
constexpr double LOOP = BARS * BAR;  // 20 s
constexpr double TAIL = 5.0;         // what rings past the end is folded back onto the start
constexpr double TARGET_INTEGRATED = -12.5;
constexpr double TARGET_RANGE = 3.0;  // from the quiet passages to the loudest
constexpr double PI = std::numbers::pi;

double midi_hz(double m) { return 440.0 * std::pow(2.0, (m - 69) / 12.0); }

struct Buffer {
    std::vector<float> l, r;
    explicit Buffer(size_t n) : l(n, 0.f), r(n, 0.f) {}
    size_t size() const { return l.size(); }
    void add(size_t i, double v, double pan) {
        // Equal-power pan, -1 left .. 1 right.
        const double a = (pan + 1) * PI / 4;
        l[i] += static_cast<float>(v * std::cos(a));
        r[i] += static_cast<float>(v * std::sin(a));
    }
};

// A soft pad note: three slightly detuned sines under a slow swell.
void pad(Buffer& b, double start, double length, double midi, double gain, double pan) {
    const double f = midi_hz(midi), attack = 0.9, release = 1.4;
    const size_t from = static_cast<size_t>(start * RATE), to = std::min(b.size(), size_t((start + length + release) * RATE));
    for (size_t i = from; i < to; ++i) {
        const double t = (i - from) / double(RATE);
        double env = std::min(1.0, t / attack);
        if (t > length) env *= std::max(0.0, 1 - (t - length) / release);
        env = env * env * (3 - 2 * env);
        const double v = std::sin(2 * PI * f * t) + 0.5 * std::sin(2 * PI * f * 1.0023 * t + 1.1) +
                         0.5 * std::sin(2 * PI * f * 0.9977 * t + 2.3) + 0.12 * std::sin(2 * PI * f * 2 * t);
        b.add(i, v * env * gain, pan);
    }
}

// A bell-like pluck: a few inharmonic partials that die away.
void bell(Buffer& b, double start, double midi, double gain, double pan) {
    const double f = midi_hz(midi);
    const size_t from = static_cast<size_t>(start * RATE), to = std::min(b.size(), size_t((start + 3.2) * RATE));
    const std::array<std::pair<double, double>, 4> partials{{{1.0, 1.0}, {2.0, 0.32}, {3.01, 0.12}, {4.2, 0.06}}};
    for (size_t i = from; i < to; ++i) {
        const double t = (i - from) / double(RATE);
        const double attack = std::min(1.0, t / 0.006);
        double v = 0;
        for (auto [ratio, amp] : partials) v += amp * std::exp(-t * (1.6 + ratio * 0.9)) * std::sin(2 * PI * f * ratio * t);
        b.add(i, v * attack * gain, pan);
    }
}

// A round bass note.
void bass(Buffer& b, double start, double length, double midi, double gain) {
    const double f = midi_hz(midi);
    const size_t from = static_cast<size_t>(start * RATE), to = std::min(b.size(), size_t((start + length + 0.4) * RATE));
    for (size_t i = from; i < to; ++i) {
        const double t = (i - from) / double(RATE);
        double env = std::min(1.0, t / 0.04) * std::exp(-t * 0.7);
        if (t > length) env *= std::max(0.0, 1 - (t - length) / 0.4);
        const double v = std::sin(2 * PI * f * t) + 0.25 * std::sin(4 * PI * f * t);
        b.add(i, v * env * gain, 0);
    }
}

// A small room: four combs and two all-passes per side, mixed in lightly.
void reverb(Buffer& b) {
    auto side = [](std::vector<float>& x, int offset) {
        const int combs[] = {1557 + offset, 1617 + offset, 1491 + offset, 1422 + offset};
        std::vector<float> wet(x.size(), 0.f);
        for (int d : combs) {
            std::vector<float> line(d, 0.f);
            float low = 0;
            for (size_t i = 0; i < x.size(); ++i) {
                float out = line[i % d];
                low = out * 0.6f + low * 0.4f;
                line[i % d] = x[i] + low * 0.78f;
                wet[i] += out * 0.25f;
            }
        }
        for (int d : {225 + offset, 556 + offset}) {
            std::vector<float> line(d, 0.f);
            for (size_t i = 0; i < wet.size(); ++i) {
                float buffered = line[i % d];
                float out = -wet[i] + buffered;
                line[i % d] = wet[i] + buffered * 0.5f;
                wet[i] = out;
            }
        }
        for (size_t i = 0; i < x.size(); ++i) x[i] = x[i] * 0.82f + wet[i] * 0.3f;
    };
    side(b.l, 0);
    side(b.r, 23);
}

// The phrase, one stem per bar: each bar's notes ring on into the next bar and over the seam,
// so a bar's level can be set as a whole.
using Stems = std::vector<Buffer>;

Stems compose() {
    const size_t length = static_cast<size_t>((LOOP + TAIL) * RATE);
    Stems s(BARS, Buffer(length));
    // F, Dm, Bb, C, twice; the second time the phrase opens up.
    const std::array<std::array<int, 4>, 4> chords{{{53, 57, 60, 64}, {50, 57, 60, 65}, {46, 53, 57, 62}, {48, 55, 60, 64}}};
    const int roots[] = {41, 38, 34, 36};
    struct Note {
        double beat;
        int midi;
    };
    const std::vector<Note> melody[BARS] = {
        {{0, 81}, {1, 79}, {2, 77}, {3, 79}},
        {{0, 76}, {1, 77}, {2, 74}, {3, 76}},
        {{0, 74}, {1, 77}, {2, 81}, {3, 79}},
        {{0, 79}, {1, 76}, {2, 72}, {3, 76}},
        {{0, 81}, {1, 84}, {2, 81}, {3, 79}},
        {{0, 77}, {1, 76}, {2, 74}, {3, 72}},
        {{0, 82}, {0.5, 81}, {1, 79}, {1.5, 77}, {2, 79}, {2.5, 81}, {3, 82}, {3.5, 84}},
        {{0, 86}, {1, 84}, {1.5, 81}, {2, 79}, {3, 76}, {3.5, 77}},
    };
    for (int bar = 0; bar < BARS; ++bar) {
        const double t0 = bar * BAR;
        const bool loud = bar >= 6;
        Buffer& b = s[bar];
        const auto& chord = chords[bar % 4];
        for (int k = 0; k < 4; ++k) pad(b, t0, BAR - 0.3, chord[k], 0.05, -0.5 + k / 3.0);
        bass(b, t0, BEAT * 2, roots[bar % 4], 0.08);
        bass(b, t0 + BEAT * 2.5, BEAT, roots[bar % 4] + 7, 0.05);
        for (const Note& n : melody[bar]) bell(b, t0 + n.beat * BEAT, n.midi, 0.05, 0.3);
        if (loud)  // a second bell answering an octave down
            for (const Note& n : melody[bar]) bell(b, t0 + (n.beat + 0.5) * BEAT, n.midi - 12, 0.03, -0.35);
    }
    for (Buffer& b : s) reverb(b);
    return s;
}

// The loop: each bar's stem at its gain (dB), the tail folded over the start so the end runs
// into the beginning without a seam.
Buffer mix(const Stems& s, const std::vector<double>& gains_db) {
    const size_t loop = static_cast<size_t>(LOOP * RATE);
    Buffer b(loop);
    for (size_t k = 0; k < s.size(); ++k) {
        const float g = static_cast<float>(std::pow(10.0, gains_db[k] / 20));
        for (size_t i = 0; i < s[k].size(); ++i) {
            b.l[i % loop] += g * s[k].l[i];
            b.r[i % loop] += g * s[k].r[i];
        }
    }
    return b;
}

// Integrated loudness, and the 10th and 95th percentiles of the 3-second loudness measured over
// the loop as it plays on (twice round, so windows span the seam).
struct LoopLoudness {
    double integrated = -HUGE_VAL, quiet = -HUGE_VAL, loudest = -HUGE_VAL;
    std::vector<double> short_term;  // every 0.1 s of the second time round
};

LoopLoudness measure_loop_loudness(const std::vector<float>& interleaved, int channels, int rate) {
    LoopLoudness out;
    const size_t frames = interleaved.size() / channels;
    ebur128_state* st = ebur128_init(channels, rate, EBUR128_MODE_I | EBUR128_MODE_S);
    if (!st) return out;
    std::vector<double> shortterm;
    const size_t hop = rate / 10;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t at = 0; at < frames; at += hop) {
            const size_t n = std::min(hop, frames - at);
            ebur128_add_frames_float(st, interleaved.data() + at * channels, n);
            double s;
            if (pass == 1 && ebur128_loudness_shortterm(st, &s) == EBUR128_SUCCESS && std::isfinite(s)) shortterm.push_back(s);
        }
        if (pass == 0) ebur128_loudness_global(st, &out.integrated);
    }
    ebur128_destroy(&st);
    out.short_term = shortterm;
    if (shortterm.empty()) return out;
    std::sort(shortterm.begin(), shortterm.end());
    auto pct = [&](double p) { return shortterm[static_cast<size_t>(p * (shortterm.size() - 1))]; };
    out.quiet = pct(0.10);
    out.loudest = pct(0.95);
    return out;
}

std::vector<float> interleave(const Buffer& b, double gain) {
    std::vector<float> out(b.size() * 2);
    for (size_t i = 0; i < b.size(); ++i) {
        out[2 * i] = static_cast<float>(b.l[i] * gain);
        out[2 * i + 1] = static_cast<float>(b.r[i] * gain);
    }
    return out;
}

// libsndfile gives each Ogg stream a random serial number; a fixed one keeps the file the same
// from run to run. Every page names it and carries a checksum over itself.
bool fix_ogg_serial(std::string& data) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    constexpr uint32_t SERIAL = 0x574d4c50;  // "PLMW"
    size_t at = 0;
    while (at < data.size()) {
        if (data.size() - at < 27 || data.compare(at, 4, "OggS") != 0) return false;
        const size_t segments = static_cast<unsigned char>(data[at + 26]);
        if (data.size() - at < 27 + segments) return false;
        size_t body = 0;
        for (size_t s = 0; s < segments; ++s) body += static_cast<unsigned char>(data[at + 27 + s]);
        const size_t size = 27 + segments + body;
        if (data.size() - at < size) return false;
        for (int k = 0; k < 4; ++k) {
            data[at + 14 + k] = static_cast<char>((SERIAL >> (8 * k)) & 0xff);
            data[at + 22 + k] = 0;
        }
        uint32_t crc = 0;
        for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) & 0xff) ^ static_cast<unsigned char>(data[at + i])];
        for (int k = 0; k < 4; ++k) data[at + 22 + k] = static_cast<char>((crc >> (8 * k)) & 0xff);
        at += size;
    }
    return true;
}

bool encode_ogg(const std::vector<float>& interleaved, std::string& out) {
    std::string error;
    if (!MemorySoundFile::encode(interleaved, 2, RATE, SF_FORMAT_OGG | SF_FORMAT_VORBIS,
                              [](SNDFILE* sf) {
                                  double quality = 0.45;
                                  sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
                              },
                              out, error)) {
        log_error("assetgen: the Ogg Vorbis encoder failed: %s.", error.c_str());
        return false;
    }
    return fix_ogg_serial(out);
}

// Unchanged up to 0.7, then bending smoothly toward 0.95.
float soft_knee(float v) {
    const float a = std::abs(v);
    if (a <= 0.7f) return v;
    const float bent = 0.7f + 0.25f * std::tanh((a - 0.7f) / 0.25f);
    return v < 0 ? -bent : bent;
}

// The 3-second loudness at the end of each bar, the window that covers most of it.
std::vector<double> bar_levels(const LoopLoudness& m) {
    std::vector<double> out;
    for (int bar = 0; bar < BARS; ++bar) {
        const size_t at = std::min(m.short_term.size() - 1, static_cast<size_t>(((bar + 1) * BAR) * 10) - 1);
        out.push_back(m.short_term.empty() ? 0 : m.short_term[at]);
    }
    return out;
}

bool make_pause_loop(AssetOutput& out) {
    const Stems stems = compose();
    std::vector<double> gains(BARS, 0.0);
    auto measure = [&] { return measure_loop_loudness(interleave(mix(stems, gains), 1.0), 2, RATE); };
    // The six calm bars evened out, so the quiet passages are the calm level itself.
    for (int round = 0; round < 4; ++round) {
        std::vector<double> levels = bar_levels(measure());
        double mean = 0;
        for (int bar = 0; bar < 6; ++bar) mean += levels[bar] / 6;
        for (int bar = 0; bar < 6; ++bar) gains[bar] += 0.7 * (mean - levels[bar]);
    }
    // Then the lift of the last two bars that spans the wanted range.
    double lo = -6, hi = 9, lift = 3;
    for (int i = 0; i < 10; ++i) {
        lift = (lo + hi) / 2;
        gains[6] = gains[7] = lift;
        LoopLoudness m = measure();
        ((m.loudest - m.quiet) < TARGET_RANGE ? lo : hi) = lift;
    }
    gains[6] = gains[7] = lift;
    Buffer music = mix(stems, gains);
    LoopLoudness m = measure_loop_loudness(interleave(music, 1.0), 2, RATE);
    // Set the loudness; a soft knee keeps the bells' peaks under full scale, and since it takes a
    // little loudness away the level is found again through it.
    double gain_db = TARGET_INTEGRATED - m.integrated;
    std::vector<float> mixed;
    for (int round = 0; round < 3; ++round) {
        mixed = interleave(music, std::pow(10.0, gain_db / 20));
        for (float& v : mixed) v = soft_knee(v);
        gain_db += TARGET_INTEGRATED - measure_loop_loudness(mixed, 2, RATE).integrated;
    }
    float peak = 0;
    for (float v : mixed) peak = std::max(peak, std::abs(v));
    if (peak >= 0.99f) {
        log_error("assetgen: the pause loop would clip (peak %.3f).", peak);
        return false;
    }
    std::string bytes;
    if (!encode_ogg(mixed, bytes)) {
        log_error("assetgen: the pause loop could not be encoded.");
        return false;
    }
    LoopLoudness done = measure_loop_loudness(mixed, 2, RATE);
    log_info("assetgen: pause loop at %.2f LUFS, quiet %.2f, loudest %.2f, peak %.3f, lift %.2f dB", done.integrated,
             done.quiet, done.loudest, peak, lift);
    return out.write_bytes("assets/app/audio/pause_loop.ogg", bytes);
}

}  // namespace

ASSETGEN_FAMILY(shell_pause_loop, "the shell's pause loop (assets/app/audio/pause_loop.ogg)", make_pause_loop);
