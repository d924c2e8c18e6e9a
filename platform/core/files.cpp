#include "platform/core/files.h"

#include <cerrno>
#include <cstring>
#include <mutex>

#include <fcntl.h>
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
int injected(std::function<int()> FileFaultHooks::*which) {
    std::lock_guard lock(hooks_mutex());
    const auto& hook = hooks().*which;
    return hook ? hook() : 0;
}
std::string cause(int err) { return std::strerror(err); }

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};
}  // namespace

void set_file_fault_hooks(FileFaultHooks h) {
    std::lock_guard lock(hooks_mutex());
    hooks() = std::move(h);
}

void clear_file_fault_hooks() { set_file_fault_hooks({}); }

FileReadResult read_file(const fs::path& path, std::size_t max_bytes) {
    FileReadResult r;
    Fd f;
    f.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (f.fd < 0) {
        int err = errno;
        r.missing = err == ENOENT;
        r.error = "Cannot open " + path.string() + ": " + cause(err);
        return r;
    }
    struct stat st {};
    if (::fstat(f.fd, &st) != 0) {
        r.error = "Cannot inspect " + path.string() + ": " + cause(errno);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.error = path.string() + " is not a regular file.";
        return r;
    }
    if (static_cast<uint64_t>(st.st_size) > max_bytes) {
        r.too_large = true;
        r.error = path.string() + " is larger than " + std::to_string(max_bytes) + " bytes.";
        return r;
    }
    // Read to the cap + 1 whatever stat said: the file may grow while we read it.
    std::string data;
    data.resize(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), max_bytes) + 1);
    std::size_t got = 0;
    while (true) {
        if (got == data.size()) {
            if (data.size() > max_bytes) break;
            data.resize(std::min(max_bytes + 1, data.size() * 2 + 1));
        }
        ssize_t n = ::read(f.fd, data.data() + got, data.size() - got);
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
    auto fail = [&r](const std::string& what, int err) {
        r.error = what + ": " + cause(err);
        return r;
    };
    std::error_code ec;
    fs::path dir = path.parent_path();
    if (dir.empty()) dir = ".";
    fs::create_directories(dir, ec);
    if (ec) return fail("Cannot create the folder " + dir.string(), ec.value());

    fs::path temp = path;
    temp += ".tmp";
    {
        Fd f;
        int err = injected(&FileFaultHooks::open);
        if (!err) {
            f.fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (f.fd < 0) err = errno;
        }
        if (err) return fail("Cannot create " + temp.string(), err);

        auto discard = [&temp] {
            std::error_code ignored;
            fs::remove(temp, ignored);
        };
        std::size_t done = 0;
        err = injected(&FileFaultHooks::write);
        while (!err && done < bytes.size()) {
            ssize_t n = ::write(f.fd, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                err = errno;
                break;
            }
            done += static_cast<std::size_t>(n);
        }
        if (err) {
            discard();
            return fail("Cannot write " + temp.string(), err);
        }
        err = injected(&FileFaultHooks::fsync);
        if (!err && ::fsync(f.fd) != 0) err = errno;
        if (err) {
            discard();
            return fail("Cannot flush " + temp.string() + " to disk", err);
        }
        int fd = f.fd;
        f.fd = -1;
        if (::close(fd) != 0) {
            err = errno;
            discard();
            return fail("Cannot close " + temp.string(), err);
        }
        err = injected(&FileFaultHooks::rename);
        if (!err && ::rename(temp.c_str(), path.c_str()) != 0) err = errno;
        if (err) {
            discard();
            return fail("Cannot replace " + path.string(), err);
        }
    }
    // The rename is only durable once the folder's entry is on disk.
    Fd d;
    d.fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (d.fd >= 0) ::fsync(d.fd);
    r.ok = true;
    return r;
}

std::optional<fs::path> contained_path(const fs::path& root, std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    fs::path rel(relative);
    if (rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    fs::path joined = (root / rel).lexically_normal();
    if (!path_is_inside(root, joined)) return std::nullopt;
    return joined;
}

bool path_is_inside(const fs::path& root, const fs::path& path) {
    fs::path rel = path.lexically_normal().lexically_relative(root.lexically_normal());
    // Empty means the two do not share a root; a leading ".." means the path climbs out.
    if (rel.empty()) return false;
    return *rel.begin() != "..";
}
