/*
 * Hands length, rate and reader requests over to the shared sound data; without any data the
 * answers are 0, 0 and null.
 */
#include "platform/audio/audio_stream_ogg_vorbis.h"

#include "platform/audio/sound_data.h"

AudioStreamOggVorbis::AudioStreamOggVorbis(std::shared_ptr<const SoundData> data) : _data(std::move(data)) {}

double AudioStreamOggVorbis::get_length() const { return _data ? _data->length_seconds() : 0.0; }
int AudioStreamOggVorbis::get_mix_rate() const { return _data ? _data->mix_rate() : 0; }
std::unique_ptr<SoundReader> AudioStreamOggVorbis::open_reader() const { return _data ? _data->open_reader() : nullptr; }
