/*
 * Forwards length, rate and readers to the shared sound data; without data it reports 0 and gives
 * no reader, so a voice cannot start.
 */
#include "platform/audio/compressed_audio_stream.h"

#include "platform/audio/sound_data.h"

CompressedAudioStream::CompressedAudioStream(std::shared_ptr<const SoundData> data) : _data(std::move(data)) {}

double CompressedAudioStream::get_length() const { return _data ? _data->length_seconds() : 0.0; }
int CompressedAudioStream::get_mix_rate() const { return _data ? _data->mix_rate() : 0; }
std::unique_ptr<SoundReader> CompressedAudioStream::open_reader() const { return _data ? _data->open_reader() : nullptr; }
