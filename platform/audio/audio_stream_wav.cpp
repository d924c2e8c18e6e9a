/*
 * Presents shared PCM data as a stream with an optional loop. The loop range is checked only when
 * loop_window is asked, so begin and end may be set in any order. Without data the getters give 0
 * and open_reader gives null.
 */
#include "platform/audio/audio_stream_wav.h"

#include <algorithm>

#include "platform/audio/sound_data.h"

AudioStreamWav::AudioStreamWav(std::shared_ptr<const SoundData> data) : _data(std::move(data)) {
    if (_data && _data->file_loop()) {
        _loop_mode = LoopMode::Forward;
        _loop_begin = _data->file_loop()->begin;
        _loop_end = _data->file_loop()->end;
    }
}

std::shared_ptr<AudioStreamWav> AudioStreamWav::from_samples(const std::vector<float>& samples, int channels,
                                                             int mix_rate) {
    auto data = SoundData::from_samples(samples, channels, mix_rate);
    return data ? std::make_shared<AudioStreamWav>(std::move(data)) : nullptr;
}

double AudioStreamWav::get_length() const { return _data ? _data->length_seconds() : 0.0; }
int AudioStreamWav::get_mix_rate() const { return _data ? _data->mix_rate() : 0; }
int64_t AudioStreamWav::get_frame_count() const { return _data ? _data->frame_count() : 0; }
int AudioStreamWav::get_source_channels() const { return _data ? _data->source_channels() : 0; }

AudioStream::LoopWindow AudioStreamWav::loop_window() const {
    if (_loop_mode == LoopMode::Disabled) return {};
    int64_t frames = get_frame_count();
    // An empty range, or one that starts outside the sound, becomes the whole sound, written as
    // end -1. With 300 frames, 100 to 500 is cut to 100 to 300, while 400 to 500 loops everything.
    if (_loop_end <= _loop_begin || _loop_begin < 0 || _loop_begin >= frames) return {true, 0, -1};
    return {true, _loop_begin, std::min(_loop_end, frames)};
}

std::unique_ptr<SoundReader> AudioStreamWav::open_reader() const { return _data ? _data->open_reader() : nullptr; }
