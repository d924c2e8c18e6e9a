#pragma once
// A compressed MP3 sound with a loop flag (whole-sound loop).
#include "platform/audio/compressed_audio_stream.h"

class AudioStreamMp3 final : public CompressedAudioStream {
public:
    using CompressedAudioStream::CompressedAudioStream;
    Kind stream_kind() const override { return Kind::Mp3; }
};
