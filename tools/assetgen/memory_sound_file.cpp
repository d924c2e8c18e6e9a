/*
 * Lets libsndfile write and read a sound in a byte string instead of a disk file. The callbacks
 * share one MemoryFile, the bytes and a position, which reaches them as the library's user
 * pointer. encode starts from an empty one, applies the caller's options, writes the frames and
 * closes before it takes the bytes; decode starts from a copy of the given bytes and reads floats
 * back.
 */
#include "tools/assetgen/memory_sound_file.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace {
struct MemoryFile {
    std::string bytes;
    sf_count_t pos = 0;
};

MemoryFile& file_of(void* user) { return *static_cast<MemoryFile*>(user); }

sf_count_t length(void* user) { return static_cast<sf_count_t>(file_of(user).bytes.size()); }

sf_count_t seek(sf_count_t offset, int whence, void* user) {
    MemoryFile& m = file_of(user);
    const sf_count_t base =
        whence == SEEK_SET ? 0 : whence == SEEK_CUR ? m.pos : static_cast<sf_count_t>(m.bytes.size());
    // Stops at zero but may pass the end: in 10 bytes, SEEK_END with -4 gives 6 and SEEK_SET with
    // 15 gives 15. A read there returns 0 bytes.
    m.pos = std::max<sf_count_t>(0, base + offset);
    return m.pos;
}

sf_count_t read(void* ptr, sf_count_t count, void* user) {
    MemoryFile& m = file_of(user);
    const sf_count_t left = std::max<sf_count_t>(0, static_cast<sf_count_t>(m.bytes.size()) - m.pos);
    const sf_count_t n = std::min(count, left);
    if (n > 0) std::memcpy(ptr, m.bytes.data() + m.pos, static_cast<size_t>(n));
    m.pos += n;
    return n;
}

sf_count_t write(const void* ptr, sf_count_t count, void* user) {
    MemoryFile& m = file_of(user);
    const auto end = static_cast<size_t>(m.pos + count);
    // Grows but never shrinks, so going back to rewrite a header keeps the audio after it.
    if (m.bytes.size() < end) m.bytes.resize(end);
    std::memcpy(m.bytes.data() + m.pos, ptr, static_cast<size_t>(count));
    m.pos += count;
    return count;
}

sf_count_t tell(void* user) { return file_of(user).pos; }
}  // namespace

bool MemorySoundFile::encode(const std::vector<float>& interleaved, int channels, int rate, int format,
                          const std::function<void(SNDFILE*)>& configure, std::string& out, std::string& error) {
    SF_VIRTUAL_IO io{length, seek, read, write, tell};
    MemoryFile file;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!sf) {
        error = std::string("the encoder could not start: ") + sf_strerror(nullptr);
        return false;
    }
    if (configure) configure(sf);
    // Whole frames only: five stereo samples make two frames. `channels` must not be zero.
    const auto frames = static_cast<sf_count_t>(interleaved.size() / static_cast<size_t>(channels));
    const bool written = sf_writef_float(sf, interleaved.data(), frames) == frames;
    // Closing can still write through the callbacks, so `file` must outlive `sf` and its bytes are
    // complete only after this.
    const bool closed = sf_close(sf) == 0;
    if (!written || !closed) {
        error = written ? "the encoder could not finish the file" : "the encoder refused the samples";
        return false;
    }
    out = std::move(file.bytes);
    return true;
}

std::vector<float> MemorySoundFile::decode(const std::string& bytes, int channels) {
    SF_VIRTUAL_IO io{length, seek, read, write, tell};
    MemoryFile file{bytes, 0};
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sf) return {};
    std::vector<float> out;
    if (info.channels == channels && info.frames > 0) {
        out.resize(static_cast<std::size_t>(info.frames) * static_cast<std::size_t>(channels));
        const sf_count_t got = sf_readf_float(sf, out.data(), info.frames);
        // Keeps only the frames really decoded, which can be fewer than the header promised.
        out.resize(static_cast<std::size_t>(std::max<sf_count_t>(0, got)) * static_cast<std::size_t>(channels));
    }
    sf_close(sf);
    return out;
}
