#pragma once
// An endless stream whose frames code makes as they are needed (tones, tests). It has no loop of
// its own. The fill function runs on the main loop, inside AudioServer::process.
#include <functional>

#include "platform/audio/audio_stream.h"

class AudioStreamGenerator final : public AudioStream {
public:
    // Writes `frames` interleaved stereo frames into `out`.
    using Fill = std::function<void(float* out, int64_t frames)>;
    AudioStreamGenerator(int mix_rate, Fill fill);

    Kind stream_kind() const override { return Kind::Generator; }
    double get_length() const override { return 0.0; }
    int get_mix_rate() const override { return _mix_rate; }
    LoopWindow loop_window() const override { return {}; }
    std::unique_ptr<SoundReader> open_reader() const override;

private:
    int _mix_rate;
    Fill _fill;
};
