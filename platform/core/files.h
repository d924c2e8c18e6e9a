#pragma once
// Bounded reads that never block, atomic writes, a folder lock and path containment.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct FileReadResult {
    bool ok = false;
    bool missing = false;   // the file does not exist (not an error for most callers)
    bool too_large = false; // the file holds more than max_bytes
    std::string data;
    std::string error;      // a sentence naming the cause when !ok
};

// Reads at most max_bytes; a larger file is refused (too_large) without reading it all. Anything
// but a regular file (a folder, a named pipe, a device) is refused without waiting on it.
FileReadResult read_file(const std::filesystem::path& path, std::size_t max_bytes);

// A descriptor with one owner at a time, closed when its owner lets go of it.
class OwnedFd {
public:
    OwnedFd() = default;
    explicit OwnedFd(int fd) : _fd(fd) {}
    OwnedFd(OwnedFd&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept {
        if (this != &other) reset(std::exchange(other._fd, -1));
        return *this;
    }
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;
    ~OwnedFd() { reset(); }

    int get() const { return _fd; }
    // Hands the descriptor over; the caller closes it.
    int release() { return std::exchange(_fd, -1); }
    // Closes what is held and holds `fd` instead.
    void reset(int fd = -1);

private:
    int _fd = -1;
};

// A file opened for reading. Opening never waits on what stands at the path: the descriptor is
// opened non-blocking and its kind checked before anything is read, so a named pipe or a device
// is refused at once, like a folder.
class ReadableFile {
public:
    static ReadableFile open(const std::filesystem::path& path);

    bool ok() const { return _fd.get() >= 0; }
    bool missing() const { return _missing; }        // nothing stands at the path
    const std::string& error() const { return _error; }  // a sentence naming the cause when !ok
    int fd() const { return _fd.get(); }
    std::uint64_t size() const { return _size; }      // as the file was when opened
    // Hands the descriptor over; the caller closes it.
    int release() { return _fd.release(); }

private:
    OwnedFd _fd;
    bool _missing = false;
    std::uint64_t _size = 0;
    std::string _error;
};

struct FileWriteResult {
    bool ok = false;
    std::string error;  // a sentence naming the failed step and its cause when !ok
};

// Writes beside the target, flushes, fsyncs, renames over it and fsyncs the folder, so the target
// holds either its old or its new bytes whatever step fails. Each write has a temporary of its
// own, so two writers never share one. Parent folders are created.
FileWriteResult atomic_write_file(const std::filesystem::path& path, std::string_view bytes);

// Whether a file name is one of the temporaries atomic_write_file makes.
bool is_write_temporary(std::string_view file_name);
// Removes the temporaries that writes cut short by a kill left in `dir` (not in its subfolders).
// Only safe while no other process writes there. Answers how many were removed.
int remove_write_leftovers(const std::filesystem::path& dir);

// Holds a folder for this process, through a lock on the folder itself that the system lets go
// of when the process ends in any way, so a crash never shuts the next start out.
class FolderLock {
public:
    enum class State {
        None,          // not asked for, or let go
        Held,          // this process holds the folder
        HeldElsewhere, // another process holds it
        Unavailable,   // the folder cannot be made or locked (error says why)
    };
    // Creates the folder when missing, then takes the lock without waiting.
    static FolderLock acquire(const std::filesystem::path& dir);

    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    State state() const { return _state; }
    const std::string& error() const { return _error; }
    void release();

private:
    OwnedFd _fd;
    State _state = State::None;
    std::string _error;
};

// Failure injection for tests: each hook, when set, is asked before its step and makes the step
// fail with the returned errno when non-zero. `read` is asked with the path of every file opened
// for reading, once it is known to be a regular file.
struct FileFaultHooks {
    std::function<int()> open;
    std::function<int()> write;
    std::function<int()> fsync;
    std::function<int()> rename;
    std::function<int(const std::filesystem::path&)> read;
};
void set_file_fault_hooks(FileFaultHooks hooks);
void clear_file_fault_hooks();

// `relative` resolved under `root` (both normalised lexically); nothing when it is absolute,
// empty, holds a NUL or leaves the root through "..".
std::optional<std::filesystem::path> contained_path(const std::filesystem::path& root,
                                                    std::string_view relative);
// True when `path` normalised lies inside `root` normalised.
bool path_is_inside(const std::filesystem::path& root, const std::filesystem::path& path);
