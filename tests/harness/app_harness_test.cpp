/*
 * Runs the app in a harness and checks that equal options give equal pictures, that options and
 * scripted input reach their targets, that idle frames draw nothing, and that a failed start stops
 * early. A test builds a harness from command-line options, often with its own scene factory,
 * calls step() to run frames, then reads nodes, dumps, frame statistics or the log. Frames count
 * from 0, so a script line for frame 5 has run after six steps. Device, FontSystem and
 * TranslationServer are process-wide, so a test that connects to them or changes them has to undo
 * it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/files.h"
#include "platform/core/json.h"
#include "platform/core/random.h"
#include "platform/core/time_source.h"
#include "platform/device/device.h"
#include "platform/harness/app_harness.h"
#include "platform/i18n/translation_server.h"
#include "platform/render/font_system.h"
#include "platform/render/image.h"
#include "platform/ui/button.h"
#include "platform/input/input_queue.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_container.h"
#include "tests/support/test_paths.h"

namespace {
// Shows what the run's generators and clock give, so a dump proves that --seed and
// --clock-start reached them.
class ChanceAndTime : public Label {
public:
    ChanceAndTime() : Label("ChanceAndTime") { set_process(true); }

protected:
    // The 0 here does not pin the sequence: the run's own seed also decides it, which is why
    // --seed 7 changes the number shown.
    void _ready() override { _rng = std::make_unique<Rng>(0); }
    void _process(double) override {
        // One draw and the time in whole milliseconds, with a single space between, since the
        // tests split the text there.
        set_text(std::to_string(_rng->below(1'000'000'000)) + " " +
                 std::to_string(static_cast<long long>(app_time_source()->now() * 1000)));
    }

private:
    std::unique_ptr<Rng> _rng;
};

std::unique_ptr<Node> chance_scene(AppSession&) {
    auto root = std::make_unique<Control>("Main");
    root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    root->add(std::make_unique<ChanceAndTime>());
    return root;
}

// Finds a node in a dump by its path. A node without text and a node that isn't there give
// different placeholders, so a mistyped path shows up in the failure message instead of passing
// for an empty label.
std::string text_of(const Value& dump, const std::string& path) {
    for (const auto& n : dump["nodes"])
        if (n["path"] == path) return n.value("text", std::string("(none)"));
    return "(missing)";
}

TEST(AppHarness, TwoRunsWithTheSameOptionsGiveTheSamePictureAndDump) {
    uint64_t hashes[2];
    std::string dumps[2];
    for (int run = 0; run < 2; ++run) {
        AppHarness app({"--gallery"});
        ASSERT_TRUE(app.booted());
        app.step(20);
        auto shot = app.screenshot();
        ASSERT_TRUE(shot);
        hashes[run] = shot->pixel_hash();
        dumps[run] = dump_json(app.dump());
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_EQ(dumps[0], dumps[1]);
}

TEST(AppHarness, SeedAndClockStartReachEveryGeneratorAndClock) {
    auto shown = [](std::vector<std::string> args) {
        AppHarness app(std::move(args), chance_scene);
        app.step(3);
        return text_of(app.dump(), "ChanceAndTime");
    };
    std::string base = shown({});
    EXPECT_EQ(base, shown({})) << "headless defaults are fixed";
    // After three steps the clock has moved by two, because the first frame sees the start time
    // itself: 2 x 1000 / 60 is 33 whole milliseconds, so the text ends in 1767225600033.
    EXPECT_EQ(base.substr(base.find(' ') + 1), std::to_string(1767225600LL * 1000 + 2 * 1000 / 60))
        << "the clock starts at 2026-01-01 and moves by the step";
    std::string seeded = shown({"--seed", "7"});
    std::string clocked = shown({"--clock-start", "1700000000"});
    // Each option must change its own half and leave the other alone: the seed moves the number
    // but not the time, the clock start the time but not the number.
    EXPECT_NE(seeded.substr(0, seeded.find(' ')), base.substr(0, base.find(' ')));
    EXPECT_EQ(seeded.substr(seeded.find(' ')), base.substr(base.find(' ')));
    EXPECT_EQ(clocked.substr(0, clocked.find(' ')), base.substr(0, base.find(' ')));
    EXPECT_EQ(clocked.substr(clocked.find(' ') + 1), std::to_string(1700000000LL * 1000 + 2 * 1000 / 60));
}

struct Probe : Control {
    explicit Probe(std::string name, Rect2 r) : Control(std::move(name)) { set_rect(r); }
    std::vector<InputEvent> seen;
    bool _gui_input(const InputEvent& e) override {
        seen.push_back(e);
        return true;
    }
};

TEST(AppHarness, AScriptedPressMoveReleaseReachesTheRightLayer) {
    TempDir dir;
    ASSERT_TRUE(atomic_write_file(dir / "input.script",
                                  "# press on the upper control, drag onto the lower one, let go\n"
                                  "2 press 540 400\n"
                                  "3 move 540 900\n"
                                  "4 move 540 1500\n"
                                  "5 release 540 1500\n")
                    .ok);
    Probe* upper = nullptr;
    Probe* lower = nullptr;
    // The window is 800x960 while the controls are laid out 1080 wide, so getting (540, 400) back
    // exactly shows that script points are layout units and not window pixels.
    AppHarness app({"--script", (dir / "input.script").string(), "--size", "800x960"}, [&](AppSession&) {
        auto root = std::make_unique<Control>("Main");
        root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        root->set_mouse_filter(MouseFilter::Ignore);
        upper = root->add(std::make_unique<Probe>("Upper", Rect2(0, 0, 1080, 960)));
        lower = root->add(std::make_unique<Probe>("Lower", Rect2(0, 960, 1080, 960)));
        return root;
    });
    ASSERT_TRUE(app.booted());
    app.step(8);
    // Press, two moves and release. The move on frame 4 and the release at y 1500 are over the
    // lower control, which starts at 960, yet still go to the upper one. This is an ASSERT because
    // seen[3] is read below.
    ASSERT_EQ(upper->seen.size(), 4u) << "the press holds the pointer for the upper control";
    EXPECT_EQ(upper->seen[0].type, InputType::PointerPress);
    EXPECT_EQ(upper->seen[0].position, Vec2(540, 400));
    EXPECT_EQ(upper->seen[3].type, InputType::PointerRelease);
    EXPECT_EQ(upper->seen[3].position, Vec2(540, 1500)) << "in its own coordinates";
    EXPECT_TRUE(lower->seen.empty());
}

TEST(AppHarness, BackBackgroundAndForegroundFromTheScript) {
    TempDir dir;
    ASSERT_TRUE(atomic_write_file(dir / "notices.script",
                                  "1 key Escape\n2 back\n3 background\n4 background\n5 foreground\n"
                                  "6 focus_lost\n7 focus_gained\n").ok);
    AppHarness app({"--script", (dir / "notices.script").string()});
    // The signals belong to Device, which outlives this test. Trackable with track_object drops
    // the connections when n goes, so no later signal calls a lambda holding a reference to it.
    struct Counts : Trackable {
        int back = 0, bg = 0, fg = 0;
    } n;
    Device& d = Device::instance();
    d.back_requested.connect(sigc::track_object([&n] { ++n.back; }, n));
    d.went_to_background.connect(sigc::track_object([&n] { ++n.bg; }, n));
    d.came_to_foreground.connect(sigc::track_object([&n] { ++n.fg; }, n));
    // Frames 0 to 3: Escape and back both ask to go back, then the app enters the background.
    app.step(4);
    EXPECT_EQ(n.back, 2);
    EXPECT_EQ(n.bg, 1);
    EXPECT_TRUE(d.in_background());
    // Frames 4 and 5: a second background, then one foreground, which is enough to end it; the
    // notices do not nest.
    app.step(2);
    EXPECT_EQ(n.fg, 1);
    EXPECT_FALSE(d.in_background());
    app.step(1);
    EXPECT_FALSE(d.has_focus());
    app.step(1);
    EXPECT_TRUE(d.has_focus());
}

TEST(AppHarness, AFrameWhereNothingChangedPresentsNothing) {
    Button* button = nullptr;
    AppHarness app({}, [&](AppSession&) {
        auto root = std::make_unique<Control>("Main");
        root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        button = root->make_child<Button>("Button", "Press");
        button->set_rect({300, 800, 480, 160});
        return root;
    });
    // The first frames draw the new scene; by the third nothing is left to draw, so its figures
    // must all be zero.
    app.step(3);
    FrameStats idle = app.last_frame_stats();
    EXPECT_EQ(idle.presents, 0);
    EXPECT_EQ(idle.rasterised_pixels, 0);
    EXPECT_EQ(idle.uploaded_pixels, 0);
    app.press({540, 880});
    app.step();
    FrameStats pressed = app.last_frame_stats();
    EXPECT_EQ(pressed.presents, 1);
    EXPECT_GT(pressed.rasterised_pixels, 0) << "the pressed style is drawn";
    // The button covers 480 x 160 = 76800 layout units; at half scale that is 240 x 80 = 19200
    // pixels. The limit leaves room for its edges but not for a redraw of the whole window.
    EXPECT_LE(pressed.rasterised_pixels, 480 * 160) << "and only the button (at 0.5 scale: a quarter of it)";
    app.step();
    EXPECT_EQ(app.last_frame_stats().presents, 0);
    app.release({540, 880});
    app.step(2);
    EXPECT_EQ(app.last_frame_stats().presents, 0);
}

TEST(AppHarness, TextFollowsTheLanguageAndTablesThatComeLate) {
    TranslationServer& ts = TranslationServer::instance();
    ts.reset();
    Label* label = nullptr;
    AppHarness app({}, [&](AppSession&) {
        ts.set_locale("sv");  // as a shell does from its settings, once the services run
        auto root = std::make_unique<Control>("Main");
        root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        label = root->make_child<Label>("Late", "LATE_GREETING", TextKind::Key);
        label->set_position({100, 100});
        return root;
    });
    ASSERT_TRUE(app.booted());
    EXPECT_EQ(FontSystem::instance().language(), "sv") << "text is shaped in the translations' language";
    app.step(2);
    EXPECT_EQ(label->shown_text(), "LATE_GREETING");
    double key_width = label->get_minimum_size().x;

    ASSERT_TRUE(ts.load_table_text("late", "keys,en,sv\nLATE_GREETING,Hi,Hej\n", "late.csv"));
    // The new text shows at once, before any frame has run; size and pixels are checked after a
    // step.
    EXPECT_EQ(label->shown_text(), "Hej");
    app.step();
    EXPECT_LT(label->get_minimum_size().x, key_width);
    EXPECT_GT(app.last_frame_stats().rasterised_pixels, 0) << "the label is drawn again";

    // The table has no en_GB column, so the lookup falls back to en.
    ASSERT_TRUE(ts.set_locale("en_GB"));
    EXPECT_EQ(FontSystem::instance().language(), "en_GB");
    EXPECT_EQ(label->shown_text(), "Hi");
    ts.reset();
    FontSystem::instance().set_language("en");
}

TEST(AppHarness, AGalleryScriptTapsByPathDragsTheSliderAndTypes) {
    TempDir dir;
    ASSERT_TRUE(atomic_write_file(dir / "gallery.script",
                                  "5 tap Scroll/Margin/Content/Buttons/Rows/PressRow/PressMe\n"
                                  "6 tap Scroll/Margin/Content/Buttons/Rows/PressRow/PressMe\n"
                                  "8 tap Scroll/Margin/Content/Inputs/Rows/Check\n"
                                  "10 press Scroll/Margin/Content/Inputs/Rows/Slider\n"
                                  "12 move 0 0\n"  // off the slider to the left: it keeps the pointer
                                  "13 release 200 0\n"
                                  "16 tap Scroll/Margin/Content/Inputs/Rows/Name\n"
                                  "17 text Åsa\n"
                                  "18 key Backspace\n"
                                  "19 text ke och vänner\n")
                    .ok);
    auto dump_path = dir / "dump.json";
    {
        // With frames counted from 0, --frames 25 makes 24 the last one, and the dump is taken
        // there, after all the scripted lines have run.
        AppHarness app({"--gallery", "--script", (dir / "gallery.script").string(), "--dump",
                        "24:" + dump_path.string(), "--frames", "25"});
        ASSERT_TRUE(app.booted());
        // step() returns false once the frame limit has ended the run.
        while (app.step()) {
        }
        EXPECT_EQ(app.session().exit_code(), 0);
        EXPECT_EQ(app.log().count(LogLevel::Error), 0);
    }
    FileReadResult read = read_file(dump_path, 1 << 24);
    ASSERT_TRUE(read.ok) << read.error;
    Value dump = *parse_json(read.data).value;
    EXPECT_EQ(dump["frame"], 24);
    EXPECT_EQ(text_of(dump, "Scroll/Margin/Content/Buttons/Rows/PressRow/PressCount"), "Pressed 2 times");
    EXPECT_EQ(text_of(dump, "Scroll/Margin/Content/Inputs/Rows/CheckState"), "Vibration is on");
    EXPECT_EQ(text_of(dump, "Scroll/Margin/Content/Inputs/Rows/SliderValue"), "Volume 0")
        << "the press at the slider's centre set the middle; the drag off to the left then 0";
    // Åsa less its last letter is Ås; the next text would make it Åske och vänner, cut after 12
    // code points. Å and ä take two bytes each in UTF-8, so a limit counted in bytes would cut
    // earlier.
    EXPECT_EQ(text_of(dump, "Scroll/Margin/Content/Inputs/Rows/Echo"), "Hello, Åske och vän")
        << "twelve code points at most";
    const Value* edit = nullptr;
    for (const auto& n : dump["nodes"])
        if (n["path"] == "Scroll/Margin/Content/Inputs/Rows/Name") edit = &n;
    ASSERT_TRUE(edit);
    EXPECT_EQ((*edit)["kind"], "LineEdit");
    EXPECT_EQ((*edit)["visible"], true);
    EXPECT_EQ((*edit)["enabled"], true);
    EXPECT_EQ((*edit)["rect"].size(), 4u);
    bool named = false;
    for (const auto& n : dump["nodes"])
        if (n["path"] == "Scroll/Margin/Content/Tooltip") named = n.value("accessible_name", "") == "Tooltip demo";
    EXPECT_TRUE(named);
    EXPECT_EQ(dump["nodes"][0]["path"], ".");
    EXPECT_EQ(dump["nodes"][0]["kind"], "Control");
}

}  // namespace

namespace {
// A folder named on the command line is the app's and the harness's, and outlives the harness.
TEST(AppHarness, ANamedDataDirIsTheOneItReads) {
    TempDir home;
    {
        AppHarness app({"--data-dir", home.path().string()}, chance_scene);
        ASSERT_TRUE(app.booted());
        EXPECT_EQ(app.data_dir(), home.path());
        EXPECT_EQ(Device::instance().user_data_dir(), home.path());
        // Written after boot, so settings() cannot answer from something read at the start. The
        // temporary stream closes at the end of the statement, which gets the text into the file
        // before it is read.
        std::ofstream(home.path() / "app_settings.json") << R"({"schema_version": 1, "values": {"a": 1}})";
        ASSERT_TRUE(app.settings());
        EXPECT_EQ(member(*app.settings(), "schema_version"), Value(1));
    }
    EXPECT_TRUE(std::filesystem::exists(home.path() / "app_settings.json"));
    // Declared outside the block, since the path is checked after the harness that made the folder
    // is gone.
    std::filesystem::path own;
    {
        AppHarness app({}, chance_scene);
        own = app.data_dir();
        EXPECT_TRUE(std::filesystem::is_directory(own));
    }
    EXPECT_FALSE(std::filesystem::exists(own)) << "its own fresh folder goes with it";
}

// One copy of the app at a time on a data folder: a second one does not start, and the first
// start that holds the folder clears what a killed run's writes left behind.
TEST(AppHarness, ASecondCopyOnTheSameDataFolderDoesNotStart) {
    TempDir home;
    const std::string settings = R"({"schema_version": 1, "values": {"has_played": true}})";
    std::ofstream(home.path() / "app_settings.json") << settings;
    const std::string leftover = "app_settings.json.k3x9q2.tmp";
    std::ofstream(home.path() / leftover) << "half a write";
    {
        // The test itself plays the first copy: the lock keeps out a second holder even within one
        // process.
        FolderLock first = FolderLock::acquire(home.path());
        ASSERT_EQ(first.state(), FolderLock::State::Held);
        AppHarness second({"--data-dir", home.path().string()}, chance_scene);
        EXPECT_FALSE(second.booted());
        EXPECT_EQ(second.session().exit_code(), 1);
        EXPECT_EQ(second.log().count(LogLevel::Error), 1);
        EXPECT_EQ(second.log().count(LogLevel::Error, "Another copy of the app is running on the data folder " +
                                                          home.path().string()),
                  1);
        EXPECT_TRUE(std::filesystem::exists(home.path() / leftover)) << "the other copy may be writing it";
    }
    // Leaving the block destroyed the second app and then released the lock, so this one can take
    // the folder.
    AppHarness alone({"--data-dir", home.path().string()}, chance_scene);
    ASSERT_TRUE(alone.booted());
    alone.step(2);
    EXPECT_FALSE(std::filesystem::exists(home.path() / leftover));
    auto kept = read_file(home.path() / "app_settings.json", 1000);
    EXPECT_EQ(kept.data, settings);
    // While it runs, the folder is its own.
    EXPECT_EQ(FolderLock::acquire(home.path()).state(), FolderLock::State::HeldElsewhere);
}
}  // namespace

namespace {
// Every screen draws text: without fonts the run ends before any screen is built, in one line.
TEST(AppHarness, WithoutFontsTheAppStopsBeforeAnyScreenWithOneLine) {
    TempDir root;
    // The folder exists and holds a file with a font's extension, so the failure comes from its
    // contents and not from a missing path.
    std::filesystem::create_directories(root / "fonts");
    std::ofstream(root / "fonts" / "broken.ttf") << "not a font";
    bool mounted = false;
    AppHarness app({"--data-root", root.path().string()}, [&mounted](AppSession& s) {
        mounted = true;
        return chance_scene(s);
    });
    EXPECT_FALSE(app.booted());
    EXPECT_FALSE(mounted);
    EXPECT_EQ(app.session().exit_code(), 1);
    EXPECT_EQ(app.log().count(LogLevel::Error), 1);
    EXPECT_EQ(app.log().count(LogLevel::Error, (root / "fonts").string()), 1) << "it names where it looked";
    // All three counts are 1, so the one error line names both the folder and the file types
    // looked for.
    EXPECT_EQ(app.log().count(LogLevel::Error, ".ttf or .otf"), 1);
    EXPECT_FALSE(app.step());
}
}  // namespace
