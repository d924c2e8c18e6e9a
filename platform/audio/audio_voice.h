#pragma once
// One sound on one OpenAL source: our streamer keeps the source's queue of chunks filled from the
// stream's reader, following the stream's loop as it goes, and tracks where playback stands.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class AudioStream;
class SoundReader;

class AudioVoice {
public:
    static constexpr int BUFFER_COUNT = 8;
    // Enough is queued for this much output time (at the current pitch) after every update.
    static constexpr double QUEUE_SECONDS = 0.3;
    static constexpr double CHUNK_SECONDS = 0.05;
    static constexpr int64_t MAX_CHUNK_FRAMES = 16384;

    // Null when OpenAL cannot give a source or buffers.
    static std::unique_ptr<AudioVoice> create();
    ~AudioVoice();
    AudioVoice(const AudioVoice&) = delete;
    AudioVoice& operator=(const AudioVoice&) = delete;

    // Starts the stream at `from_frame`, queued but held when `held`. False when it cannot be read.
    bool start(std::shared_ptr<AudioStream> stream, int64_t from_frame, bool held);
    // Silences the source and empties its queue.
    void stop();
    void set_gain(float gain);
    void set_pitch(float pitch);
    void set_held(bool held);

    // Drops played chunks and queues new ones; false once the sound has played out. `scratch` holds
    // at least MAX_CHUNK_FRAMES stereo frames.
    bool update(float* scratch);
    // The frame now being heard.
    int64_t position_frame() const;

private:
    AudioVoice(unsigned source, const std::array<unsigned, BUFFER_COUNT>& buffers);
    void reap();
    void feed(float* scratch);
    // One queued buffer: `frames` frames read from `start`; when it crosses the loop's joint after
    // `first_len` frames, it goes on at `resume` (a loop of `loop_len` frames).
    struct Chunk {
        int64_t start = 0;
        int64_t frames = 0;
        int64_t first_len = -1;
        int64_t resume = 0;
        int64_t loop_len = 0;
        int64_t frame_at(int64_t offset) const;
    };
    int64_t read_chunk(float* scratch, int64_t max_frames, Chunk& chunk);
    int64_t queued_frames() const;

    unsigned _source;
    std::array<unsigned, BUFFER_COUNT> _buffers{};
    std::array<unsigned, BUFFER_COUNT> _free{};
    int _free_count = 0;
    std::array<Chunk, BUFFER_COUNT> _chunks{};  // ring in queue order
    int _chunk_head = 0;
    int _chunk_count = 0;

    std::shared_ptr<AudioStream> _stream;
    std::unique_ptr<SoundReader> _reader;
    int _rate = 0;
    float _pitch = 1.0f;
    bool _held = false;
    bool _exhausted = false;
    int64_t _read_frame = 0;
    int64_t _last_end = 0;
};
