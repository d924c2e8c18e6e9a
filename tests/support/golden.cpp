/*
 * Compares a picture with a stored PNG and answers a test result whose text says what differed.
 * With WM_UPDATE_GOLDENS set to exactly "1" nothing is compared: the picture replaces the stored
 * one. Otherwise a missing golden fails like a differing one, and both leave the actual picture in
 * the build tree.
 */
#include "tests/support/golden.h"

#include <cstdlib>
#include <string>

#include "platform/render/image.h"
#include "platform/render/image_diff.h"
#include "platform/render/render_versions.h"
#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

::testing::AssertionResult matches_golden(const Image& actual, const fs::path& golden) {
    fs::path stored = source_dir() / golden;
    const char* update = std::getenv("WM_UPDATE_GOLDENS");
    if (update && std::string(update) == "1") {
        std::error_code ec;
        // An error lands in ec instead of being thrown; a directory that could not be made shows
        // up as the failed save below.
        fs::create_directories(stored.parent_path(), ec);
        if (!actual.save_png(stored)) return ::testing::AssertionFailure() << "could not write " << stored;
        return ::testing::AssertionSuccess() << "rewrote " << stored;
    }
    fs::path out_dir = binary_dir() / "golden-failures";
    // The stem names the pictures: drawing_540x960.png leaves drawing_540x960-actual.png.
    std::string stem = golden.stem().string();
    auto write_actual = [&] {
        std::error_code ec;
        fs::create_directories(out_dir, ec);
        actual.save_png(out_dir / (stem + "-actual.png"));
    };
    auto expected = Image::load_png(stored);
    if (!expected) {
        write_actual();
        return ::testing::AssertionFailure() << "no golden at " << stored << "; run `make goldens` to create it "
                                             << "(the actual picture is in " << out_dir << ")";
    }
    ImageDiff diff = ImageDiff::compare(actual, *expected, GOLDEN_TOLERANCE);
    // At a share of 0.001, a 540 x 960 picture of 518400 pixels may have 518 beyond the tolerance.
    if (diff.within(GOLDEN_MAX_SHARE)) return ::testing::AssertionSuccess();
    write_actual();
    if (diff.picture) diff.picture->save_png(out_dir / (stem + "-diff.png"));
    auto failure = ::testing::AssertionFailure();
    if (!diff.same_size)
        failure << "size " << actual.width() << "x" << actual.height() << " differs from the golden's "
                << expected->width() << "x" << expected->height();
    else
        failure << diff.differing_pixels << " of " << diff.pixels << " pixels differ by more than "
                << GOLDEN_TOLERANCE << " (largest difference " << diff.max_channel_difference << ")";
    failure << " against " << stored << "\nlibraries: " << render_library_versions() << "\nactual and diff pictures: "
            << out_dir << "\nrun `make goldens` if the change is intended";
    return failure;
}
