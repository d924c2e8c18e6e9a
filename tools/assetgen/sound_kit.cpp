/*
 * Builds stereo audio in float buffers, measures its loudness and carries it to and from MP3 in
 * memory. Sound gathers in a Stereo, one vector per side, until interleaved() flattens it to
 * left-right pairs, the layout that measuring, peak limiting and encoding all work on.
 * check_shipped closes the circle: it decodes finished MP3 bytes and puts them through the same
 * measure. The functions keep no state between calls, so the order of steps is up to the caller.
 */
#include "tools/assetgen/sound_kit.h"

#include <ebur128.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/log.h"
#include "tools/assetgen/memory_sound_file.h"

namespace sound_kit {

void Stereo::add(std::size_t i, double v, double pan) {
    // Frames past the end are dropped, so a note may ring beyond the buffer. Only `l` is checked,
    // so `r` must have the same length.
    if (i >= l.size()) return;
    // Pan -1 to 1 becomes an angle from 0 to a quarter turn. At the centre both sides get about
    // 0.707, whose squares add up to 1.
    const double a = (pan + 1) * std::numbers::pi / 4;
    l[i] += static_cast<float>(v * std::cos(a));
    r[i] += static_cast<float>(v * std::sin(a));
}

void Stereo::mix_in(const Stereo& other, std::size_t at, double gain_db, bool wrap) {
    const float g = static_cast<float>(std::pow(10.0, gain_db / 20));
    const std::size_t n = size();
    // Also keeps the modulo below from dividing by zero.
    if (n == 0) return;
    for (std::size_t i = 0; i < other.size(); ++i) {
        std::size_t j = at + i;
        if (j >= n) {
            if (!wrap) break;
            // A modulo, not one subtraction, because `other` may be several times longer than this
            // buffer. With n = 100 and at = 90, frame 15 lands on 5.
            j %= n;
        }
        l[j] += g * other.l[i];
        r[j] += g * other.r[i];
    }
}

std::vector<float> Stereo::interleaved(double gain_db) const {
    const float g = static_cast<float>(std::pow(10.0, gain_db / 20));
    std::vector<float> out(size() * 2);
    for (std::size_t i = 0; i < size(); ++i) {
        out[2 * i] = l[i] * g;
        out[2 * i + 1] = r[i] * g;
    }
    return out;
}

Loudness measure(const std::vector<float>& interleaved, bool as_loop) {
    Loudness out;
    const std::size_t frames = interleaved.size() / 2;
    ebur128_state* st = ebur128_init(2, RATE, EBUR128_MODE_I | EBUR128_MODE_S);
    if (!st || frames == 0) {
        if (st) ebur128_destroy(&st);
        return out;
    }
    std::vector<double> short_term;
    const std::size_t hop = RATE / 10;
    const int passes = as_loop ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        for (std::size_t at = 0; at < frames; at += hop) {
            const std::size_t n = std::min(hop, frames - at);
            ebur128_add_frames_float(st, interleaved.data() + at * 2, n);
            double s;
            // A loop counts its second time round; a one-shot counts every window it fills.
            const bool counts = as_loop ? pass == 1 : (at + n) >= static_cast<std::size_t>(3 * RATE);
            // A silent window measures as minus infinity and is left out, or it would drag the
            // percentiles down.
            if (counts && ebur128_loudness_shortterm(st, &s) == EBUR128_SUCCESS && std::isfinite(s))
                short_term.push_back(s);
        }
        // Read after the first pass, so a loop's integrated figure covers one time round.
        if (pass == 0) ebur128_loudness_global(st, &out.integrated);
    }
    ebur128_destroy(&st);
    // A one-shot under three seconds fills no window, so its quiet and loudest stay at -1e9.
    if (short_term.empty()) return out;
    std::sort(short_term.begin(), short_term.end());
    // The index rounds down: of 200 sorted values, 0.10 picks index 19 and 0.95 picks 189.
    auto pct = [&](double p) { return short_term[static_cast<std::size_t>(p * (short_term.size() - 1))]; };
    out.quiet = pct(0.10);
    out.loudest = pct(0.95);
    return out;
}

