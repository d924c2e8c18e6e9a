/*
 * Streams one sound through a small set of OpenAL buffers. After start, repeated calls to update
 * take back played buffers, refill them from the reader and set the source going when it is not
 * held. Each queued buffer has a Chunk in the same order, which lets position_frame turn the
 * source's offset into a frame of the stream, even across loop joints. The chunk ring, the free
 * list and the source's queue must therefore change together.
 */
#include "platform/audio/audio_voice.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_stream.h"
#include "platform/core/log.h"

namespace {
// OpenAL clamps a source's gain to AL_MAX_GAIN, 1 by default: room for boosts up to +24 dB.
constexpr float MAX_SOURCE_GAIN = 16.0f;

// The resampler used for pitch, chosen by name so every machine and version sounds the same.
ALint pinned_resampler() {
    // Looked up once, on the first call, which therefore needs a current OpenAL context. Without
    // the extension the result is -1 and the constructor leaves the source's resampler alone.
    static ALint chosen = [] {
        if (!alIsExtensionPresent("AL_SOFT_source_resampler")) return ALint(-1);
        auto get_string = reinterpret_cast<LPALGETSTRINGISOFT>(alGetProcAddress("alGetStringiSOFT"));
        ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
        for (ALint i = 0; get_string && i < count; ++i) {
            const ALchar* name = get_string(AL_RESAMPLER_NAME_SOFT, i);
            if (name && std::string_view(name) == "Cubic") return i;
        }
        return ALint(alGetInteger(AL_DEFAULT_RESAMPLER_SOFT));
    }();
    return chosen;
}
}  // namespace

std::unique_ptr<AudioVoice> AudioVoice::create() {
    // Clears an error left by earlier calls, so that the check below sees only the result of
    // alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) return nullptr;
    std::array<ALuint, BUFFER_COUNT> buffers{};
    alGenBuffers(BUFFER_COUNT, buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteSources(1, &source);
        return nullptr;
    }
    std::array<unsigned, BUFFER_COUNT> names{};
    std::copy(buffers.begin(), buffers.end(), names.begin());
    return std::unique_ptr<AudioVoice>(new AudioVoice(source, names));
}

