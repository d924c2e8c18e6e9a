/*
 * Opens the branding pictures and the jingle from the source tree and measures them: side lengths,
 * alpha at chosen pixels, duration, peak and loudness. The picture tests get their file through
 * load and read single pixels through alpha_at. The sound test decodes the mp3 and passes its
 * samples to libebur128. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <ebur128.h>

#include <cmath>
#include <string>

#include "platform/audio/sound_data.h"
#include "platform/render/image.h"
#include "tests/support/test_paths.h"

namespace {
// A picture that does not load is only recorded as a failure here and comes back null, so callers
// assert on the result before they dereference it.
std::shared_ptr<Image> load(const std::string& rel) {
    auto img = Image::load_png(source_dir() / rel);
    EXPECT_TRUE(img) << rel;
    return img;
}

double alpha_at(const Image& img, int x, int y) { return img.color_at(x, y).a; }

TEST(BrandingAssets, ProducerLogoIsAMarkOnATransparentCanvas) {
    auto logo = load("addons/keelwork/branding/pellwick_productions_logo.png");
    ASSERT_TRUE(logo);
    int w = logo->width(), h = logo->height();
    // The first element names the type, which lets the bare braces after it become pairs as well.
    for (auto [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}) EXPECT_LT(alpha_at(*logo, x, y), 0.01);
    EXPECT_GT(alpha_at(*logo, 400, 400), 0.5);
}

// The branding folder's icon rules: size, and the alpha the launcher and the store ask for.
TEST(BrandingAssets, AppIconsKeepTheirMeasures) {
    struct Point {
        int x, y;
        bool opaque;  // above the threshold, else below
        double threshold;
    };
    const struct {
        const char* file;
        int side;  // 0: any square
        std::vector<Point> points;
    } cases[] = {
        {"app_icon.png", 1024, {{4, 4, true, 0.99}}},
        {"app_icon_512.png", 512, {{4, 4, true, 0.99}}},
        {"app_icon_192.png", 192, {{4, 4, true, 0.99}}},
        {"app_icon_foreground.png", 432, {{4, 4, false, 0.05}, {427, 427, false, 0.05}, {216, 216, true, 0.5}}},
        {"app_icon_background.png", 432, {{4, 4, true, 0.99}, {427, 427, true, 0.99}}},
        {"app_icon_window.png", 0, {}},
    };
    for (const auto& c : cases) {
        auto img = load(std::string("assets/branding/") + c.file);
        ASSERT_TRUE(img) << c.file;
        int side = img->width();
        EXPECT_EQ(img->height(), side) << c.file;
        if (c.side) {
            EXPECT_EQ(side, c.side) << c.file;
        }
        auto points = c.points;
        // A file without a fixed side gets points worked out from its width: at side 100 they are
        // (2,2) and (97,97), nearly clear, and (50,50), more than half opaque.
        if (!c.side) points = {{2, 2, false, 0.05}, {side - 3, side - 3, false, 0.05}, {side / 2, side / 2, true, 0.5}};
        for (const auto& p : points) {
            double a = alpha_at(*img, p.x, p.y);
            if (p.opaque) {
                EXPECT_GT(a, p.threshold) << c.file << " at " << p.x << "," << p.y;
            } else {
                EXPECT_LT(a, p.threshold) << c.file << " at " << p.x << "," << p.y;
            }
        }
    }
}

TEST(BrandingAssets, JingleIsShortLevelledAndUnclipped) {
    std::string error;
    auto data = SoundData::open_file(source_dir() / "addons/keelwork/branding/pellwick_productions_jingle.mp3", &error);
    ASSERT_TRUE(data) << error;
    ASSERT_FALSE(data->frames().empty());
    // It rings out before the producer card's default timeline of 3.6 s ends.
    EXPECT_GT(data->length_seconds(), 2.5);
    EXPECT_LT(data->length_seconds(), 3.6);
    const auto& frames = data->frames();
    float peak = 0;
    for (float s : frames) peak = std::max(peak, std::abs(s));
    EXPECT_LT(peak, 0.99f);
    ebur128_state* st = ebur128_init(2, static_cast<unsigned>(data->mix_rate()), EBUR128_MODE_I);
    ASSERT_TRUE(st);
    // The samples are interleaved stereo and the library counts frames, one sample per channel,
    // hence the division by 2.
    ebur128_add_frames_float(st, frames.data(), frames.size() / 2);
    double lufs = 0;
    // The global figure needs the state opened with EBUR128_MODE_I and has to be read before the
    // state is destroyed.
    ebur128_loudness_global(st, &lufs);
    ebur128_destroy(&st);
    EXPECT_NEAR(lufs, -16.0, 1.0);
}
}  // namespace
