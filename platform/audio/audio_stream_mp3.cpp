/*
 * Passes length, rate and reader requests on to the shared sound data; without data they give 0, 0
 * and null.
 */
#include "platform/audio/audio_stream_mp3.h"

#include "platform/audio/sound_data.h"

AudioStreamMp3::AudioStreamMp3(std::shared_ptr<const SoundData> data) : _data(std::move(data)) {}

double AudioStreamMp3::get_length() const { return _data ? _data->length_seconds() : 0.0; }
int AudioStreamMp3::get_mix_rate() const { return _data ? _data->mix_rate() : 0; }
std::unique_ptr<SoundReader> AudioStreamMp3::open_reader() const { return _data ? _data->open_reader() : nullptr; }
