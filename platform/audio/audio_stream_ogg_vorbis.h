#pragma once
// A compressed Ogg Vorbis sound with a loop flag (whole-sound loop).
#include "platform/audio/compressed_audio_stream.h"

class AudioStreamOggVorbis final : public CompressedAudioStream {
public:
    using CompressedAudioStream::CompressedAudioStream;
    Kind stream_kind() const override { return Kind::OggVorbis; }
};
