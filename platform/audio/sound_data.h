#pragma once
// The samples of one sound file. Short sounds are decoded once into memory and shared by every
// player; long ones (music) stay on disk and each player streams its own reader.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/sound_reader.h"

class SoundData : public std::enable_shared_from_this<SoundData> {
public:
    enum class Container { Wav, OggVorbis, Mp3, Memory, Other };

    // Sounds up to this long are kept decoded in memory.
    static constexpr double MAX_RESIDENT_SECONDS = 12.0;
    // Refuses files whose header claims more than this (a damaged or hostile header).
    static constexpr int64_t MAX_FRAMES = int64_t(48000) * 60 * 60 * 4;

    // Opens and checks a file; null with the reason in `error`. Mono is spread to both sides and
    // more than two channels are folded to stereo.
    static std::shared_ptr<const SoundData> open_file(const std::filesystem::path& file, std::string* error);
    // Frames made in memory: interleaved samples of `channels` channels.
    static std::shared_ptr<const SoundData> from_samples(const std::vector<float>& samples, int channels,
                                                         int mix_rate);

    Container container() const { return _container; }
    int mix_rate() const { return _mix_rate; }
    int64_t frame_count() const { return _frame_count; }
    int source_channels() const { return _source_channels; }
    bool is_streamed() const { return !_path.empty(); }
    double length_seconds() const { return _mix_rate > 0 ? double(_frame_count) / _mix_rate : 0.0; }
    // The stereo frames of a resident sound (empty when streamed).
    const std::vector<float>& frames() const { return _frames; }

    // A loop stored in the file (a WAV "smpl" chunk), end exclusive.
    struct FileLoop {
        int64_t begin = 0;
        int64_t end = 0;
    };
    const std::optional<FileLoop>& file_loop() const { return _file_loop; }

    // A fresh reader at frame 0; null (with a warning) when a streamed file can no longer be opened.
    std::unique_ptr<SoundReader> open_reader() const;

    SoundData() = default;

private:
    Container _container = Container::Other;
    int _mix_rate = 0;
    int64_t _frame_count = 0;
    int _source_channels = 0;
    std::vector<float> _frames;
    std::filesystem::path _path;
    std::optional<FileLoop> _file_loop;
};
