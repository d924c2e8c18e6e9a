#pragma once
// Bounded reads, atomic writes and path containment.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct FileReadResult {
    bool ok = false;
    bool missing = false;   // the file does not exist (not an error for most callers)
    bool too_large = false; // the file holds more than max_bytes
    std::string data;
    std::string error;      // a sentence naming the cause when !ok
};

// Reads at most max_bytes; a larger file is refused (too_large) without reading it all.
FileReadResult read_file(const std::filesystem::path& path, std::size_t max_bytes);

struct FileWriteResult {
    bool ok = false;
    std::string error;  // a sentence naming the failed step and its cause when !ok
};

// Writes beside the target, flushes, fsyncs, renames over it and fsyncs the folder, so the target
// holds either its old or its new bytes whatever step fails. Parent folders are created.
FileWriteResult atomic_write_file(const std::filesystem::path& path, std::string_view bytes);

// Failure injection for tests: each hook, when set, is asked before its step and makes the step
// fail with the returned errno when non-zero.
struct FileFaultHooks {
    std::function<int()> open;
    std::function<int()> write;
    std::function<int()> fsync;
    std::function<int()> rename;
};
void set_file_fault_hooks(FileFaultHooks hooks);
void clear_file_fault_hooks();

// `relative` resolved under `root` (both normalised lexically); nothing when it is absolute,
// empty, holds a NUL or leaves the root through "..".
std::optional<std::filesystem::path> contained_path(const std::filesystem::path& root,
                                                    std::string_view relative);
// True when `path` normalised lies inside `root` normalised.
bool path_is_inside(const std::filesystem::path& root, const std::filesystem::path& path);
