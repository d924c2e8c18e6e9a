/*
 * Drives KWSaveStore against real files in a temporary user folder and compares the values
 * returned, the messages announced and the bytes left on disk. A typical test writes save.json,
 * configures a store, loads or saves, then looks at the file and its .rejected copies. Damaged
 * files are moved aside, files with single wrong values are copied aside, and a file that can be
 * neither read nor set aside blocks writing until a later start. Disk errors come from injected
 * fault hooks, which outlive a store and must be cleared. Cases where a load could hang run in a
 * child process.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "addons/keelwork/services/kw_save_store.h"
#include "platform/core/files.h"
#include "platform/core/json.h"
#include "platform/device/device.h"
#include "tests/support/child_process.h"
#include "tests/support/test_paths.h"

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// The stream is a temporary, so it is closed and its bytes are on file when the statement ends. An
// existing file is truncated first, which lets table cases reuse one path.
void write_bytes(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }

// A file that cannot be opened reads as "", the same as an empty one, so tests that care about the
// difference also check that the file exists.
std::string read_bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Every test gets its own temporary folder as the user folder, so the relative name "save.json"
// given to configure and the path from file() mean the same file.
class SaveStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::instance().reset();
        Device::instance().set_user_data_dir(dir.path());
    }
    void TearDown() override {
        // Hooks are cleared here as well as in the tests, because a failing ASSERT leaves a test
        // early and would let its fault reach the next one.
        clear_file_fault_hooks();
        Device::instance().reset();
    }

    // One key of each kind the store tells apart: integer, flag, real, text, map and list. The
    // kind of the default is what loaded and set values are held to, so changing 0.5 to a whole
    // number here would change what the tests mean.
    static KWSaveStore::Values defaults() {
        return {{"count", 3},          {"sound", true},   {"volume", 0.5},
                {"name", "anna"},      {"game", Value::object()}, {"tags", Value::array()}};
    }

    // A store over dir/save.json that records its announcements.
    struct Probe : Trackable {
        KWSaveStore store;
        std::vector<std::string> load_errors, save_errors;
        std::vector<std::pair<Name, Value>> changes;
        int saves = 0;
        // Listeners are connected before any load or save, so the first announcement is counted
        // too. Tracking ties each connection to the Probe, whose vectors the lambdas write into. A
        // new Probe over the same folder plays the part of a new app start.
        explicit Probe(int64_t version = 1, KWSaveStore::Values d = defaults()) {
            EXPECT_TRUE(store.configure("save.json", version, std::move(d)));
            store.load_failed.connect(sigc::track_object([this](const std::string& m) { load_errors.push_back(m); }, *this));
            store.save_failed.connect(sigc::track_object([this](const std::string& m) { save_errors.push_back(m); }, *this));
            store.saved.connect(sigc::track_object([this] { ++saves; }, *this));
            store.value_changed.connect(
                sigc::track_object([this](Name k, const Value& v) { changes.emplace_back(k, v); }, *this));
        }
    };

    fs::path file() const { return dir / "save.json"; }
    TempDir dir;
};

TEST_F(SaveStoreTest, NoFileGivesTheDefaultsAndAnnouncesNothing) {
    Probe p;
    auto values = p.store.load_values();
    EXPECT_EQ(values, defaults());
    EXPECT_TRUE(p.load_errors.empty());
    EXPECT_FALSE(fs::exists(file()));
}

TEST_F(SaveStoreTest, HostileFilesReadAsDefaultsAreReportedAndKeptAside) {
    const std::string good = R"({"schema_version": 2, "values": {"count": 9, "sound": false, "volume": 0.25}})";
    // Spaces after the last brace are valid JSON, so size is the one thing wrong here: the text is
    // filled up to the cap and one more byte is added, 1048577 in all.
    std::string padded = good + std::string(KWSaveStore::MAX_SAVE_BYTES - good.size() + 1, ' ');
    std::string deep = R"({"schema_version": 2, "values": {"game": {"a": )" + std::string(100, '[') +
                       std::string(100, ']') + "}}}";
    // The reason is a fragment the report must contain, which ties each case to the check that
    // should catch it. The cuts are counted from the start of the good text: 20 bytes end just
    // after the version digit 2, and half the length plus 10 ends inside the "sound" key. The NUL
    // case passes the length 8 explicitly, since a plain literal would stop at the NUL and leave
    // the file unchanged.
    struct Case {
        std::string name, bytes, reason;
    } cases[] = {
        {"zero bytes", "", "is empty"},
        {"blank", "  \n\t ", "is not valid JSON"},
        {"cut after the brace", good.substr(0, 1), "is not valid JSON"},
        {"cut in the version", good.substr(0, 20), "is not valid JSON"},
        {"cut in the values", good.substr(0, good.size() / 2 + 10), "is not valid JSON"},
        {"cut before the last brace", good.substr(0, good.size() - 1), "is not valid JSON"},
        {"an array", "[1, 2, 3]", "does not hold a JSON object"},
        {"a bare text", "\"values\"", "does not hold a JSON object"},
        {"no values", R"({"schema_version": 2})", "has no \"values\" object"},
        {"values not an object", R"({"schema_version": 2, "values": [1]})", "has no \"values\" object"},
        {"older schema", R"({"schema_version": 1, "values": {"count": 9}})", "has schema version 1, not 2"},
        {"newer schema", R"({"schema_version": 3, "values": {"count": 9}})", "has schema version 3, not 2"},
        {"no schema", R"({"values": {"count": 9}})", "no whole \"schema_version\""},
        {"schema as text", R"({"schema_version": "2", "values": {"count": 9}})", "no whole \"schema_version\""},
        {"fractional schema", R"({"schema_version": 2.5, "values": {"count": 9}})", "no whole \"schema_version\""},
        {"bad UTF-8", "{\"schema_version\": 2, \"values\": {\"name\": \"\xff\xfe\"}}", "is not valid JSON"},
        {"a good file with a NUL and a tail", good + std::string("\0garbage", 8), "is not valid JSON"},
        {"deep nesting", deep, "nested deeper than 64"},
        {"a number past any double", R"({"schema_version": 2, "values": {"count": 1e400}})", "is not valid JSON"},
        {"one byte over the cap", padded, "is larger than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case, or the copy left by the case before would push this
        // one to save.json.rejected.1 and the last check would read the wrong file.
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        write_bytes(file(), c.bytes);
        // The store expects schema 2, so that there is both an older version, 1, and a newer one,
        // 3, to refuse. Neither is converted: a differing version costs the whole file, and count
        // stays 3 although the file says 9.
        Probe p(2);
        EXPECT_EQ(p.store.load_values(), defaults());
        EXPECT_EQ(p.store.get_value("count"), 3);
        ASSERT_EQ(p.load_errors.size(), 1u);
        EXPECT_NE(p.load_errors[0].find(c.reason), std::string::npos) << p.load_errors[0];
        EXPECT_NE(p.load_errors[0].find("kept as"), std::string::npos) << p.load_errors[0];
        EXPECT_FALSE(fs::exists(file()));
        // The file is moved and not copied: nothing is left at the old path, and the rejected copy
        // holds the same bytes, including NULs and broken UTF-8.
        EXPECT_EQ(read_bytes(dir / "save.json.rejected"), c.bytes);
    }
}

// The other side of the limit from the padded case above: total length equals MAX_SAVE_BYTES, and
// the file must load without a report.
TEST_F(SaveStoreTest, AFileExactlyAtTheCapIsRead) {
    std::string good = R"({"schema_version": 1, "values": {"count": 9}})";
    good += std::string(KWSaveStore::MAX_SAVE_BYTES - good.size(), ' ');
    write_bytes(file(), good);
    Probe p;
    EXPECT_EQ(p.store.load_values()["count"], 9);
    EXPECT_TRUE(p.load_errors.empty());
}

TEST_F(SaveStoreTest, ValuesOfTheWrongKindTakeTheirDefaultAloneAndTheFileIsCopiedAside) {
    // Five of the seven entries have the wrong kind. The flag does not accept 1, while the real
    // key accepts the whole number 2 and turns it into 2.0. The undeclared "unknown" is left out
    // of the values returned.
    const std::string text = R"({"schema_version": 1, "values": {
        "count": "7", "sound": 1, "volume": 2, "name": 5, "game": [1], "tags": {"a": 1}, "unknown": 4}})";
    write_bytes(file(), text);
    Probe p;
    auto values = p.store.load_values();
    auto expected = defaults();
    expected["volume"] = 2.0;  // a whole number is a real
    EXPECT_EQ(values, expected);
    EXPECT_TRUE(values["volume"].is_number_float());
    ASSERT_EQ(p.load_errors.size(), 1u);
    for (const char* key : {"\"count\"", "\"sound\"", "\"name\"", "\"game\"", "\"tags\""})
        EXPECT_NE(p.load_errors[0].find(key), std::string::npos) << p.load_errors[0];
    EXPECT_EQ(p.load_errors[0].find("\"volume\""), std::string::npos);
    // The file still serves the keys it gave; the copy keeps what the next write replaces.
    EXPECT_EQ(read_bytes(file()), text);
    EXPECT_EQ(read_bytes(dir / "save.json.rejected"), text);

    // Loading the same file again reports again but keeps no second copy.
    Probe again;
    again.store.load_values();
    EXPECT_EQ(again.load_errors.size(), 1u);
    EXPECT_FALSE(fs::exists(dir / "save.json.rejected.1"));
}

TEST_F(SaveStoreTest, NumbersAreReadByKind) {
    struct Case {
        const char* json;
        Value count;  // the integer key, default 3
        Value volume; // the real key, default 0.5
    } cases[] = {
        {R"({"count": 91.0, "volume": 1})", 91, 1.0},
        {R"({"count": -4, "volume": -0.0})", -4, -0.0},
        {R"({"count": 91.5})", 3, 0.5},
        {R"({"count": 1e300, "volume": 1e300})", 3, 1e300},
        {R"({"count": 18446744073709551615})", 3, 0.5},
        {R"({"count": 9223372036854775807})", std::numeric_limits<int64_t>::max(), 0.5},
        {R"({"count": 99999999999999999999})", 3, 0.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        write_bytes(file(), std::string(R"({"schema_version": 1, "values": )") + c.json + "}");
        Probe p;
        // Read-only keeps the refused cases from leaving rejected copies behind, so the folder
        // needs no cleaning between cases.
        p.store.set_read_only(true);
        auto values = p.store.load_values();
        EXPECT_EQ(values["count"], c.count);
        // The kind is checked apart from the value, because 91 and 91.0 can compare equal and a
        // wrongly typed number would otherwise pass.
        EXPECT_TRUE(values["count"].is_number_integer());
        EXPECT_EQ(values["volume"], c.volume);
        EXPECT_TRUE(values["volume"].is_number_float());
    }
}

TEST_F(SaveStoreTest, EachRejectionIsKeptUnderItsOwnNumber) {
    // Each round is a new store over a new damaged file, like three bad starts in a row. The first
    // copy has no number and the later ones count from 1, so an earlier rejected file is not
    // overwritten.
    for (int i = 0; i < 3; ++i) {
        write_bytes(file(), "broken " + std::to_string(i));
        Probe p;
        p.store.load_values();
    }
    EXPECT_EQ(read_bytes(dir / "save.json.rejected"), "broken 0");
    EXPECT_EQ(read_bytes(dir / "save.json.rejected.1"), "broken 1");
    EXPECT_EQ(read_bytes(dir / "save.json.rejected.2"), "broken 2");
}

TEST_F(SaveStoreTest, AReadOnlyStoreReportsButTouchesNothing) {
    // The text after the closing brace makes the whole document invalid, so sound comes back as
    // its default true although the file says false. The report is still made, but the file is
    // neither moved nor saved over.
    write_bytes(file(), R"({"schema_version": 1, "values": {"sound": false}} trailing)");
    KWSaveStore store;
    ASSERT_TRUE(store.configure("save.json", 1, {{"sound", true}}));
    store.set_read_only(true);
    int reports = 0;
    store.load_failed.connect([&reports](const std::string&) { ++reports; });
    EXPECT_EQ(store.load_values()[Name("sound")], true);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(fs::exists(file()));
    EXPECT_FALSE(fs::exists(dir / "save.json.rejected"));
    EXPECT_FALSE(store.save_values());
}

TEST_F(SaveStoreTest, AStoreDeclaringSomeKeysReadsThemFromAFullFile) {
    {
        // The full store goes out of scope after writing, so the second one can get its values
        // from the file alone. That one declares a single key and must return just that key,
        // without the music volume or the game.
        Probe full(1, {{"reduced_motion", false}, {"music_volume", 0.7}, {"game", Value::object()}});
        ASSERT_TRUE(full.store.set_value("reduced_motion", true));
        ASSERT_TRUE(full.store.set_value("game", Value{{"board", {1, 2, 3}}}));
        ASSERT_TRUE(full.store.save_values());
    }
    KWSaveStore early;
    ASSERT_TRUE(early.configure("save.json", 1, {{"reduced_motion", false}}));
    early.set_read_only(true);
    EXPECT_EQ(early.load_values(), (KWSaveStore::Values{{"reduced_motion", true}}));
}

TEST_F(SaveStoreTest, AFailingWriteIsReportedAndLeavesTheOldFile) {
    Probe p;
    ASSERT_TRUE(p.store.set_value("count", 10));
    ASSERT_TRUE(p.store.save_values());
    const std::string before = read_bytes(file());
    ASSERT_TRUE(p.store.set_value("count", 11));
    // Each pass makes one step of the write fail with ENOSPC: opening, writing, syncing, then
    // renaming. Whichever step fails, the file must still hold count 10 byte for byte, while the
    // store keeps 11 in memory so that a later save can succeed.
    for (auto hook : {&FileFaultHooks::open, &FileFaultHooks::write, &FileFaultHooks::fsync, &FileFaultHooks::rename}) {
        FileFaultHooks hooks;
        hooks.*hook = [] { return ENOSPC; };
        set_file_fault_hooks(hooks);
        // Cleared in each pass so that the count of one below means one report per failed write,
        // not a running total.
        p.save_errors.clear();
        EXPECT_FALSE(p.store.save_values());
        ASSERT_EQ(p.save_errors.size(), 1u);
        EXPECT_NE(p.save_errors[0].find("No space left on device"), std::string::npos) << p.save_errors[0];
        EXPECT_EQ(read_bytes(file()), before);
        EXPECT_EQ(p.store.get_value("count"), 11);
        EXPECT_NE(p.save_errors[0].find("the last file was kept"), std::string::npos) << p.save_errors[0];
    }
    clear_file_fault_hooks();
    // Still 1 from the save before the faults: a failed write must not announce saved.
    EXPECT_EQ(p.saves, 1);
    EXPECT_TRUE(p.store.save_values());
    EXPECT_EQ(p.saves, 2);
    Probe fresh;
    EXPECT_EQ(fresh.store.load_values()["count"], 11);
}

TEST_F(SaveStoreTest, AFileWhereAFolderShouldBeFailsTheWriteAndSaysNothingWasSaved) {
    // A regular file named "plain" stands where the path needs a folder, so "plain/save.json" can
    // neither exist nor be created.
    write_bytes(dir / "plain", "x");
    KWSaveStore store;
    ASSERT_TRUE(store.configure("plain/save.json", 1, defaults()));
    std::vector<std::string> errors;
    store.load_failed.connect([&errors](const std::string& m) { errors.push_back(m); });
    store.save_failed.connect([&errors](const std::string& m) { errors.push_back(m); });
    store.load_values();
    EXPECT_FALSE(store.save_values());
    // Load and save messages share one list. The save came last, so its report is the last entry
    // whether or not the load reported anything.
    ASSERT_FALSE(errors.empty());
    // There never was a file to keep.
    EXPECT_NE(errors.back().find("nothing was saved"), std::string::npos) << errors.back();
    EXPECT_EQ(errors.back().find("kept"), std::string::npos) << errors.back();
    EXPECT_EQ(read_bytes(dir / "plain"), "x");
}

// What a run over a file it cannot read must leave: the file as it stood, one report of the
// load and one of the first refused write, and the next start reading the file again. Answers
// what went wrong, "" when nothing did (run in a child: a pipe may hang today's store).
std::string check_left_as_it_stands(const std::function<bool()>& unchanged, const std::function<void()>& next_start,
                                    int count_read, int count_next_start) {
    std::string wrong;
    // Adds to the text and carries on, so one run can name several broken promises.
    auto expect = [&wrong](bool ok, const std::string& what) {
        if (!ok) wrong += what + "; ";
    };
    {
        KWSaveStore store;
        expect(store.configure("save.json", 1, {{"count", 3}, {"sound", true}}), "configure");
        std::vector<std::string> loads, saves;
        store.load_failed.connect([&loads](const std::string& m) { loads.push_back(m); });
        store.save_failed.connect([&saves](const std::string& m) { saves.push_back(m); });
        auto values = store.load_values();
        expect(values[Name("count")] == count_read, "the count read");
        expect(loads.size() == 1, "one load report, not " + std::to_string(loads.size()));
        if (!loads.empty())
            expect(loads[0].find("nothing replaces it while the app runs") != std::string::npos, "load: " + loads[0]);
        // Changes a value so that there is something new to save. A store that wrote it anyway
        // would replace a file whose contents it never took in.
        store.set_value("count", 10);
        expect(!store.save_values(), "the first write is refused");
        expect(!store.save_values(), "the second write is refused");
        // Both writes are refused but one is reported, so an app that saves often does not repeat
        // the same message.
        expect(saves.size() == 1, "one report of the refused writes, not " + std::to_string(saves.size()));
        if (!saves.empty()) {
            expect(saves[0].find("is not replaced while the app runs") != std::string::npos, "save: " + saves[0]);
            expect(saves[0].find("last file was kept") == std::string::npos, "save: " + saves[0]);
        }
        expect(unchanged(), "what stands at the path is unchanged");
    }
    // The first store is gone by now, so its block on writing ends with it. The callback removes
    // the fault, where there is one, before the second store loads.
    next_start();
    KWSaveStore again;
    again.configure("save.json", 1, {{"count", 3}, {"sound", true}});
    // The fallback -1 equals none of the expected counts, so a missing or wrongly typed count
    // cannot pass as a match.
    expect(read_int(again.load_values()[Name("count")], -1) == count_next_start, "the next start reads it");
    return wrong;
}

TEST_F(SaveStoreTest, AFileThatCannotBeReadIsNeverReplacedWhileTheAppRuns) {
    const std::string good = R"({"schema_version": 1, "values": {"count": 9, "sound": false}})";
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::function<bool()> unchanged;
        int count_next_start;  // once the fault is gone
    };
    // Returns a function that arranges the fault, so the table can be built before anything
    // touches the disk. The error code is captured by value because the call to fault has ended by
    // the time the function runs.
    auto fault = [this](int err) {
        return [this, err] {
            write_bytes(file(), R"({"schema_version": 1, "values": {"count": 9, "sound": false}})");
            FileFaultHooks hooks;
            // The fault hits save.json alone. Other paths get 0, meaning no error, so the rest of
            // the file work behaves normally.
            hooks.read = [this, err](const fs::path& p) { return p == file() ? err : 0; };
            set_file_fault_hooks(hooks);
        };
    };
    auto same_bytes = [this, good] { return read_bytes(file()) == good; };
    const Case cases[] = {
        // Another user's file (after a run with sudo): tests run as root, so the fault is injected.
        {"no access", fault(EACCES), same_bytes, 9},
        {"an I/O error", fault(EIO), same_bytes, 9},
        {"a folder",
         [this] {
             fs::create_directory(file());
             write_bytes(file() / "inside", "x");
         },
         [this] { return fs::is_directory(file()) && read_bytes(file() / "inside") == "x"; }, 3},
        {"a named pipe", [this] { ::mkfifo(file().c_str(), 0644); },
         [this] { return fs::is_fifo(fs::symlink_status(file())); }, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        c.arrange();
        auto outcome = run_in_child([&] {
            return check_left_as_it_stands(c.unchanged, clear_file_fault_hooks, 3, c.count_next_start);
        });
        // The child clears the hooks in its own memory only. The parent set them too, in arrange,
        // and must clear its own before it inspects the files and goes on to the next case.
        clear_file_fault_hooks();
        ASSERT_TRUE(outcome.finished) << "the store hung";
        EXPECT_EQ(outcome.failure, "");
        EXPECT_FALSE(fs::exists(dir / "save.json.rejected"));
    }
}

TEST_F(SaveStoreTest, AFileThatCannotBeKeptAsideIsNeverReplacedWhileTheAppRuns) {
    struct Case {
        const char* name;
        std::string bytes;
        int count_next_start;  // and as it is read now
    } cases[] = {
        {"damaged", "not JSON at all", 3},
        // The whole file is kept on disk and read again; only the wrong key takes its default.
        {"a value of the wrong kind", R"({"schema_version": 1, "values": {"count": 9, "sound": 5}})", 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir.path());
        fs::create_directories(dir.path());
        // Takes every name the store may use for a copy, from save.json.rejected through
        // save.json.rejected.99, a hundred in all. The older copies hold other bytes, so none can
        // count as a copy of this file. The check for .100 below confirms that the numbering stops
        // there.
        for (int i = 0; i < 100; ++i)
            write_bytes(dir / (i == 0 ? std::string("save.json.rejected") : "save.json.rejected." + std::to_string(i)),
                        "an older copy");
        write_bytes(file(), c.bytes);
        auto outcome = run_in_child([&] {
            // Nothing has to be lifted before the next start, hence the empty callback, and both
            // starts expect the same count: 3 for the damaged file, 9 where only "sound" is wrong.
            return check_left_as_it_stands([&] { return read_bytes(file()) == c.bytes; }, [] {}, c.count_next_start,
                                           c.count_next_start);
        });
        ASSERT_TRUE(outcome.finished);
        EXPECT_EQ(outcome.failure, "");
        EXPECT_EQ(read_bytes(file()), c.bytes);
        EXPECT_FALSE(fs::exists(dir / "save.json.rejected.100"));
    }
}

TEST_F(SaveStoreTest, AFileLargerThanTheStoreReadsBackIsNotWritten) {
    Probe p;
    ASSERT_TRUE(p.store.save_values());
    const std::string before = read_bytes(file());
    // The name alone is as long as the cap, so quotes, keys and braces push the file past it.
    // set_value accepts it, as the limit is on the whole file. Written out, it would be rejected
    // as too large at the next load.
    ASSERT_TRUE(p.store.set_value("name", std::string(KWSaveStore::MAX_SAVE_BYTES, 'x')));
    EXPECT_FALSE(p.store.save_values());
    ASSERT_EQ(p.save_errors.size(), 1u);
    EXPECT_NE(p.save_errors[0].find("bytes"), std::string::npos);
    EXPECT_EQ(read_bytes(file()), before);
}

TEST_F(SaveStoreTest, SetValueKeepsKeysTyped) {
    Value too_deep = 1;
    // Seventy maps inside each other, past the depth of 64 at which a load rejects the file.
    // Refusing it here keeps the store from writing what it could not read back.
    for (int i = 0; i < 70; ++i) too_deep = Value{{"a", too_deep}};
    struct Case {
        const char* name;
        Name key;
        Value value;
        bool accepted;
    } cases[] = {
        {"undeclared key", "other", 1, false},
        {"text for an integer", "count", "7", false},
        {"real for an integer", "count", 7.0, false},
        {"flag for an integer", "count", true, false},
        {"integer", "count", 7, true},
        {"integer for a real", "volume", 1, true},
        {"NaN", "volume", std::nan(""), false},
        {"infinity", "volume", std::numeric_limits<double>::infinity(), false},
        {"number for a flag", "sound", 0, false},
        {"text", "name", "Åsa", true},
        {"bad UTF-8", "name", "\xff", false},
        {"list for a map", "game", Value::array({1}), false},
        {"map", "game", Value{{"board", {1, 2}}, {"coins", 5}}, true},
        {"map nested too deep", "game", too_deep, false},
        {"map holding NaN", "game", Value{{"x", std::nan("")}}, false},
        {"list", "tags", Value::array({"a", 1}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Probe p;
        // For the undeclared key this is what get_value gives for a key it lacks, so the later
        // comparison also shows that the refused call did not create the key.
        const Value before = p.store.get_value(c.key);
        EXPECT_EQ(p.store.set_value(c.key, c.value), c.accepted);
        if (c.accepted) {
            ASSERT_EQ(p.changes.size(), 1u);
            EXPECT_EQ(p.changes[0].first, c.key);
            EXPECT_EQ(p.store.get_value(c.key), c.value);
        } else {
            EXPECT_TRUE(p.changes.empty());
            EXPECT_EQ(p.store.get_value(c.key), before);
        }
    }
    Probe p;
    ASSERT_TRUE(p.store.set_value("volume", 1));
    EXPECT_TRUE(p.store.get_value("volume").is_number_float());
    // Setting the value already held succeeds but announces nothing, so the one change counted is
    // that of the volume.
    EXPECT_TRUE(p.store.set_value("count", 3));  // the value it holds
    EXPECT_EQ(p.changes.size(), 1u);
}

TEST_F(SaveStoreTest, EveryDeclaredKeyRoundTripsThroughTheFile) {
    write_bytes(file(), "plain words, not JSON");  // replaced by the first write
    // Holds what a simple writer tends to lose: a null in a list, an integer beyond 32 bits, and
    // text with quotes, a backslash and non-ASCII letters.
    const Value game = {{"board", {{{"chain", "driftwood"}, {"rung", 2}}, nullptr}},
                        {"coins", 1234567890123LL},
                        {"seen", {{"driftwood", {0, 1, 2}}}},
                        {"text", "ö \"quoted\" \\ ✓"}};
    {
        Probe p;
        ASSERT_TRUE(p.store.set_value("count", std::numeric_limits<int64_t>::min()));
        ASSERT_TRUE(p.store.set_value("sound", false));
        // The sum is not exactly 0.3 but 0.30000000000000004, so the exact comparison after
        // loading fails if the file keeps too few digits.
        ASSERT_TRUE(p.store.set_value("volume", 0.1 + 0.2));
        ASSERT_TRUE(p.store.set_value("name", "Ärlig \n\t"));
        ASSERT_TRUE(p.store.set_value("game", game));
        ASSERT_TRUE(p.store.set_value("tags", Value::array({1.5, "x", false})));
        ASSERT_TRUE(p.store.save_values());
        EXPECT_EQ(p.saves, 1);
    }
    auto doc = parse_json(read_bytes(file()));
    ASSERT_TRUE(doc.value);
    EXPECT_EQ((*doc.value)["schema_version"], 1);
    // All the declared keys are written, not just the changed ones.
    EXPECT_EQ((*doc.value)["values"].size(), defaults().size());

    Probe fresh;
    auto values = fresh.store.load_values();
    EXPECT_TRUE(fresh.load_errors.empty());
    EXPECT_EQ(values["count"], std::numeric_limits<int64_t>::min());
    EXPECT_EQ(values["sound"], false);
    EXPECT_EQ(values["volume"].get<double>(), 0.1 + 0.2);
    EXPECT_EQ(values["name"], "Ärlig \n\t");
    EXPECT_EQ(values["game"], game);
    EXPECT_EQ(values["tags"], Value::array({1.5, "x", false}));
    // Saving what was read gives the same file.
    const std::string first = read_bytes(file());
    ASSERT_TRUE(fresh.store.save_values());
    EXPECT_EQ(read_bytes(file()), first);
}

TEST_F(SaveStoreTest, ConfigureAcceptsOnlyTheUserFolderAndVersionsFromOne) {
    // An absolute path is accepted when it lies inside the user folder, even though the folder
    // "sub" does not exist yet.
    const std::string inside = (dir / "sub/save.json").string();
    struct Case {
        std::string path;
        int64_t version;
        bool ok;
    } cases[] = {
        {"save.json", 1, true},
        {"save.json", 2, true},
        {"user://save.json", 1, true},
        {inside, 1, true},
        {"save.json", 0, false},
        {"save.json", -1, false},
        {"res://app/app_config.json", 1, false},
        {(source_dir() / "app/app_config.json").string(), 1, false},
        {"../save.json", 1, false},
        {"user://../save.json", 1, false},
        {dir.path().string() + "2/save.json", 1, false},
        {dir.path().string(), 1, false},
        {"", 1, false},
        {"sub/", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path + " v" + std::to_string(c.version));
        KWSaveStore store;
        EXPECT_EQ(store.configure(c.path, c.version, defaults()), c.ok);
        EXPECT_EQ(store.is_configured(), c.ok);
    }
}

TEST_F(SaveStoreTest, CopiesAndResetsLeaveTheStoreConsistent) {
    Probe p;
    ASSERT_TRUE(p.store.set_value("count", 8));
    auto copy = p.store.get_values();
    copy[Name("count")] = 99;
    EXPECT_EQ(p.store.get_value("count"), 8);
    EXPECT_EQ(p.store.get_value("other", "fallback"), "fallback");
    EXPECT_EQ(p.store.get_value("count", "ignored"), 8);

    // Drops the change from setting 8, so what follows counts the reset alone. Only count differs
    // from its default, which gives one announcement, and the reset does not write a file.
    p.changes.clear();
    p.store.reset_to_defaults();
    EXPECT_EQ(p.store.get_values(), defaults());
    ASSERT_EQ(p.changes.size(), 1u);
    EXPECT_EQ(p.changes[0].first, Name("count"));
    EXPECT_FALSE(fs::exists(file()));

    // Without configure there are no declared keys: setting and saving fail, loading gives an
    // empty map, and get_value returns the fallback.
    KWSaveStore unconfigured;
    EXPECT_FALSE(unconfigured.set_value("count", 1));
    EXPECT_FALSE(unconfigured.save_values());
    EXPECT_TRUE(unconfigured.load_values().empty());
    EXPECT_EQ(unconfigured.get_value("count", 5), 5);
}

}  // namespace
