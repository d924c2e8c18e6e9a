// The game's main tune: a sunny 16-bar phrase in G (a quiet opening of pad and marimba, a verse
// with bass and a soft lead, a full chorus with drums and a bell answer, and a verse again that
// leads back into the opening), looping without a seam. Each section's level is set so the tune
// meets the loudness the game's mix is built around: -13.2 LUFS integrated, its quiet passages at
// -17.1 and its loudest at -9.9. Written as MP3.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/sound_kit.h"

namespace {

using namespace sound_kit;

constexpr double PI = std::numbers::pi;
constexpr double BPM = 92;
constexpr double BEAT = 60.0 / BPM;
constexpr double BAR = 4 * BEAT;
constexpr int BARS = 16;
constexpr double LOOP = BARS * BAR;
constexpr double TAIL = 4.0;  // what rings on past a section
constexpr double TARGET_INTEGRATED = -13.2;
constexpr double TARGET_QUIET = -17.1;
constexpr double TARGET_LOUDEST = -9.9;

struct Note {
    double beat;
    int midi;
    double beats;
};

enum Role { QUIET, MIDDLE, LOUD };

struct Section {
    int first_bar;
    int bars;
    Role role;
};

constexpr std::array<Section, 4> SECTIONS{{{0, 4, QUIET}, {4, 4, MIDDLE}, {8, 4, LOUD}, {12, 4, MIDDLE}}};

// One voice's sample at time t into a note of `length` seconds, or nothing once it has died.
struct Voice {
    virtual ~Voice() = default;
    virtual double ring() const = 0;  // seconds past the note's end it still sounds
    virtual double at(double t, double hz, double length) const = 0;
};

struct Marimba : Voice {
    double ring() const override { return 1.2; }
    double at(double t, double hz, double) const override {
        const double attack = std::min(1.0, t / 0.003);
        return attack * (std::exp(-t * 5.5) * std::sin(2 * PI * hz * t) +
                         0.16 * std::exp(-t * 14) * std::sin(2 * PI * hz * 3.93 * t) +
                         0.05 * std::exp(-t * 30) * std::sin(2 * PI * hz * 9.2 * t));
    }
};

struct Lead : Voice {
    double ring() const override { return 0.25; }
    double at(double t, double hz, double length) const override {
        double env = std::min(1.0, t / 0.035);
        if (t > length) env *= std::max(0.0, 1 - (t - length) / 0.25);
        env *= 0.85 + 0.15 * std::exp(-t * 3);
        const double vibrato = 1 + 0.004 * std::sin(2 * PI * 5.2 * t) * std::min(1.0, t / 0.4);
        const double p = 2 * PI * hz * vibrato * t;
        return env * (std::sin(p) + 0.22 * std::sin(2 * p) + 0.08 * std::sin(3 * p));
    }
};

struct Pad : Voice {
    double ring() const override { return 1.6; }
    double at(double t, double hz, double length) const override {
        double env = std::min(1.0, t / 0.6);
        if (t > length) env *= std::max(0.0, 1 - (t - length) / 1.6);
        env = env * env * (3 - 2 * env);
        return env * (std::sin(2 * PI * hz * t) + 0.45 * std::sin(2 * PI * hz * 1.003 * t + 0.7) +
                      0.45 * std::sin(2 * PI * hz * 0.997 * t + 1.9) + 0.1 * std::sin(4 * PI * hz * t));
    }
};

struct Bass : Voice {
    double ring() const override { return 0.3; }
    double at(double t, double hz, double length) const override {
        double env = std::min(1.0, t / 0.01) * (0.55 + 0.45 * std::exp(-t * 4));
        if (t > length) env *= std::max(0.0, 1 - (t - length) / 0.3);
        return env * (std::sin(2 * PI * hz * t) + 0.3 * std::sin(4 * PI * hz * t) + 0.08 * std::sin(6 * PI * hz * t));
    }
};

struct Bell : Voice {
    double ring() const override { return 2.4; }
    double at(double t, double hz, double) const override {
        const double attack = std::min(1.0, t / 0.004);
        return attack * (std::exp(-t * 2.2) * std::sin(2 * PI * hz * t) +
                         0.3 * std::exp(-t * 3.5) * std::sin(2 * PI * hz * 2.0 * t) +
                         0.1 * std::exp(-t * 6) * std::sin(2 * PI * hz * 3.01 * t));
    }
};

void play(Stereo& s, const Voice& voice, double start, double length, int midi, double gain, double pan) {
    const double hz = midi_hz(midi);
    const auto from = static_cast<std::size_t>(std::max(0.0, start) * RATE);
    const auto to = std::min(s.size(), static_cast<std::size_t>((start + length + voice.ring()) * RATE));
    for (std::size_t i = from; i < to; ++i) s.add(i, gain * voice.at(static_cast<double>(i - from) / RATE, hz, length), pan);
}

void kick(Stereo& s, double start, double gain) {
    const auto from = static_cast<std::size_t>(start * RATE);
    double phase = 0;
    for (std::size_t i = from; i < std::min(s.size(), from + static_cast<std::size_t>(0.3 * RATE)); ++i) {
        const double t = static_cast<double>(i - from) / RATE;
        phase += 2 * PI * (48 + 90 * std::exp(-t * 30)) / RATE;
        s.add(i, gain * std::exp(-t * 11) * std::sin(phase), 0);
    }
}

// Noise from a fixed generator, so the file is the same every time.
struct Noise {
    uint32_t state = 0x9e3779b9u;
    double next() {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1 << 24) * 2 - 1;
    }
};

