// The shell's shipped pictures and its pause loop keep their measures.
#include <gtest/gtest.h>
#include <ebur128.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "platform/render/image.h"
#include "tests/support/shipped_art_rules.h"
#include "tests/support/test_paths.h"

namespace {

// Checks the shipped pictures and the pause loop straight from the source tree, so a replaced
// asset that breaks its measures fails here. Icons and wordmark go through ShippedArtRules, whose
// list of faults must come back empty, while the key art is decoded and sampled directly. The
// audio test decodes the whole loop into memory, feeds it to libebur128 in short blocks and
// compares the readings with fixed targets.
std::shared_ptr<Image> load(const char* rel) { return Image::load_png(source_dir() / rel); }

TEST(AppAssets, IconsAreGlyphsOnAClearCanvas) {
    for (const char* path : {"assets/app/art/icons/gear.png", "assets/app/art/icons/help.png",
                             "assets/app/art/icons/back.png", "assets/app/art/icons/play.png",
                             "assets/app/art/icons/collections.png"}) {
        const auto faults = ShippedArtRules::icon_file_faults(source_dir(), path);
        EXPECT_TRUE(faults.empty()) << ShippedArtRules::describe(faults);
    }
}

TEST(AppAssets, WordmarkKeepsTheTitleCanvas) {
    const auto faults = ShippedArtRules::wordmark_file_faults(source_dir(), "assets/branding/wordmark.png");
    EXPECT_TRUE(faults.empty()) << ShippedArtRules::describe(faults);
}

TEST(AppAssets, KeyArtIsPortrait) {
    auto image = load("assets/branding/loading_screen.png");
    ASSERT_TRUE(image);
    EXPECT_GE(image->height(), image->width());
    EXPECT_GT(image->color_at(image->width() / 2, image->height() / 2).a, 0.99);
}

// Integrated loudness and the 10th and 95th percentiles of the 3-second loudness, the loop
// played twice round so the windows span its seam.
TEST(AppAssets, PauseLoopIsMixedToItsLoudness) {
    SF_INFO info{};
    const auto path = source_dir() / "assets/app/audio/pause_loop.ogg";
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(f, nullptr) << path;
    std::vector<float> pcm(static_cast<size_t>(info.frames * info.channels));
    ASSERT_EQ(sf_readf_float(f, pcm.data(), info.frames), info.frames);
    sf_close(f);
    EXPECT_NEAR(static_cast<double>(info.frames) / info.samplerate, 20.0, 0.01);
    float peak = 0;
    for (float v : pcm) peak = std::max(peak, std::abs(v));
    EXPECT_LT(peak, 1.0f);

    ebur128_state* st = ebur128_init(info.channels, info.samplerate, EBUR128_MODE_I | EBUR128_MODE_S);
    ASSERT_NE(st, nullptr);
    std::vector<double> short_term;
    // A hop is 100 ms of frames, so a 20-second loop gives 200 steps a pass.
    const size_t hop = info.samplerate / 10, frames = static_cast<size_t>(info.frames);
    double integrated = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t at = 0; at < frames; at += hop) {
            // Samples are interleaved, so the offset is scaled by the channel count while the
            // length stays in frames.
            ebur128_add_frames_float(st, pcm.data() + at * info.channels, std::min(hop, frames - at));
            double s;
            // Readings start in the second pass, when the window is already full; the first still
            // holds 2.9 seconds of the loop's end.
            if (pass == 1 && ebur128_loudness_shortterm(st, &s) == EBUR128_SUCCESS) short_term.push_back(s);
        }
        // Taken after one pass, so the integrated value covers the loop exactly once.
        if (pass == 0) ebur128_loudness_global(st, &integrated);
    }
    ebur128_destroy(&st);
    std::sort(short_term.begin(), short_term.end());
    const double quiet = short_term[short_term.size() / 10];
    // With 200 sorted readings the quiet one is index 20 and this one index 189, from 0.95 * 199 =
    // 189.05.
    const double loudest = short_term[static_cast<size_t>(0.95 * (short_term.size() - 1))];
    EXPECT_NEAR(integrated, -12.5, 0.3);
    EXPECT_NEAR(quiet, -13.5, 0.5);
    EXPECT_NEAR(loudest, -10.5, 0.5);
}

}  // namespace
