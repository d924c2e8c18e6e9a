/*
 * Wraps a fill function as a stream without an end.
 */
#include "platform/audio/audio_stream_generator.h"

#include <algorithm>
#include <cstring>

namespace {
class GeneratorReader final : public SoundReader {
public:
    explicit GeneratorReader(AudioStreamGenerator::Fill fill) : _fill(std::move(fill)) {}
    int64_t read(float* out, int64_t frames) override {
        // Without a fill function the output is zeroed, so the caller never reads stale samples.
        if (_fill) _fill(out, frames);
        else std::memset(out, 0, sizeof(float) * 2 * static_cast<size_t>(frames));
        return frames;
    }
    // Made frames cannot be found again, so only a seek to the start succeeds, and it does not
    // reset the fill function.
    bool seek(int64_t frame) override { return frame == 0; }

private:
    AudioStreamGenerator::Fill _fill;
};
}  // namespace

AudioStreamGenerator::AudioStreamGenerator(int mix_rate, Fill fill)
    : _mix_rate(std::clamp(mix_rate, 1000, 384000)), _fill(std::move(fill)) {}

std::unique_ptr<SoundReader> AudioStreamGenerator::open_reader() const {
    // Each reader gets its own copy of the function; state captured by value is not shared between
    // readers.
    return std::make_unique<GeneratorReader>(_fill);
}