void reverb(Stereo& s, float wet) {
    auto side = [wet](std::vector<float>& x, int offset) {
        const int combs[] = {1687 + offset, 1601 + offset, 1523 + offset, 1433 + offset};
        std::vector<float> out(x.size(), 0.f);
        for (int d : combs) {
            std::vector<float> line(static_cast<std::size_t>(d), 0.f);
            float low = 0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                const std::size_t k = i % static_cast<std::size_t>(d);
                // Read before slot k is overwritten below, so this is what was stored d frames
                // ago.
                const float o = line[k];
                low = o * 0.55f + low * 0.45f;
                // The low-pass makes highs fade faster; feedback of 0.76, below 1, makes the
                // echoes die away.
                line[k] = x[i] + low * 0.76f;
                out[i] += o * 0.25f;
            }
        }
        // These run one after the other, in place on the summed combs. The output is no longer
        // than the input, so a tail needs silence left at the end of the buffer.
        for (int d : {241 + offset, 587 + offset}) {
            std::vector<float> line(static_cast<std::size_t>(d), 0.f);
            for (std::size_t i = 0; i < out.size(); ++i) {
                const std::size_t k = i % static_cast<std::size_t>(d);
                const float b = line[k];
                const float o = -out[i] + b;
                line[k] = out[i] + b * 0.5f;
                out[i] = o;
            }
        }
        // The dry part falls half as fast as the wet part rises: a wet of 0.3 leaves 0.85 dry.
        for (std::size_t i = 0; i < x.size(); ++i) x[i] = x[i] * (1 - wet * 0.5f) + out[i] * wet;
    };
    side(s.l, 0);
    // Slightly longer delays on the right keep the two sides' echoes from coinciding, which widens
    // the room.
    side(s.r, 19);
}

void soft_knee(std::vector<float>& interleaved) {
    for (float& v : interleaved) {
        const float a = std::abs(v);
        if (a <= 0.7f) continue;
        // Level and slope both match at 0.7, so the bend has no corner. An input of 1.0 comes out
        // near 0.908.
        const float bent = 0.7f + 0.25f * std::tanh((a - 0.7f) / 0.25f);
        v = v < 0 ? -bent : bent;
    }
}

float peak(const std::vector<float>& interleaved) {
    float p = 0;
    for (float v : interleaved) p = std::max(p, std::abs(v));
    return p;
}

bool encode_mp3(const std::vector<float>& interleaved, std::string& out, double compression_level) {
    std::string error;
    bool ok = MemorySoundFile::encode(interleaved, 2, RATE, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III,
                                      [compression_level](SNDFILE* sf) {
                                          int mode = SF_BITRATE_MODE_CONSTANT;
                                          sf_command(sf, SFC_SET_BITRATE_MODE, &mode, sizeof(mode));
                                          double level = compression_level;
                                          sf_command(sf, SFC_SET_COMPRESSION_LEVEL, &level, sizeof(level));
                                      },
                                      out, error);
    if (!ok) log_error("assetgen: the MP3 encoder failed: %s.", error.c_str());
    return ok;
}

std::vector<float> decode(const std::string& bytes) { return MemorySoundFile::decode(bytes, 2); }

bool check_shipped(const char* what, const std::string& mp3, bool as_loop, double integrated, double quiet,
                   double loudest, double tolerance) {
    // Measures the decoded bytes rather than the mix, so whatever encoding did to the level is
    // counted.
    const std::vector<float> samples = decode(mp3);
    const Loudness m = measure(samples, as_loop);
    // Both targets at 0 means no passage check; setting either one checks both.
    const bool passages = quiet != 0 || loudest != 0;
    if (passages)
        log_info("assetgen: %s at %.2f LUFS, quiet %.2f, loudest %.2f, peak %.3f", what, m.integrated, m.quiet,
                 m.loudest, peak(samples));
    else
        log_info("assetgen: %s at %.2f LUFS, peak %.3f", what, m.integrated, peak(samples));
    // Bytes that decode to nothing measure -1e9 and so fail here.
    bool ok = std::abs(m.integrated - integrated) <= tolerance;
    if (passages) ok = ok && std::abs(m.quiet - quiet) <= tolerance && std::abs(m.loudest - loudest) <= tolerance;
    if (!ok) log_error("assetgen: %s missed its loudness.", what);
    return ok;
}

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880.
double midi_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

}  // namespace sound_kit
