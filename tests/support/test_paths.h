#pragma once
// Where tests find the source tree and a private scratch folder.
#include <filesystem>

std::filesystem::path source_dir();
std::filesystem::path binary_dir();

// A fresh, empty folder removed when the object goes away.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& rel) const { return _path / rel; }

private:
    std::filesystem::path _path;
};
