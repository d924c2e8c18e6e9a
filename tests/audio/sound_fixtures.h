#pragma once
// Sounds written at test time with libsndfile, and measurements of a rendered mix.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// libsndfile formats the tests write.
int wav16_format();
int ogg_vorbis_format();
int mp3_format();

struct LoopPoints {
    int64_t begin = 0;
    int64_t last = 0;  // the last frame of the loop, as the file stores it
};

// Writes interleaved samples; false when libsndfile cannot write that format.
bool write_sound(const std::filesystem::path& file, int format, const std::vector<float>& samples, int channels,
                 int rate, std::optional<LoopPoints> loop = {});

std::vector<float> sine(double freq, double seconds, int rate, double amplitude, int channels = 1);

// One channel (0 left, 1 right) of an interleaved stereo mix.
std::vector<float> channel_of(const std::vector<float>& stereo, int channel);
// The amplitude of the `freq` component of `frames` samples from `start` (Goertzel).
double tone_amplitude(const std::vector<float>& mono, int64_t start, int64_t frames, double freq, int rate);
// Frequency estimated from rising zero crossings.
double zero_crossing_frequency(const std::vector<float>& mono, int64_t start, int64_t frames, int rate);
double rms(const std::vector<float>& mono, int64_t start, int64_t frames);
double to_db(double linear);
