// The game's two cues: the merge cue, a soft rising pop with a bright ding, and the order cue, a
// cheerful three-note chime over a warm low note, each set to the loudness the game's mix is
// built around (-22.8 and -19.3 LUFS integrated) and written as MP3.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "tools/assetgen/asset_registry.h"
#include "tools/assetgen/sound_kit.h"

namespace {

using namespace sound_kit;

constexpr double PI = std::numbers::pi;
constexpr double MERGE_TARGET = -22.8;
constexpr double ORDER_TARGET = -19.3;

// A struck bell: inharmonic partials dying away, quicker the higher they lie.
void ding(Stereo& s, double start, double hz, double gain, double decay, double pan) {
    const std::size_t from = static_cast<std::size_t>(start * RATE);
    const double partials[][2] = {{1.0, 1.0}, {2.01, 0.38}, {3.03, 0.14}, {5.4, 0.05}};
    for (std::size_t i = from; i < s.size(); ++i) {
        const double t = static_cast<double>(i - from) / RATE;
        const double attack = std::min(1.0, t / 0.004);
        double v = 0;
        for (const auto& p : partials) v += p[1] * std::exp(-t * decay * (0.8 + 0.5 * p[0])) * std::sin(2 * PI * hz * p[0] * t);
        s.add(i, v * attack * gain, pan);
    }
}

// A round pop whose pitch slides up.
void pop(Stereo& s, double start, double from_hz, double to_hz, double gain) {
    const std::size_t from = static_cast<std::size_t>(start * RATE);
    double phase = 0;
    for (std::size_t i = from; i < s.size(); ++i) {
        const double t = static_cast<double>(i - from) / RATE;
        const double slide = std::min(1.0, t / 0.07);
        const double hz = from_hz + (to_hz - from_hz) * (1 - (1 - slide) * (1 - slide));
        phase += 2 * PI * hz / RATE;
        const double env = std::min(1.0, t / 0.003) * std::exp(-t * 16);
        s.add(i, (std::sin(phase) + 0.18 * std::sin(2 * phase)) * env * gain, 0);
    }
}

// Encodes at the loudness wanted, measured on what the MP3 decodes to.
bool ship(AssetOutput& out, const char* what, const char* path, const Stereo& cue, double target) {
    double gain = target - measure(cue.interleaved(), false).integrated;
    std::string bytes;
    for (int round = 0; round < 3; ++round) {
        std::vector<float> mixed = cue.interleaved(gain);
        soft_knee(mixed);
        if (!encode_mp3(mixed, bytes)) return false;
        gain += target - measure(decode(bytes), false).integrated;
    }
    if (!check_shipped(what, bytes, false, target, 0, 0, 0.2)) return false;
    return out.write_bytes(path, bytes);
}

bool make_cues(AssetOutput& out) {
    Stereo merge(static_cast<std::size_t>(0.62 * RATE));
    pop(merge, 0.0, 420, 760, 0.5);
    ding(merge, 0.045, midi_hz(91), 0.22, 7.5, 0.25);   // G6
    ding(merge, 0.085, midi_hz(96), 0.12, 9.0, -0.25);  // C7
    reverb(merge, 0.18f);

    Stereo order(static_cast<std::size_t>(1.25 * RATE));
    const int notes[] = {84, 88, 91, 96};  // C6 E6 G6 C7
    for (int k = 0; k < 4; ++k) ding(order, 0.085 * k, midi_hz(notes[k]), k == 3 ? 0.3 : 0.24, 3.4, -0.3 + 0.2 * k);
    ding(order, 0.0, midi_hz(72), 0.2, 2.2, 0.0);  // a warm C5 under it
    ding(order, 0.255, midi_hz(76), 0.12, 2.4, 0.1);
    reverb(order, 0.26f);

    return ship(out, "the merge cue", "assets/game/audio/sfx/merge.mp3", merge, MERGE_TARGET) &&
           ship(out, "the order cue", "assets/game/audio/sfx/order_delivered.mp3", order, ORDER_TARGET);
}

}  // namespace

ASSETGEN_FAMILY(game_cues, "the game's merge and order cues (assets/game/audio/sfx)", make_cues);
