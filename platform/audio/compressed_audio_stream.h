#pragma once
// A sound decoded as it plays (Ogg Vorbis, MP3) whose only loop is the whole sound.
#include "platform/audio/audio_stream.h"

class CompressedAudioStream : public AudioStream {
public:
    explicit CompressedAudioStream(std::shared_ptr<const SoundData> data);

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
