#pragma once
// What the game's sound families share: a stereo mix buffer, the loudness measures the mix is
// built to (integrated, and the 10th and 95th percentiles of the 3-second loudness for the quiet
// and the loudest passages), MP3 encoding and decoding in memory through libsndfile, and a soft
// knee that keeps peaks under full scale.
#include <cstddef>
#include <string>
#include <vector>

namespace sound_kit {

constexpr int RATE = 44100;

struct Stereo {
    std::vector<float> l, r;
    explicit Stereo(std::size_t frames = 0) : l(frames, 0.f), r(frames, 0.f) {}
    std::size_t size() const { return l.size(); }
    // Equal-power pan, -1 left .. 1 right.
    void add(std::size_t i, double v, double pan);
    // `other` scaled by a gain in dB, from frame `at` on; frames past the end wrap round when
    // `wrap` (a loop's ringing tail runs on into its start).
    void mix_in(const Stereo& other, std::size_t at, double gain_db, bool wrap);
    std::vector<float> interleaved(double gain_db = 0) const;
};

struct Loudness {
    double integrated = -1e9;
    double quiet = -1e9;    // 10th percentile of the 3-second loudness
    double loudest = -1e9;  // 95th percentile
};

// A loop is measured as it plays on, twice round, so windows span the seam.
Loudness measure(const std::vector<float>& interleaved, bool as_loop);

// A small room: combs and all-passes per side, mixed in at `wet`.
void reverb(Stereo& s, float wet);
// Unchanged up to 0.7, then bending smoothly toward 0.95.
void soft_knee(std::vector<float>& interleaved);
float peak(const std::vector<float>& interleaved);

// Constant bit rate MP3 of interleaved stereo at RATE, at libsndfile's compression level (0 the
// highest bit rate, 1 the lowest); false when the encoder fails.
bool encode_mp3(const std::vector<float>& interleaved, std::string& out, double compression_level = 0.35);
// The samples an MP3 decodes to (interleaved stereo); empty when it cannot be read.
std::vector<float> decode(const std::string& bytes);

// The loudness of an MP3 as it ships, within a tolerance of each target; logs what it measured.
bool check_shipped(const char* what, const std::string& mp3, bool as_loop, double integrated,
                   double quiet = 0, double loudest = 0, double tolerance = 0.3);

double midi_hz(double midi);

}  // namespace sound_kit
