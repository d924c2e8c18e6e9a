#pragma once
// A sequential reader of one sound, always in interleaved stereo float frames: the streamer
// pulls chunks from it and seeks it back at loop joints.
#include <cstdint>

class SoundReader {
public:
    virtual ~SoundReader() = default;
    // Reads up to `frames` frames into `out` (2 floats per frame); fewer, or 0, at the end.
    virtual int64_t read(float* out, int64_t frames) = 0;
    virtual bool seek(int64_t frame) = 0;
};
