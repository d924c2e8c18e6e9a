/*
 * Runs atomic writes, capped reads, folder locks and path containment, mostly against real files
 * in temporary folders. Failures come from hooks that return an errno in place of a file step, and
 * from child processes that compete for a file or are killed. Hooks stay set until cleared, so the
 * tests that set them clear them before the checks that need ordinary file access. Children report
 * through exit codes, pipes or the outcome of run_in_child, because a failed expectation in a
 * child would not reach the parent's test run.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fstream>
#include <set>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/files.h"
#include "tests/support/child_process.h"
#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace {

// Goes around atomic_write_file, so fixtures depend neither on the code under test nor on its
// hooks. The stream is a temporary and closes at the end of the statement, so the bytes are there
// for the next line.
void write_plain(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

// Every name in the folder: a write leaves nothing behind but its target, whatever it named a
// temporary.
std::set<std::string> names_in(const fs::path& dir) {
    // Lists one level, subfolders included by name; a set makes the directory's order irrelevant.
    std::set<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) out.insert(entry.path().filename().string());
    return out;
}

class AtomicWrite : public ::testing::Test {
protected:
    // Runs even when an ASSERT leaves the test early, so a hook cannot leak into the next test.
    void TearDown() override { clear_file_fault_hooks(); }
    TempDir dir;
};

TEST_F(AtomicWrite, WritesAndReadsBack) {
    // The folder "sub" does not exist yet; the write has to create it.
    auto target = dir / "sub/settings.json";
    auto w = atomic_write_file(target, "new bytes");
    ASSERT_TRUE(w.ok) << w.error;
    auto r = read_file(target, 100);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.data, "new bytes");
    EXPECT_EQ(names_in(dir / "sub"), std::set<std::string>{"settings.json"});
}

TEST_F(AtomicWrite, AFailureAtEachStepLeavesTheOldFileAndNamesTheCause) {
    struct Step {
        const char* name;
        // A pointer to member lets one loop put the same fault into a different hook on each pass.
        std::function<int()> FileFaultHooks::*hook;
        const char* sentence;
    };
    const Step steps[] = {
        {"open", &FileFaultHooks::open, "Cannot create"},
        {"write", &FileFaultHooks::write, "Cannot write"},
        {"fsync", &FileFaultHooks::fsync, "Cannot flush"},
        {"rename", &FileFaultHooks::rename, "Cannot replace"},
    };
    auto target = dir / "settings.json";
    for (const auto& step : steps) {
        // Restored on each pass, so a step that did damage the file cannot spoil the check of the
        // next one.
        write_plain(target, "old bytes");
        FileFaultHooks hooks;
        // A nonzero return is taken as the errno of the failed step; ENOSPC is what puts the "No
        // space left on device" text into the error.
        hooks.*(step.hook) = [] { return ENOSPC; };
        set_file_fault_hooks(hooks);
        auto w = atomic_write_file(target, "new bytes");
        // Cleared before the checks, which read the file back through the same library.
        clear_file_fault_hooks();
        EXPECT_FALSE(w.ok) << step.name;
        EXPECT_NE(w.error.find(step.sentence), std::string::npos) << w.error;
        EXPECT_NE(w.error.find("No space left on device"), std::string::npos) << w.error;
        EXPECT_EQ(read_file(target, 100).data, "old bytes") << step.name;
        EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"settings.json"}) << step.name;
    }
}

TEST_F(AtomicWrite, TwoProcessesWritingAtOnceNeverTearTheFile) {
    // Each writer's bytes are one long run of its own letter: a torn file mixes them or is cut.
    const auto target = dir / "settings.json";
    const std::size_t size = 256 * 1024;
    // The file exists and is uniform before the race starts, so even the earliest read has to
    // succeed and pass the check.
    write_plain(target, std::string(size, 'a'));
    // Both wait for the start, so the second fork's cost does not put them one after the other.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = ::fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            ::close(start[1]);
            // The read returns at end of file, when no process holds the write end any more. The
            // child therefore closes its own copy first, and the parent's close after both forks
            // releases the two writers together.
            char go;
            (void)!::read(start[0], &go, 1);
            // The first writer fills the file with 'b', the second with 'c'.
            const std::string bytes(size, static_cast<char>('b' + w));
            // Counted rather than asserted: the child must not return into the test framework, and
            // _exit ends it without running destructors or exit handlers it shares with the
            // parent.
            int failed = 0;
            for (int i = 0; i < 400; ++i) failed += atomic_write_file(target, bytes).ok ? 0 : 1;
            ::_exit(failed == 0 ? 0 : 1);
        }
    }
    ::close(start[0]);
    ::close(start[1]);
    int torn = 0, reads = 0;
    // The starting 2 only lets the loop begin; each pass counts again. waitpid with WNOHANG
    // returns 0 while a child still runs, so reads go on for as long as a writer is alive.
    for (int running = 2; running > 0;) {
        auto r = read_file(target, size * 2);
        ++reads;
        // The size catches a cut file, the search a mixed one. The size test comes first, so
        // data[0] is not reached for an empty result.
        if (!r.ok || r.data.size() != size || r.data.find_first_not_of(r.data[0]) != std::string::npos) ++torn;
        running = 0;
        for (pid_t pid : writers) {
            int status = 0;
            if (pid > 0 && ::waitpid(pid, &status, WNOHANG) == 0) ++running;
        }
        if (running == 0) break;
    }
    for (pid_t pid : writers) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(status == 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "a writer's write failed";
    }
    EXPECT_EQ(torn, 0) << "of " << reads << " reads";
    // Whichever writer renamed last, its complete bytes must be what remains.
    auto last = read_file(target, size * 2);
    ASSERT_TRUE(last.ok);
    EXPECT_EQ(last.data.size(), size);
    EXPECT_EQ(last.data.find_first_not_of(last.data[0]), std::string::npos);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"settings.json"});
}

TEST_F(AtomicWrite, LeftoversOfWritesCutShortAreRemovedAndNothingElse) {
    // What a kill between the temporary's creation and its rename leaves: the failing write
    // removes its temporary, so a copy is taken while it still stands.
    std::string left;
    FileFaultHooks hooks;
    // Called at the rename step, when the temporary is written but not yet in place. The one name
    // that is not the target is the temporary.
    hooks.rename = [this, &left] {
        for (const auto& name : names_in(dir.path()))
            if (name != "settings.json" && left.empty()) left = name;
        // The copy has a name the failing write does not know, so its cleanup leaves it alone.
        if (!left.empty()) fs::copy_file(dir / left, dir / (left + ".kept"));
        return EIO;
    };
    set_file_fault_hooks(hooks);
    EXPECT_FALSE(atomic_write_file(dir / "settings.json", "bytes").ok);
    clear_file_fault_hooks();
    ASSERT_FALSE(left.empty());
    EXPECT_TRUE(is_write_temporary(left)) << left;
    // Back under its real name, the copy now stands for a temporary whose writer was killed.
    fs::rename(dir / (left + ".kept"), dir / left);
    // Near misses that must survive: no middle part, a middle part of three letters, one in
    // capitals, and a name with nothing before the first dot.
    const std::set<std::string> kept = {"settings.json.tmp", "notes.tmp", "settings.json", "a.abc.tmp",
                                        "a.ABCDEF.tmp", ".abcdef.tmp"};
    for (const auto& name : kept) write_plain(dir / name, "x");
    fs::create_directory(dir / "sub");
    // A genuine temporary name one level down: the cleanup must not descend into subfolders.
    write_plain(dir / "sub" / left, "x");
    EXPECT_EQ(remove_write_leftovers(dir.path()), 1);
    auto expected = kept;
    expected.insert("sub");
    EXPECT_EQ(names_in(dir.path()), expected);
    EXPECT_TRUE(fs::exists(dir / "sub" / left));
}

// The parent of the target is a file, so no folder can be made there; the failure must come back
// as a result with a message.
TEST_F(AtomicWrite, APathThroughARegularFileFails) {
    write_plain(dir / "plain", "x");
    auto w = atomic_write_file(dir / "plain/inside.json", "bytes");
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.empty());
}

TEST(ReadFile, ANamedPipeOrADeviceIsRefusedAtOnce) {
    TempDir dir;
    // Opening a pipe for reading normally blocks until a writer appears, and this one has none.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0644), 0);
    struct Case {
        fs::path path;
        const char* error;
    };
    // A device such as /dev/zero never reaches an end, and a folder has no bytes to read; both
    // must be refused by kind, as the pipe is.
    const Case cases[] = {
        {dir / "pipe", "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {dir.path(), "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        // Today's way of opening waits for a writer that never comes: run it where it can be stopped.
        auto outcome = run_in_child([&c]() -> std::string {
            // An empty string means success; otherwise the text tells the parent which check
            // failed.
            auto r = read_file(c.path, 1 << 20);
            if (r.ok || r.missing) return "read as " + std::string(r.ok ? "a file" : "missing");
            if (r.error.find(c.error) == std::string::npos) return "error: " + r.error;
            // Opening a handle must refuse the same paths as reading in one go.
            auto f = ReadableFile::open(c.path);
            if (f.ok()) return "opened";
            return {};
        });
        ASSERT_TRUE(outcome.finished) << "the read hung";
        EXPECT_EQ(outcome.failure, "");
    }
}

TEST(ReadFile, AnInjectedReadFaultFailsOnlyTheFileItNames) {
    TempDir dir;
    write_plain(dir / "a", "aaa");
    write_plain(dir / "b", "bbb");
    FileFaultHooks hooks;
    // Zero lets the real read go ahead, so "b" is read normally and "c" is still reported as
    // missing.
    hooks.read = [&dir](const fs::path& p) { return p == dir / "a" ? EIO : 0; };
    set_file_fault_hooks(hooks);
    auto a = read_file(dir / "a", 100);
    auto b = read_file(dir / "b", 100);
    auto missing = read_file(dir / "c", 100);
    clear_file_fault_hooks();
    EXPECT_FALSE(a.ok);
    // A read error on an existing file must not pass for a missing one, or a caller could take it
    // for a first start.
    EXPECT_FALSE(a.missing);
    EXPECT_NE(a.error.find("Input/output error"), std::string::npos) << a.error;
    EXPECT_EQ(b.data, "bbb");
    EXPECT_TRUE(missing.missing);
    EXPECT_EQ(read_file(dir / "a", 100).data, "aaa");
}

TEST(FolderLock, OneProcessHoldsTheFolderUntilItDies) {
    TempDir dir;
    // Not created here, so acquire also has to deal with a folder that does not exist yet.
    const auto folder = dir / "data";
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // The lock lives in the child's stack frame, and pause keeps that frame alive until the
        // signal comes.
        FolderLock lock = FolderLock::acquire(folder);
        char held = lock.state() == FolderLock::State::Held ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        ::pause();
        ::_exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    // Blocks until the child has tried to take the lock, so the attempt below cannot come first.
    // If the child died early, the read would return 0, because the parent has closed its own
    // write end.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 'y');
    {
        // The refusal names the folder, so a user can tell which one is in use.
        FolderLock second = FolderLock::acquire(folder);
        EXPECT_EQ(second.state(), FolderLock::State::HeldElsewhere);
        EXPECT_NE(second.error().find(folder.string()), std::string::npos) << second.error();
    }
    // Killed, as a crash would: the system lets go of the lock.
    ::kill(holder, SIGKILL);
    // kill only sends the signal; waiting for the child makes sure it is gone before the folder is
    // taken again.
    int status = 0;
    ::waitpid(holder, &status, 0);
    FolderLock after = FolderLock::acquire(folder);
    EXPECT_EQ(after.state(), FolderLock::State::Held);
    // Held in this process, a second taker is refused too, and let go it can be taken again.
    EXPECT_EQ(FolderLock::acquire(folder).state(), FolderLock::State::HeldElsewhere);
    after.release();
    EXPECT_EQ(FolderLock::acquire(folder).state(), FolderLock::State::Held);

    write_plain(dir / "plain", "x");
    // A path that cannot be a folder is Unavailable, distinct from a lock someone else holds.
    FolderLock on_a_file = FolderLock::acquire(dir / "plain");
    EXPECT_EQ(on_a_file.state(), FolderLock::State::Unavailable);
    EXPECT_FALSE(on_a_file.error().empty());
}

TEST(ReadFile, RefusesFilesPastTheCap) {
    TempDir dir;
    // The cap is inclusive: 11 bytes are refused at 10 and accepted at 11.
    write_plain(dir / "f", std::string(11, 'x'));
    auto r = read_file(dir / "f", 10);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.too_large);
    EXPECT_TRUE(read_file(dir / "f", 11).ok);
    auto missing = read_file(dir / "nothing", 10);
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.missing);
    EXPECT_FALSE(read_file(dir.path(), 10).ok);  // a folder is not a file
}

TEST(Containment, PathsLeavingTheRootAreRefused) {
    fs::path root = "/data/root";
    EXPECT_EQ(*contained_path(root, "game/resources/x.json"), fs::path("/data/root/game/resources/x.json"));
    // Dots are allowed as long as the resolved path stays below the root.
    EXPECT_EQ(*contained_path(root, "a/../b.json"), fs::path("/data/root/b.json"));
    // The last path shares the text "/data/root" with the root, so a bare prefix comparison would
    // let it through.
    for (const char* bad : {"../x", "a/../../x", "/etc/passwd", "", "..", "a/../../root-other/x"}) {
        EXPECT_FALSE(contained_path(root, bad).has_value()) << bad;
    }
    // The explicit length keeps the NUL in the view. System calls stop at a NUL, so such a path
    // would name "a" instead of what was checked.
    EXPECT_FALSE(contained_path(root, std::string_view("a\0b", 3)).has_value());
    EXPECT_FALSE(path_is_inside("/data/root", "/data/root-other/x"));
    EXPECT_TRUE(path_is_inside("/data/root/", "/data/root/x"));
}

}  // namespace
