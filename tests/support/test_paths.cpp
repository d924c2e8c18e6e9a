/*
 * Finds the source and build folders through environment variables, or else the working directory,
 * and makes scratch folders.
 */
#include "tests/support/test_paths.h"

#include <cstdlib>
#include <random>
#include <string>

namespace fs = std::filesystem;

fs::path source_dir() {
    const char* s = std::getenv("WM_SOURCE_DIR");
    return s ? fs::path(s) : fs::current_path();
}

fs::path binary_dir() {
    const char* s = std::getenv("WM_BINARY_DIR");
    return s ? fs::path(s) : fs::current_path();
}

TempDir::TempDir() {
    std::random_device rd;
    fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path p = base / ("wm-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::error_code ec;
        // False for a folder that already exists, so a taken name leads to another attempt.
        if (fs::create_directory(p, ec)) {
            _path = p;
            return;
        }
    }
    _path = base / "wm-test-fallback";
    fs::create_directories(_path);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error-code form does not throw from the destructor on failure.
    fs::remove_all(_path, ec);
}