void shaker(Stereo& s, Noise& noise, double start, double gain, double decay, double pan) {
    const auto from = static_cast<std::size_t>(start * RATE);
    double last = 0;
    for (std::size_t i = from; i < std::min(s.size(), from + static_cast<std::size_t>(0.12 * RATE)); ++i) {
        const double t = static_cast<double>(i - from) / RATE;
        const double n = noise.next();
        const double bright = n - last;  // a first difference keeps the hiss high
        last = n;
        s.add(i, gain * std::min(1.0, t / 0.004) * std::exp(-t * decay) * bright, pan);
    }
}

const std::array<std::array<int, 4>, 4> PAD_CHORDS{{{55, 59, 62, 67}, {52, 59, 64, 67}, {55, 60, 64, 67}, {54, 57, 62, 66}}};
const std::array<std::array<int, 4>, 4> ARPEGGIOS{{{67, 71, 74, 79}, {64, 67, 71, 76}, {67, 72, 76, 79}, {66, 69, 74, 78}}};
const std::array<int, 4> ROOTS{43, 40, 48, 50};

const std::vector<Note> VERSE[4] = {
    {{0, 71, 1}, {1, 74, 1}, {2, 79, 1}, {3, 78, 0.5}, {3.5, 76, 0.5}},
    {{0, 76, 1.5}, {1.5, 74, 0.5}, {2, 71, 1}, {3, 74, 1}},
    {{0, 72, 1}, {1, 76, 1}, {2, 79, 1}, {3, 81, 0.5}, {3.5, 79, 0.5}},
    {{0, 78, 2}, {2, 76, 0.5}, {2.5, 74, 0.5}, {3, 69, 1}},
};
const std::vector<Note> CHORUS[4] = {
    {{0, 83, 1}, {1, 81, 0.5}, {1.5, 79, 0.5}, {2, 83, 1}, {3, 86, 1}},
    {{0, 83, 1}, {1, 79, 1}, {2, 76, 1}, {3, 79, 1}},
    {{0, 84, 1}, {1, 83, 0.5}, {1.5, 81, 0.5}, {2, 79, 1}, {3, 76, 1}},
    {{0, 78, 1}, {1, 81, 1}, {2, 86, 1.5}, {3.5, 83, 0.5}},
};
const std::vector<Note> CLOSING[4] = {
    {{0, 79, 2}, {2, 78, 1}, {3, 76, 1}},
    {{0, 74, 1}, {1, 71, 1}, {2, 76, 2}},
    {{0, 72, 1}, {1, 74, 1}, {2, 76, 1}, {3, 79, 1}},
    {{0, 78, 2}, {2, 74, 2}},
};

