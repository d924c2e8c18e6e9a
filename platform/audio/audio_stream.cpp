/*
 * Picks the stream class from the container of the sound data and passes the shared data on to it.
 * Null data and unsupported containers both give a null stream, so callers have to check the
 * result.
 */
#include "platform/audio/audio_stream.h"

#include "platform/audio/audio_stream_mp3.h"
#include "platform/audio/audio_stream_ogg_vorbis.h"
#include "platform/audio/audio_stream_wav.h"
#include "platform/audio/sound_data.h"

std::shared_ptr<AudioStream> make_audio_stream(std::shared_ptr<const SoundData> data) {
    if (!data) return nullptr;
    switch (data->container()) {
    case SoundData::Container::Wav:
    case SoundData::Container::Memory:
        return std::make_shared<AudioStreamWav>(std::move(data));
    case SoundData::Container::OggVorbis:
        return std::make_shared<AudioStreamOggVorbis>(std::move(data));
    case SoundData::Container::Mp3:
        return std::make_shared<AudioStreamMp3>(std::move(data));
    case SoundData::Container::Other:
        // Leaves the switch for the null return below.
        break;
    }
    return nullptr;
}
