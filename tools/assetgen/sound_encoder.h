#pragma once
// Encodes samples through libsndfile into memory, so the bytes go out through AssetOutput.
#include <functional>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

class SoundEncoder {
public:
    // Interleaved samples of `channels` channels in the libsndfile `format`; `configure` sets the
    // encoder's options once it is open. False, with `error` saying why, when it fails.
    static bool encode(const std::vector<float>& interleaved, int channels, int rate, int format,
                       const std::function<void(SNDFILE*)>& configure, std::string& out, std::string& error);
};