// One section, from its first bar, with its ringing tail.
Stereo compose_section(const Section& section) {
    Stereo s(static_cast<std::size_t>((section.bars * BAR + TAIL) * RATE));
    const Marimba marimba;
    const Lead lead;
    const Pad pad;
    const Bass bass;
    const Bell bell;
    Noise noise;
    for (int k = 0; k < section.bars; ++k) {
        const int bar = section.first_bar + k;
        const int chord = bar % 4;
        const double t0 = k * BAR;
        const bool loud = section.role == LOUD;
        for (int v = 0; v < 4; ++v) play(s, pad, t0, BAR - 0.2, PAD_CHORDS[chord][v], loud ? 0.034 : 0.03, -0.6 + 0.4 * v);
        if (loud) play(s, pad, t0, BAR - 0.2, PAD_CHORDS[chord][3] + 12, 0.016, 0.2);
        // The marimba's eighths: up the chord and back.
        const int pattern[] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int e = 0; e < 8; ++e) {
            const double accent = (e % 2 == 0) ? 1.0 : 0.7;
            play(s, marimba, t0 + e * BEAT / 2, BEAT / 2, ARPEGGIOS[chord][pattern[e]], 0.07 * accent, e % 2 ? 0.35 : -0.2);
        }
        if (section.role == QUIET && k % 2 == 0) play(s, bell, t0, BEAT, ARPEGGIOS[chord][3] + 12, 0.035, 0.4);
        if (section.role != QUIET) {
            play(s, bass, t0, BEAT * 1.5, ROOTS[chord], 0.11, 0);
            play(s, bass, t0 + BEAT * 2, BEAT * 0.9, ROOTS[chord], 0.09, 0);
            play(s, bass, t0 + BEAT * 3, BEAT * 0.9, ROOTS[chord] + 7, 0.08, 0);
            const std::vector<Note>& line = loud ? CHORUS[chord] : (section.first_bar < 8 ? VERSE[chord] : CLOSING[chord]);
            for (const Note& n : line) play(s, lead, t0 + n.beat * BEAT, n.beats * BEAT * 0.92, n.midi, 0.085, 0.1);
        }
        if (loud) {
            // The bell answers a sixth below, half a beat behind.
            for (const Note& n : CHORUS[chord]) play(s, bell, t0 + (n.beat + 0.5) * BEAT, BEAT, n.midi - 9, 0.03, -0.4);
            for (int b = 0; b < 4; ++b) kick(s, t0 + b * BEAT, b % 2 == 0 ? 0.22 : 0.14);
            for (int e = 0; e < 8; ++e) shaker(s, noise, t0 + e * BEAT / 2, e % 2 ? 0.05 : 0.03, 38, 0.3);
            for (int b : {1, 3}) shaker(s, noise, t0 + b * BEAT, 0.09, 16, -0.1);
        }
    }
    reverb(s, 0.22f);
    return s;
}

Stereo mix(const std::vector<Stereo>& stems, const std::array<double, 3>& role_db) {
    Stereo out(static_cast<std::size_t>(LOOP * RATE));
    for (std::size_t k = 0; k < SECTIONS.size(); ++k) {
        const auto at = static_cast<std::size_t>(SECTIONS[k].first_bar * BAR * RATE);
        out.mix_in(stems[k], at, role_db[SECTIONS[k].role], true);
    }
    return out;
}

bool make_main_tune(AssetOutput& out) {
    std::vector<Stereo> stems;
    for (const Section& section : SECTIONS) stems.push_back(compose_section(section));
    // Each role's level: the quiet opening sets the quiet passages, the chorus the loudest, the
    // verses what the whole comes to.
    std::array<double, 3> role_db{0, 0, 0};
    for (int round = 0; round < 16; ++round) {
        const Loudness m = measure(mix(stems, role_db).interleaved(), true);
        role_db[QUIET] += 0.8 * (TARGET_QUIET - m.quiet);
        role_db[LOUD] += 0.8 * (TARGET_LOUDEST - m.loudest);
        role_db[MIDDLE] += 1.4 * (TARGET_INTEGRATED - m.integrated);
    }
    const Stereo music = mix(stems, role_db);
    // The soft knee and the encoder shift the level a little; it is found again on what ships.
    double gain = 0;
    std::string bytes;
    for (int round = 0; round < 3; ++round) {
        std::vector<float> mixed = music.interleaved(gain);
        soft_knee(mixed);
        if (peak(mixed) >= 0.99f) {
            log_error("assetgen: the main tune would clip.");
            return false;
        }
        if (!encode_mp3(mixed, bytes)) return false;
        gain += TARGET_INTEGRATED - measure(decode(bytes), true).integrated;
    }
    if (!check_shipped("the main tune", bytes, true, TARGET_INTEGRATED, TARGET_QUIET, TARGET_LOUDEST, 0.3)) return false;
    return out.write_bytes("assets/game/audio/music/main_tune.mp3", bytes);
}

}  // namespace

ASSETGEN_FAMILY(game_main_tune, "the game's main tune (assets/game/audio/music/main_tune.mp3)", make_main_tune);
