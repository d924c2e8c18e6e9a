#pragma once
// A playable sound. Players hold streams by shared pointer; one stream may feed many players, and
// the loop settings a player follows are read from the stream as it plays.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/sound_reader.h"

class SoundData;

class AudioStream {
public:
    enum class Kind { Wav, OggVorbis, Mp3, Generator };

    virtual ~AudioStream() = default;
    virtual Kind stream_kind() const = 0;
    // Seconds; 0 for an endless or empty stream.
    virtual double get_length() const = 0;
    virtual int get_mix_rate() const = 0;

    // The loop to follow from now on, in frames; an end of -1 means the end of the sound.
    struct LoopWindow {
        bool loops = false;
        int64_t begin = 0;
        int64_t end = -1;
    };
    virtual LoopWindow loop_window() const = 0;
    // A reader at frame 0, or null when the sound cannot be read any more.
    virtual std::unique_ptr<SoundReader> open_reader() const = 0;

    // The path it was loaded from (empty for streams made in code); for logs.
    const std::string& get_path() const { return _path; }
    void set_path(std::string path) { _path = std::move(path); }

private:
    std::string _path;
};

// The stream kind that fits decoded data: WAV for WAV files and samples made in memory, Ogg
// Vorbis, MP3; null for anything else.
std::shared_ptr<AudioStream> make_audio_stream(std::shared_ptr<const SoundData> data);
