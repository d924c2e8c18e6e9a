/*
 * Reads files whole up to a cap, replaces them in one step, locks a folder and keeps relative
 * paths under a root. Failures come back as a sentence in the result. Descriptors sit in an
 * OwnedFd, so an early return closes them. A write goes to a uniquely named temporary, which is
 * flushed, closed and then renamed over the target; the name pattern later lets leftovers be
 * recognised. Test hooks, one process-wide set behind a mutex, can make single steps fail.
 */
#include "platform/core/files.h"

#include <cerrno>
#include <cstring>
#include <mutex>
#include <random>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::mutex& hooks_mutex() {
    static std::mutex m;
    return m;
}
FileFaultHooks& hooks() {
    static FileFaultHooks h;
    return h;
}
// The hook runs with the mutex held, so it must not set hooks or call this file's reads and writes
// itself: std::mutex is not recursive. An unset hook answers 0, which means no failure.
int injected(std::function<int()> FileFaultHooks::*which) {
    std::lock_guard lock(hooks_mutex());
    const auto& hook = hooks().*which;
    return hook ? hook() : 0;
}
int injected_read(const fs::path& path) {
    std::lock_guard lock(hooks_mutex());
    return hooks().read ? hooks().read(path) : 0;
}
std::string cause(int err) { return std::strerror(err); }

// What stands at a path, in words, for a message that says why it was refused.
std::string kind_in_words(mode_t mode) {
    if (S_ISREG(mode)) return "a file";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

// The first folder on the way to `path` that is something else (a plain file where the data
// folder should be), or nothing when every folder on the way is one or is missing.
std::optional<std::pair<fs::path, mode_t>> blocked_on_the_way(const fs::path& path) {
    fs::path walked;
    const fs::path folders = path.parent_path();
    // For /srv/data/x.json this looks at /, /srv and /srv/data. stat follows links, so a link to a
    // folder counts as a folder. The walk ends at the first part it cannot stat.
    for (const auto& part : folders) {
        walked /= part;
        struct stat st {};
        if (::stat(walked.c_str(), &st) != 0) return std::nullopt;
        if (!S_ISDIR(st.st_mode)) return std::make_pair(walked, st.st_mode);
    }
    return std::nullopt;
}

// The cause of a failed step on `path`: the folder on the way that is not one when there is
// such a folder, else the system's words.
std::string cause_at(const fs::path& path, int err) {
    if (auto blocked = blocked_on_the_way(path))
        return blocked->first.string() + " is " + kind_in_words(blocked->second) + ", not a folder";
    return cause(err);
}

// open(2), taken up again when a signal interrupts it.
int open_retrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// temporary_for builds names from these three and is_write_temporary recognises them by the same
// three, so after a change here leftovers with the old pattern are no longer found.
constexpr std::string_view TEMP_SUFFIX = ".tmp";
constexpr std::size_t TEMP_TAG = 6;
constexpr std::string_view TEMP_ALPHABET = "abcdefghijklmnopqrstuvwxyz0123456789";

// "<name>.<six letters or digits>.tmp", beside the target.
fs::path temporary_for(const fs::path& path) {
    static std::mutex m;
    static std::random_device device;
    std::string tag(TEMP_TAG, 'a');
    {
        std::lock_guard lock(m);
        std::uniform_int_distribution<std::size_t> pick(0, TEMP_ALPHABET.size() - 1);
        for (char& c : tag) c = TEMP_ALPHABET[pick(device)];
    }
    fs::path temp = path;
    temp += "." + tag + std::string(TEMP_SUFFIX);
    return temp;
}

}  // namespace

void OwnedFd::reset(int fd) {
    // Resetting to the descriptor already held keeps it open; closing it first would leave a dead
    // number in _fd.
    if (_fd >= 0 && _fd != fd) ::close(_fd);
    _fd = fd;
}

void set_file_fault_hooks(FileFaultHooks h) {
    std::lock_guard lock(hooks_mutex());
    hooks() = std::move(h);
}

void clear_file_fault_hooks() { set_file_fault_hooks({}); }

