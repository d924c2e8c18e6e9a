#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include "platform/core/files.h"
#include "tests/support/test_paths.h"

namespace fs = std::filesystem;

namespace {

void write_plain(const fs::path& p, const std::string& s) {
    std::ofstream(p, std::ios::binary) << s;
}

class AtomicWrite : public ::testing::Test {
protected:
    void TearDown() override { clear_file_fault_hooks(); }
    TempDir dir;
};

TEST_F(AtomicWrite, WritesAndReadsBack) {
    auto target = dir / "sub/settings.json";
    auto w = atomic_write_file(target, "new bytes");
    ASSERT_TRUE(w.ok) << w.error;
    auto r = read_file(target, 100);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.data, "new bytes");
    EXPECT_FALSE(fs::exists(dir / "sub/settings.json.tmp"));
}

TEST_F(AtomicWrite, AFailureAtEachStepLeavesTheOldFileAndNamesTheCause) {
    struct Step {
        const char* name;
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
        write_plain(target, "old bytes");
        FileFaultHooks hooks;
        hooks.*(step.hook) = [] { return ENOSPC; };
        set_file_fault_hooks(hooks);
        auto w = atomic_write_file(target, "new bytes");
        clear_file_fault_hooks();
        EXPECT_FALSE(w.ok) << step.name;
        EXPECT_NE(w.error.find(step.sentence), std::string::npos) << w.error;
        EXPECT_NE(w.error.find("No space left on device"), std::string::npos) << w.error;
        EXPECT_EQ(read_file(target, 100).data, "old bytes") << step.name;
        EXPECT_FALSE(fs::exists(dir / "settings.json.tmp")) << step.name;
    }
}

TEST_F(AtomicWrite, APathThroughARegularFileFails) {
    write_plain(dir / "plain", "x");
    auto w = atomic_write_file(dir / "plain/inside.json", "bytes");
    EXPECT_FALSE(w.ok);
    EXPECT_FALSE(w.error.empty());
}

TEST(ReadFile, RefusesFilesPastTheCap) {
    TempDir dir;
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
    EXPECT_EQ(*contained_path(root, "a/../b.json"), fs::path("/data/root/b.json"));
    for (const char* bad : {"../x", "a/../../x", "/etc/passwd", "", "..", "a/../../root-other/x"}) {
        EXPECT_FALSE(contained_path(root, bad).has_value()) << bad;
    }
    EXPECT_FALSE(contained_path(root, std::string_view("a\0b", 3)).has_value());
    EXPECT_FALSE(path_is_inside("/data/root", "/data/root-other/x"));
    EXPECT_TRUE(path_is_inside("/data/root/", "/data/root/x"));
}

}  // namespace
