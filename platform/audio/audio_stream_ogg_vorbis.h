#pragma once
// A compressed Ogg Vorbis sound with a loop flag (whole-sound loop).
#include "platform/audio/audio_stream.h"

class AudioStreamOggVorbis final : public AudioStream {
public:
    explicit AudioStreamOggVorbis(std::shared_ptr<const SoundData> data);

    Kind stream_kind() const override { return Kind::OggVorbis; }
    double get_length() const override;
    int get_mix_rate() const override;
    LoopWindow loop_window() const override { return {_loop, 0, -1}; }
    std::unique_ptr<SoundReader> open_reader() const override;

    bool has_loop() const { return _loop; }
    void set_loop(bool loop) { _loop = loop; }
    const std::shared_ptr<const SoundData>& data() const { return _data; }

private:
    std::shared_ptr<const SoundData> _data;
    bool _loop = false;
};