AudioVoice::AudioVoice(unsigned source, const std::array<unsigned, BUFFER_COUNT>& buffers)
    : _source(source), _buffers(buffers), _free(buffers), _free_count(BUFFER_COUNT) {
    // Stereo played as it is: exact gains, no panning.
    alSourcei(_source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(_source, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(_source, AL_MAX_GAIN, MAX_SOURCE_GAIN);
    if (ALint r = pinned_resampler(); r >= 0) alSourcei(_source, AL_SOURCE_RESAMPLER_SOFT, r);
}

AudioVoice::~AudioVoice() {
    // OpenAL refuses to delete a buffer that a source still uses, so the queue is emptied and the
    // source deleted first.
    stop();
    alDeleteSources(1, &_source);
    ALuint names[BUFFER_COUNT];
    std::copy(_buffers.begin(), _buffers.end(), names);
    alDeleteBuffers(BUFFER_COUNT, names);
}

// Maps an offset within the chunk to a frame of the stream. For a loop from 200 to 1000 and a
// chunk read from 900, first_len is 100, resume 200 and loop_len 800: offset 50 gives 950, and
// offset 150 gives 250.
int64_t AudioVoice::Chunk::frame_at(int64_t offset) const {
    if (first_len < 0 || offset < first_len) return start + offset;
    int64_t rel = offset - first_len;
    // A loop shorter than a chunk comes round several times within it.
    if (loop_len > 0) rel %= loop_len;
    return resume + rel;
}

bool AudioVoice::start(std::shared_ptr<AudioStream> stream, int64_t from_frame, bool held) {
    stop();
    if (!stream) return false;
    _reader = stream->open_reader();
    if (!_reader) return false;
    _stream = std::move(stream);
    _rate = _stream->get_mix_rate();
    _read_frame = std::max<int64_t>(0, from_frame);
    // A failed seek still counts as a start: the next update finds nothing queued and reports the
    // end.
    if (_read_frame > 0 && !_reader->seek(_read_frame)) {
        // Past the end: the sound has nothing left to play.
        _exhausted = true;
    }
    _last_end = _read_frame;
    _held = held;
    return true;
}

void AudioVoice::stop() {
    // Stopping marks the queued buffers as processed, and OpenAL unqueues only processed ones, so
    // this must come before the loop.
    alSourceStop(_source);
    ALint queued = 0;
    alGetSourcei(_source, AL_BUFFERS_QUEUED, &queued);
    while (queued-- > 0) {
        ALuint name = 0;
        alSourceUnqueueBuffers(_source, 1, &name);
    }
    alSourcei(_source, AL_BUFFER, 0);
    _free = _buffers;
    _free_count = BUFFER_COUNT;
    _chunk_head = _chunk_count = 0;
    _reader.reset();
    _stream.reset();
    _exhausted = false;
    _read_frame = _last_end = 0;
}

void AudioVoice::set_gain(float gain) { alSourcef(_source, AL_GAIN, std::max(0.0f, gain)); }

void AudioVoice::set_pitch(float pitch) {
    _pitch = pitch;
    alSourcef(_source, AL_PITCH, pitch);
}

void AudioVoice::set_held(bool held) {
    if (held == _held) return;
    _held = held;
    ALint state = 0;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    // With nothing queued, a release only clears the flag; update starts the source once it has
    // chunks.
    if (held && state == AL_PLAYING) alSourcePause(_source);
    else if (!held && _chunk_count > 0 && state != AL_PLAYING) alSourcePlay(_source);
}

void AudioVoice::reap() {
    ALint processed = 0;
    alGetSourcei(_source, AL_BUFFERS_PROCESSED, &processed);
    processed = std::min<ALint>(processed, _chunk_count);
    if (processed <= 0) return;
    ALuint names[BUFFER_COUNT];
    // Buffers come back oldest first, which is the ring's order, so moving the head once per
    // buffer keeps the chunks matched to the queue.
    alSourceUnqueueBuffers(_source, processed, names);
    for (ALint i = 0; i < processed; ++i) {
        _free[static_cast<size_t>(_free_count++)] = names[i];
        _chunk_head = (_chunk_head + 1) % BUFFER_COUNT;
        --_chunk_count;
    }
}

int64_t AudioVoice::queued_frames() const {
    int64_t n = 0;
    for (int i = 0; i < _chunk_count; ++i) n += _chunks[static_cast<size_t>((_chunk_head + i) % BUFFER_COUNT)].frames;
    return n;
}

int64_t AudioVoice::read_chunk(float* scratch, int64_t max_frames, Chunk& chunk) {
    chunk = Chunk{_read_frame, 0, -1, 0, 0};
    // Guards against looping forever over nothing: a joint at the end of the sound is made only if
    // something was read since the last one. At frame 0 nothing has been, so an empty sound ends
    // at once.
    bool read_since_joint = _read_frame > 0;
    auto joint = [&](const AudioStream::LoopWindow& loop) {
        // Only the first joint in a chunk is recorded; frame_at covers further rounds with its
        // modulo.
        if (chunk.first_len < 0) {
            chunk.first_len = chunk.frames;
            chunk.resume = loop.begin;
            chunk.loop_len = _read_frame - loop.begin;
        }
        _reader->seek(loop.begin);
        _read_frame = loop.begin;
        read_since_joint = false;
    };
    while (chunk.frames < max_frames) {
        // Read again for every piece, so a loop changed while playing applies from the next joint.
        AudioStream::LoopWindow loop = _stream->loop_window();
        if (loop.loops && loop.end > 0 && _read_frame >= loop.end) joint(loop);
        int64_t limit = max_frames - chunk.frames;
        // Ends the piece at the loop's end, so the next pass makes the joint exactly there. A
        // whole-sound loop has end -1 and no such limit: its joint comes when the reader returns
        // 0.
        if (loop.loops && loop.end > 0) limit = std::min(limit, loop.end - _read_frame);
        int64_t n = limit > 0 ? _reader->read(scratch + 2 * chunk.frames, limit) : 0;
        if (n > 0) {
            chunk.frames += n;
            _read_frame += n;
            read_since_joint = true;
            continue;
        }
        // The end of the sound: the loop's joint, unless the loop holds nothing to play.
        if (!loop.loops || !read_since_joint) break;
        joint(loop);
    }
    return chunk.frames;
}

void AudioVoice::feed(float* scratch) {
    const double pitch = std::max(0.01f, _pitch);
    // Both sizes grow with pitch, since a faster sound uses up more frames per second. At 48000 Hz
    // and pitch 1 the target is 14400 frames in chunks of 2400, so six buffers fill it.
    const int64_t target = static_cast<int64_t>(QUEUE_SECONDS * _rate * pitch);
    const int64_t chunk = std::clamp<int64_t>(static_cast<int64_t>(CHUNK_SECONDS * _rate * pitch), 256, MAX_CHUNK_FRAMES);
    int64_t queued = queued_frames();
    while (!_exhausted && _free_count > 0 && queued < target) {
        Chunk c;
        int64_t n = read_chunk(scratch, chunk, c);
        if (n <= 0) {
            _exhausted = true;
            break;
        }
        ALuint name = _free[static_cast<size_t>(--_free_count)];
        alBufferData(name, AL_FORMAT_STEREO_FLOAT32, scratch, static_cast<ALsizei>(n * 2 * sizeof(float)), _rate);
        alSourceQueueBuffers(_source, 1, &name);
        _chunks[static_cast<size_t>((_chunk_head + _chunk_count) % BUFFER_COUNT)] = c;
        ++_chunk_count;
        queued += n;
        _last_end = _read_frame;
    }
}

bool AudioVoice::update(float* scratch) {
    if (!_stream) return false;
    reap();
    feed(scratch);
    ALint state = 0;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    // An empty queue means the end only when the reader has no more to give.
    if (_chunk_count == 0) return !_exhausted;
    // A fresh start, or a queue that ran dry (a long stall): play on from what is queued.
    if (!_held && state != AL_PLAYING) alSourcePlay(_source);
    return true;
}

int64_t AudioVoice::position_frame() const {
    if (_chunk_count == 0) return _last_end;
    ALint offset = 0;
    alGetSourcei(_source, AL_SAMPLE_OFFSET, &offset);
    int64_t off = std::max<ALint>(0, offset);
    // The source's offset counts from the oldest queued buffer. With chunks of 2400 frames, offset
    // 3000 falls 600 frames into the second.
    for (int i = 0; i < _chunk_count; ++i) {
        const Chunk& c = _chunks[static_cast<size_t>((_chunk_head + i) % BUFFER_COUNT)];
        if (off < c.frames) return c.frame_at(off);
        off -= c.frames;
    }
    return _last_end;
}
