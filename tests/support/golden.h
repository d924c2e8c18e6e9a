#pragma once
// Golden pictures: compare a rendered frame with a stored PNG within a small tolerance, rewrite
// the PNG when WM_UPDATE_GOLDENS=1, and leave the actual and diff pictures in the build tree on
// failure.
#include <gtest/gtest.h>

#include <filesystem>

class Image;

// Channels may differ by this much...
inline constexpr int GOLDEN_TOLERANCE = 2;
// ...on at most this share of the pixels.
inline constexpr double GOLDEN_MAX_SHARE = 0.001;

// `golden` is a path relative to the source tree ("tests/render/goldens/drawing_540x960.png").
::testing::AssertionResult matches_golden(const Image& actual, const std::filesystem::path& golden);
