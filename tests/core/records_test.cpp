/*
 * Loads small typed records from JSON files through the shared RecordLoader, checking sharing,
 * release, defaults and refusals. The fixture writes one good file and several bad ones into a
 * fresh folder and points the loader at it before each test. A last test covers pictures when no
 * loader is set.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/log.h"
#include "platform/core/picture.h"
#include "platform/core/records.h"
#include "tests/support/test_paths.h"

namespace {

struct Sample {
    // Compared with the "type" field of the file; a file with another type or none loads as null.
    static constexpr const char* RECORD_TYPE = "sample";
    int amount = 0;
    static std::shared_ptr<Sample> from_record(const Value& v) {
        auto s = std::make_shared<Sample>();
        // A value that is no integer or lies outside 0 to 100 gives 7, so "many" reads as 7.
        s->amount = static_cast<int>(read_int(v, "amount", 7, 0, 100));
        return s;
    }
};

class Records : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir / "recs");
        write("recs/a", R"({"type": "sample", "amount": 12})");
        write("recs/damaged", R"({"type": "sample", "amount": "many"})");
        write("recs/other", R"({"type": "other"})");
        write("recs/untyped", R"({"amount": 1})");
        write("recs/broken", R"({"type": )");
        // The loader outlives the fixture, so the root has to be set again for each new folder.
        RecordLoader::instance().set_data_root(dir.path());
    }
    void write(const std::string& rel, const std::string& text) {
        std::ofstream(dir / (rel + ".json")) << text;
    }
    TempDir dir;
};

TEST_F(Records, SharedWhileAliveAndReleasedAfter) {
    auto& loader = RecordLoader::instance();
    auto a = loader.load<Sample>("recs/a");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->amount, 12);
    auto b = loader.load<Sample>("recs/a");
    // The same object, not an equal copy: a second load joins the first while it is alive.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(loader.alive_count(), 1);
    a.reset();
    b.reset();
    // The loader holds no owning reference, so dropping both handles frees the record and the next
    // load reads the file again.
    EXPECT_EQ(loader.alive_count(), 0);
    write("recs/a", R"({"type": "sample", "amount": 13})");
    EXPECT_EQ(loader.load<Sample>("recs/a")->amount, 13);  // nothing was kept alive
}

TEST_F(Records, DamagedFieldsTakeDefaultsAndForeignFilesLoadAsNone) {
    auto& loader = RecordLoader::instance();
    LogCapture log;
    EXPECT_EQ(loader.load<Sample>("recs/damaged")->amount, 7);
    EXPECT_EQ(log.count(LogLevel::Warning), 0);
    for (const char* path : {"recs/other", "recs/untyped", "recs/broken", "recs/missing", "../outside"}) {
        // Emptied on each pass, so the count of 1 belongs to this path alone.
        log.clear();
        EXPECT_FALSE(loader.load<Sample>(path)) << path;
        EXPECT_EQ(log.count(LogLevel::Warning), 1) << path;
    }
}

TEST(PictureHandle, WithoutALoaderAPictureIsItsPath) {
    // An empty loader replaces whatever an earlier test may have set.
    set_picture_loader({});
    Picture p = Picture::load("assets/game/art/chains/driftwood/0.png");
    EXPECT_EQ(p.path(), "assets/game/art/chains/driftwood/0.png");
    EXPECT_FALSE(p.is_loaded());
    EXPECT_FALSE(p.is_null());
    EXPECT_TRUE(Picture().is_null());
}

}  // namespace
