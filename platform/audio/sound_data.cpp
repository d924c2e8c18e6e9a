/*
 * Loads sounds through libsndfile and hands out independent stereo readers over them. open_file
 * checks the header, then either decodes the whole sound into memory or, for a long one, keeps
 * just its path. open_reader follows that choice: a MemoryReader shares the decoded samples, while
 * a FileReader opens the file again with its own decoder. Both paths go through fold_to_stereo
 * unless the file reader already has two channels, so callers always receive two floats per frame.
 */
#include "platform/audio/sound_data.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

#include "platform/core/files.h"
#include "platform/core/log.h"

namespace {

constexpr int MAX_CHANNELS = 64;
constexpr int MIN_RATE = 1000;
constexpr int MAX_RATE = 384000;

// Folds `channels` interleaved samples per frame into stereo.
void fold_to_stereo(const float* in, float* out, int64_t frames, int channels) {
    if (channels == 2) {
        std::memcpy(out, in, sizeof(float) * 2 * static_cast<size_t>(frames));
        return;
    }
    // More than two channels are split by index: with six, the left side is the mean of 0, 2 and 4
    // and the right side that of 1, 3 and 5. At least three channels reach the division, so
    // neither count is zero.
    for (int64_t f = 0; f < frames; ++f) {
        const float* s = in + f * channels;
        if (channels == 1) {
            out[2 * f] = out[2 * f + 1] = s[0];
            continue;
        }
        // Even channels lean left, odd ones right; each side is their mean.
        float l = 0, r = 0;
        int nl = 0, nr = 0;
        for (int c = 0; c < channels; ++c) {
            if (c % 2 == 0) l += s[c], ++nl;
            else r += s[c], ++nr;
        }
        out[2 * f] = l / static_cast<float>(nl);
        out[2 * f + 1] = r / static_cast<float>(nr);
    }
}

class MemoryReader final : public SoundReader {
public:
    explicit MemoryReader(std::shared_ptr<const SoundData> data) : _data(std::move(data)) {}
    int64_t read(float* out, int64_t frames) override {
        // seek keeps the position between 0 and the frame count, so the remainder is never
        // negative, and at the end the read gives 0.
        int64_t n = std::clamp<int64_t>(_data->frame_count() - _pos, 0, frames);
        if (n > 0) std::memcpy(out, _data->frames().data() + 2 * _pos, sizeof(float) * 2 * static_cast<size_t>(n));
        _pos += n;
        return n;
    }
    bool seek(int64_t frame) override {
        // The frame just past the last one is accepted; a read from there returns 0.
        if (frame < 0 || frame > _data->frame_count()) return false;
        _pos = frame;
        return true;
    }

private:
    std::shared_ptr<const SoundData> _data;
    int64_t _pos = 0;
};

// A sound file opened through a descriptor that never blocks (a pipe or a device is refused
// before the decoder sees it), which it owns with the decoder's handle.
struct OpenedSound {
    ReadableFile file;
    SNDFILE* sf = nullptr;
    std::string error;

    OpenedSound(const std::filesystem::path& path, SF_INFO* info) : file(ReadableFile::open(path)) {
        if (!file.ok()) {
            error = file.error();
            return;
        }
        // SF_FALSE leaves the descriptor with the ReadableFile member, so sf_close does not close
        // it a second time.
        sf = sf_open_fd(file.fd(), SFM_READ, info, SF_FALSE);
        // With no handle to ask, libsndfile reports the failed open through a null one.
        if (!sf) error = sf_strerror(nullptr);
    }
    ~OpenedSound() { close(); }
    OpenedSound(const OpenedSound&) = delete;
    OpenedSound& operator=(const OpenedSound&) = delete;
    // Clearing the handle makes a second call harmless, which matters because open_file closes
    // early and the destructor closes again.
    void close() {
        if (sf) sf_close(sf);
        sf = nullptr;
    }
};

class FileReader final : public SoundReader {
public:
    // The handle is taken from the member, not from the parameter, which has been moved from by
    // then. This relies on _opened being declared before _file.
    FileReader(std::unique_ptr<OpenedSound> opened, int channels)
        : _opened(std::move(opened)), _file(_opened->sf), _channels(channels) {}
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    int64_t read(float* out, int64_t frames) override {
        if (_channels == 2) return std::max<sf_count_t>(0, sf_readf_float(_file, out, frames));
        // Reuses one buffer: grows only when a larger chunk is first asked for.
        size_t need = static_cast<size_t>(frames) * static_cast<size_t>(_channels);
        if (_buffer.size() < need) _buffer.resize(need);
        sf_count_t n = std::max<sf_count_t>(0, sf_readf_float(_file, _buffer.data(), frames));
        fold_to_stereo(_buffer.data(), out, n, _channels);
        return n;
    }
    // A seek counts as done only if the decoder lands on the very frame asked for.
    bool seek(int64_t frame) override { return sf_seek(_file, frame, SEEK_SET) == frame; }

private:
    std::unique_ptr<OpenedSound> _opened;
    SNDFILE* _file;
    int _channels;
    std::vector<float> _buffer;
};

SoundData::Container container_of(int format) {
    switch (format & SF_FORMAT_TYPEMASK) {
    case SF_FORMAT_WAV:
    case SF_FORMAT_WAVEX:
    case SF_FORMAT_RF64:
        return SoundData::Container::Wav;
    // Ogg can carry other codecs, so the subtype decides here; anything but Vorbis in it is Other.
    case SF_FORMAT_OGG:
        return (format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS ? SoundData::Container::OggVorbis
                                                                 : SoundData::Container::Other;
    case SF_FORMAT_MPEG:
        return SoundData::Container::Mp3;
    default:
        return SoundData::Container::Other;
    }
}

}  // namespace

std::shared_ptr<const SoundData> SoundData::open_file(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](std::string why) -> std::shared_ptr<const SoundData> {
        if (error) *error = std::move(why);
        return nullptr;
    };
    // libsndfile expects a zeroed format field when it opens a file for reading.
    SF_INFO info{};
    OpenedSound opened(file, &info);
    SNDFILE* sf = opened.sf;
    if (!sf) return fail(opened.error);
    auto close = [&] { opened.close(); };
    // These checks come before any allocation, because the sample buffer below is sized from the
    // header's frames and channels.
    if (info.channels < 1 || info.channels > MAX_CHANNELS || info.samplerate < MIN_RATE ||
        info.samplerate > MAX_RATE || info.frames < 0 || info.frames > MAX_FRAMES) {
        close();
        return fail("its header describes no playable sound");
    }
    auto data = std::make_shared<SoundData>();
    data->_container = container_of(info.format);
    data->_mix_rate = info.samplerate;
    data->_source_channels = info.channels;
    data->_frame_count = info.frames;