ReadableFile ReadableFile::open(const fs::path& path) {
    ReadableFile f;
    // Non-blocking, so a named pipe with no writer answers at once instead of waiting for one.
    f._fd.reset(open_retrying(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    auto fail = [&f](std::string error) {
        f._fd.reset();
        f._error = std::move(error);
        return std::move(f);
    };
    if (f.fd() < 0) {
        int err = errno;
        // Only ENOENT counts as missing. A plain file where a folder belongs gives ENOTDIR, which
        // stays an error and gets cause_at's longer explanation.
        f._missing = err == ENOENT;
        return fail("Cannot open " + path.string() + ": " + (err == ENOTDIR ? cause_at(path, err) : cause(err)));
    }
    struct stat st {};
    if (::fstat(f.fd(), &st) != 0) return fail("Cannot inspect " + path.string() + ": " + cause(errno));
    if (!S_ISREG(st.st_mode))
        return fail(path.string() + " is not a regular file: it is " + kind_in_words(st.st_mode) + ".");
    if (int err = injected_read(path)) return fail("Cannot read " + path.string() + ": " + cause(err));
    // A regular file never blocks; reads go on as ordinary ones.
    int flags = ::fcntl(f.fd(), F_GETFL);
    if (flags >= 0) ::fcntl(f.fd(), F_SETFL, flags & ~O_NONBLOCK);
    f._size = static_cast<std::uint64_t>(st.st_size);
    return f;
}

FileReadResult read_file(const fs::path& path, std::size_t max_bytes) {
    FileReadResult r;
    ReadableFile f = ReadableFile::open(path);
    if (!f.ok()) {
        r.missing = f.missing();
        r.error = f.error();
        return r;
    }
    if (f.size() > max_bytes) {
        r.too_large = true;
        r.error = path.string() + " is larger than " + std::to_string(max_bytes) + " bytes.";
        return r;
    }
    // Read to the cap + 1 whatever stat said: the file may grow while we read it.
    std::string data;
    // The extra byte tells a file at the cap from a larger one. With a cap of 100 and a size of 40
    // the buffer starts at 41, 40 bytes arrive, and the next read answers 0 for the end. If the
    // file grew meanwhile, the buffer goes from 41 to 83 to 101, and a 101st byte proves it is
    // over the cap.
    data.resize(std::min<std::size_t>(static_cast<std::size_t>(f.size()), max_bytes) + 1);
    std::size_t got = 0;
    while (true) {
        if (got == data.size()) {
            if (data.size() > max_bytes) break;
            data.resize(std::min(max_bytes + 1, data.size() * 2 + 1));
        }
        ssize_t n = ::read(f.fd(), data.data() + got, data.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            r.error = "Cannot read " + path.string() + ": " + cause(errno);
            return r;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > max_bytes) {
        r.too_large = true;
        r.error = path.string() + " is larger than " + std::to_string(max_bytes) + " bytes.";
        return r;
    }
    data.resize(got);
    r.ok = true;
    r.data = std::move(data);
    return r;
}

FileWriteResult atomic_write_file(const fs::path& path, std::string_view bytes) {
    FileWriteResult r;
    auto fail = [&r](const std::string& what, const std::string& why) {
        r.error = what + ": " + why;
        return r;
    };
    std::error_code ec;
    fs::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    fs::create_directories(dir, ec);
    if (ec) return fail("Cannot create the folder " + dir.string(), cause_at(path, ec.value()));

    fs::path temp;
    {
        OwnedFd f;
        int err = injected(&FileFaultHooks::open);
        // A name no other writer holds: created here or not at all.
        for (int attempt = 0; !err && f.get() < 0; ++attempt) {
            temp = temporary_for(path);
            f.reset(open_retrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
            // Only a name already taken is tried again with a fresh tag, for up to 101 tries;
            // another error ends the loop at once.
            if (f.get() < 0 && (errno != EEXIST || attempt >= 100)) err = errno;
        }
        if (err) return fail("Cannot create a temporary file beside " + path.string(), cause_at(path, err));

        auto discard = [&temp] {
            std::error_code ignored;
            fs::remove(temp, ignored);
        };
        std::size_t done = 0;
        err = injected(&FileFaultHooks::write);
        // write may take fewer bytes than asked, so the loop goes on from what is done. Empty
        // content skips it and leaves an empty file.
        while (!err && done < bytes.size()) {
            ssize_t n = ::write(f.get(), bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                err = errno;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        if (err) {
            discard();
            return fail("Cannot write " + temp.string(), cause(err));
        }
        // The bytes must reach the disk before the rename does, or a crash could leave the
        // target's name on incomplete content.
        err = injected(&FileFaultHooks::fsync);
        if (!err && ::fsync(f.get()) != 0) err = errno;
        if (err) {
            discard();
            return fail("Cannot flush " + temp.string() + " to disk", cause(err));
        }
        // release() gives up ownership before the close, so OwnedFd does not close the same number
        // again when the scope ends; by then another thread may have been given it.
        if (::close(f.release()) != 0) {
            err = errno;
            discard();
            return fail("Cannot close " + temp.string(), cause(err));
        }
        err = injected(&FileFaultHooks::rename);
        if (!err && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
        if (err) {
            discard();
            struct stat st {};
            // lstat looks at the path itself. Links are left out because rename replaces a link
            // like a file, so one is not the obstacle.
            if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
                return fail("Cannot replace " + path.string(), kind_in_words(st.st_mode) + " stands where the file should be");
            return fail("Cannot replace " + path.string(), cause(err));
        }
    }
    // The rename is only durable once the folder's entry is on disk.
    OwnedFd d(open_retrying(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (d.get() >= 0) ::fsync(d.get());
    r.ok = true;
    return r;
}

bool is_write_temporary(std::string_view name) {
    // The tail is 1 + 6 + 4 = 11 characters: in notes.txt.k3x9q0.tmp the tag is .k3x9q0 with its
    // dot. A name of just 11 characters is refused, as no target name stands before the tail.
    const std::size_t tail = 1 + TEMP_TAG + TEMP_SUFFIX.size();
    if (name.size() <= tail || name.substr(name.size() - TEMP_SUFFIX.size()) != TEMP_SUFFIX) return false;
    const std::string_view tag = name.substr(name.size() - tail, tail - TEMP_SUFFIX.size());
    if (tag[0] != '.') return false;
    return tag.substr(1).find_first_not_of(TEMP_ALPHABET) == std::string_view::npos;
}

int remove_write_leftovers(const fs::path& dir) {
    int removed = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
        if (!is_write_temporary(it->path().filename().string())) continue;
        std::error_code gone;
        if (fs::remove(it->path(), gone)) ++removed;
    }
    return removed;
}

FolderLock FolderLock::acquire(const fs::path& dir) {
    FolderLock lock;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // The result of create_directories is not looked at: if no folder stands there, this open
    // fails and gives the cause.
    lock._fd.reset(open_retrying(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (lock._fd.get() < 0) {
        lock._state = State::Unavailable;
        const int err = errno;
        // The added "." makes dir itself the last folder the walk looks at, so a plain file at dir
        // is named as the obstacle.
        lock._error = "Cannot open the folder " + dir.string() + ": " + cause_at(dir / ".", err);
        return lock;
    }
    int result;
    // flock belongs to this opening of the folder, not to the process, so a second acquire in the
    // same process is also answered with HeldElsewhere while the first is held.
    do result = ::flock(lock._fd.get(), LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result == 0) {
        lock._state = State::Held;
        return lock;
    }
    const int err = errno;
    lock._fd.reset();
    lock._state = err == EWOULDBLOCK ? State::HeldElsewhere : State::Unavailable;
    lock._error = "Cannot lock the folder " + dir.string() + ": " + cause(err);
    return lock;
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : _fd(std::move(other._fd)),
      _state(std::exchange(other._state, State::None)),
      _error(std::move(other._error)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        release();
        _fd = std::move(other._fd);
        _state = std::exchange(other._state, State::None);
        _error = std::move(other._error);
    }
    return *this;
}

FolderLock::~FolderLock() { release(); }

void FolderLock::release() {
    // Closing the descriptor lets go of the lock.
    _fd.reset();
    // HeldElsewhere and Unavailable stay, so the outcome of a refused attempt can still be read
    // after a release.
    if (_state == State::Held) _state = State::None;
}

std::optional<fs::path> contained_path(const fs::path& root, std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    // Normalising works on the text alone, so neither path has to exist. Under /data, a/../b gives
    // /data/b, while ../x gives /x, which the next check turns away.
    fs::path joined = (root / rel).lexically_normal();
    if (!path_is_inside(root, joined)) return std::nullopt;
    return joined;
}

bool path_is_inside(const fs::path& root, const fs::path& path) {
    fs::path rel = path.lexically_normal().lexically_relative(root.lexically_normal());
    // Empty means the two do not share a root; a leading ".." means the path climbs out.
    if (rel.empty()) return false;
    // Whole parts are compared, so /data2/x is outside /data: its relative form is ../data2/x. The
    // root itself gives "." and counts as inside.
    return *rel.begin() != "..";
}
