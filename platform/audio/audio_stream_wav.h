#pragma once
// PCM samples (a WAV file or samples made in code) with a loop mode and a loop range in frames.
#include <vector>

#include "platform/audio/audio_stream.h"

class AudioStreamWav final : public AudioStream {
public:
    enum class LoopMode { Disabled, Forward };

    // Takes the loop stored in a WAV file, if any, as a forward loop.
    explicit AudioStreamWav(std::shared_ptr<const SoundData> data);
    // Interleaved samples of `channels` channels; null for no channels or an unusable rate.
    static std::shared_ptr<AudioStreamWav> from_samples(const std::vector<float>& samples, int channels,
                                                        int mix_rate);

    Kind stream_kind() const override { return Kind::Wav; }
    double get_length() const override;
    int get_mix_rate() const override;
    LoopWindow loop_window() const override;
    std::unique_ptr<SoundReader> open_reader() const override;

    LoopMode get_loop_mode() const { return _loop_mode; }
    void set_loop_mode(LoopMode mode) { _loop_mode = mode; }
    // The range is [begin, end): playback returns to begin on reaching end. An empty range (end
    // not after begin) loops the whole sound.
    int64_t get_loop_begin() const { return _loop_begin; }
    void set_loop_begin(int64_t frame) { _loop_begin = frame; }
    int64_t get_loop_end() const { return _loop_end; }
    void set_loop_end(int64_t frame) { _loop_end = frame; }

    int64_t get_frame_count() const;
    int get_source_channels() const;
    const std::shared_ptr<const SoundData>& data() const { return _data; }

private:
    std::shared_ptr<const SoundData> _data;
    LoopMode _loop_mode = LoopMode::Disabled;
    int64_t _loop_begin = 0;
    int64_t _loop_end = 0;
};