    SF_INSTRUMENT inst{};
    if (data->_container == Container::Wav && sf_command(sf, SFC_GET_INSTRUMENT, &inst, sizeof inst) == SF_TRUE &&
        inst.loop_count > 0 && inst.loops[0].mode != SF_LOOP_NONE) {
        // The file's loop end names the last frame played.
        int64_t begin = inst.loops[0].start, end = int64_t(inst.loops[0].end) + 1;
        if (begin < end && end <= info.frames) data->_file_loop = FileLoop{begin, end};
    }

    // At 44100 Hz the limit is 529200 frames: a sound of exactly that length is still decoded
    // here, one frame more is streamed. A non-empty path is what marks the data as streamed.
    if (double(info.frames) > MAX_RESIDENT_SECONDS * info.samplerate) {
        data->_path = file;
        close();
        return data;
    }
    std::vector<float> raw(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t got = info.frames > 0 ? sf_readf_float(sf, raw.data(), info.frames) : 0;
    // The error belongs to the handle, so it must be read before close.
    int err = sf_error(sf);
    close();
    if (got < 0 || (got == 0 && info.frames > 0) || err != SF_ERR_NO_ERROR) return fail("its samples could not be decoded");
    // A file cut short keeps what could be read.
    data->_frame_count = got;
    data->_frames.resize(static_cast<size_t>(got) * 2);
    fold_to_stereo(raw.data(), data->_frames.data(), got, info.channels);
    // The loop was checked against the header's frame count, so it is checked again against the
    // frames actually read.
    if (data->_file_loop && data->_file_loop->end > got) data->_file_loop.reset();
    return data;
}

std::shared_ptr<const SoundData> SoundData::from_samples(const std::vector<float>& samples, int channels,
                                                         int mix_rate) {
    if (channels < 1 || channels > MAX_CHANNELS || mix_rate < MIN_RATE || mix_rate > MAX_RATE) return nullptr;
    auto data = std::make_shared<SoundData>();
    data->_container = Container::Memory;
    data->_mix_rate = mix_rate;
    data->_source_channels = channels;
    // The division drops an incomplete last frame: 7 samples in 2 channels give 3 frames. The
    // check above keeps the divisor from being zero.
    data->_frame_count = static_cast<int64_t>(samples.size() / static_cast<size_t>(channels));
    data->_frames.resize(static_cast<size_t>(data->_frame_count) * 2);
    fold_to_stereo(samples.data(), data->_frames.data(), data->_frame_count, channels);
    return data;
}

std::unique_ptr<SoundReader> SoundData::open_reader() const {
    if (!is_streamed()) {
        // The factories make every SoundData shared, so the reader keeps the samples alive.
        return std::make_unique<MemoryReader>(shared_from_this());
    }
    SF_INFO info{};
    auto opened = std::make_unique<OpenedSound>(_path, &info);
    // The file may have been replaced since open_file. An opened sound with another channel count
    // leaves the error text empty, which selects the message about a change.
    if (!opened->sf || info.channels != _source_channels) {
        log_warning("The sound %s could not be opened for playing: %s", _path.c_str(),
                    opened->error.empty() ? "it changed since it was first read" : opened->error.c_str());
        return nullptr;
    }
    return std::make_unique<FileReader>(std::move(opened), info.channels);
}
