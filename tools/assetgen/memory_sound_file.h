#pragma once
// Sound files in memory through libsndfile: encoded so the bytes go out through AssetOutput, and
// decoded again so a family can measure what it ships.
#include <functional>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

class MemorySoundFile {
public:
    // Interleaved samples of `channels` channels in the libsndfile `format`; `configure` sets the
    // encoder's options once it is open. False, with `error` saying why, when it fails.
    static bool encode(const std::vector<float>& interleaved, int channels, int rate, int format,
                       const std::function<void(SNDFILE*)>& configure, std::string& out, std::string& error);
    // The interleaved samples a file of `channels` channels decodes to; empty when it cannot be
    // read or has another number of channels.
    static std::vector<float> decode(const std::string& bytes, int channels);
};
