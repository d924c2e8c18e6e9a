#pragma once
// Boots the real app with the shipped configuration, so the game screen is mounted by the shell
// as a player gets it, into a user data folder of the test's own; helpers press Play, find the
// screen's parts, drive the board with synthetic gestures and read what was stored.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/scripts/app_shell.h"
#include "game/scripts/merge_game.h"
#include "game/scripts/ui/bench_screen.h"
#include "game/scripts/ui/board_view.h"
#include "game/scripts/ui/game_boot.h"
#include "game/scripts/ui/order_card.h"
#include "game/scripts/ui/status_panel.h"
#include "platform/core/files.h"
#include "platform/core/json.h"
#include "platform/device/device.h"
#include "platform/harness/app_harness.h"
#include "platform/i18n/translation_server.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "tests/support/test_paths.h"

// A shipped language and the safe-area insets (left, top, right, bottom) of a phone, or none:
// where the layout and overlay tests run.
struct Where {
    const char* locale;
    std::array<double, 4> insets;

    std::vector<std::string> arguments() const {
        if (insets == std::array<double, 4>{}) return {};
        std::string m;
        for (double v : insets) m += (m.empty() ? "" : ",") + std::to_string(static_cast<int>(v));
        return {"--safe-area", m};
    }
    static std::string name(const ::testing::TestParamInfo<Where>& info) {
        std::string out = info.param.locale;
        if (info.param.insets != std::array<double, 4>{}) {
            out += "_inset";
            for (double v : info.param.insets) out += "_" + std::to_string(static_cast<int>(v));
        }
        return out;
    }
    friend void PrintTo(const Where& w, std::ostream* os) { *os << name({w, 0}); }

    static const Where EVERYWHERE[4];
};
inline const Where Where::EVERYWHERE[4] = {
    {"en", {0, 0, 0, 0}}, {"sv", {0, 0, 0, 0}}, {"en", {0, 96, 0, 120}}, {"sv", {0, 96, 0, 120}}};

class ScreenFixture : public ::testing::Test, public Trackable {
public:
    static void SetUpTestSuite() { GameBoot::install(); }
    void TearDown() override {
        app.reset();
        Device::instance().reset();
    }

    // Boots with `settings` (when not null) as the settings file's values.
    void boot(const Value& settings = Value(), std::vector<std::string> args = {}, bool reference_size = false) {
        std::filesystem::create_directories(home());
        if (!settings.is_null()) write_settings(settings);
        std::vector<std::string> all{"--data-dir", home().string(), "--skip-opening"};
        if (reference_size) all.insert(all.end(), {"--size", "1080x1920"});
        all.insert(all.end(), args.begin(), args.end());
        app = std::make_unique<AppHarness>(all);
        ASSERT_TRUE(app->booted());
        step();
        ASSERT_NE(screen(), nullptr) << "the game screen is not mounted";
    }
    // Boots and presses Play; with `finish_tour` the stored record says the tour has ended.
    void boot_and_play(bool finish_tour = true, std::vector<std::string> args = {}, bool reference_size = false) {
        Value settings = Value();
        if (finish_tour) settings = finished_tour_settings();
        boot(settings, std::move(args), reference_size);
        play();
    }
    // The settings of a new game whose tour has ended, played before: a fresh game's own record
    // (made once by booting the app) with the tour's step at its end.
    static Value finished_tour_settings() {
        static Value settings = [] {
            TempDir scratch;
            AppHarness first({"--data-dir", (scratch / "home").string(), "--skip-opening"});
            first.step();
            Value record = first.node_as<BenchScreen>("GameHost/Main")->save_record();
            record[BenchScreen::TUTORIAL_SAVE_FIELD] = static_cast<int>(BenchScreen::COMPLETE);
            Value values = Value::object();
            values[BenchScreen::SAVE_KEY.str()] = record;
            values["has_played"] = true;  // not a first play: no help card
            return values;
        }();
        return settings;
    }

    void play() {
        ASSERT_TRUE(app->tap("UI/TitleOverlay/PlayButton"));
        step();
    }
    void step(int frames = 1) { app->step(frames); }
    void wait(double seconds) { step(static_cast<int>(std::ceil(seconds * 60))); }

    AppShell* shell() const { return dynamic_cast<AppShell*>(app->scene()); }
    BenchScreen* screen() const { return app->node_as<BenchScreen>("GameHost/Main"); }
    MergeGame& game() const { return *screen()->game(); }
    template <class T = Control>
    T* part(const std::string& path) const {
        return app->node_as<T>("GameHost/Main/" + path);
    }
    BoardView* board() const { return part<BoardView>("Game/Safe/Layout/Board"); }
    StatusPanel* status() const { return part<StatusPanel>("Game/Safe/Layout/Status"); }
    std::string message() const { return status()->message()->shown_text(); }
    std::string shown(const std::string& path) const {
        auto* c = part(path);
        return c ? c->shown_text() : std::string("<missing " + path + ">");
    }
    Button* restore_button() const { return part<Button>("Game/Safe/Layout/Restore/Row/Button"); }

    // Where a cell's centre lies on the screen.
    Vec2 at(Cell cell) const { return board()->to_global(board()->rect_of(cell).center()); }
    Vec2 centre_of(const Control* c) const { return c->global_rect().center(); }
    void tap_cell(Cell cell) {
        app->tap(at(cell));
        step();
    }
    void drag(Vec2 from, Vec2 to) {
        app->drag(from, to, 8);
        step();
    }
    void drag_cells(Cell from, Cell to) { drag(at(from), at(to)); }

    // Empties the board and puts items on it; the views are told.
    void clear_board() { game().board.clear(); }
    void put(Cell cell, Name chain, int level, bool generator = false, int charges = 10) {
        game().board.set_item(cell, std::make_shared<BoardItem>(chain, level, generator, generator ? charges : 0));
    }
    void settle() {
        board()->refresh();
        step(2);
    }

    // The build's data tree linked file by file under `root`, so a test can damage one file of
    // an install and leave the rest as shipped.
    static void mirror_data(const std::filesystem::path& root) {
        namespace fs = std::filesystem;
        const fs::path data = binary_dir() / "data";
        for (const auto& entry : fs::recursive_directory_iterator(data)) {
            const fs::path target = root / entry.path().lexically_relative(data);
            if (entry.is_directory()) fs::create_directories(target);
            else fs::create_symlink(entry.path(), target);
        }
    }

    void write_settings(const Value& values) {
        Value doc = Value::object();
        doc["schema_version"] = 1;
        doc["values"] = values;
        std::ofstream(home() / "app_settings.json") << dump_json(doc);
    }
    Value stored() const {
        auto text = read_file(home() / "app_settings.json", 1 << 22);
        if (!text.ok) return Value();
        auto parsed = parse_json(text.data);
        return parsed.value ? member(*parsed.value, "values") : Value();
    }
    Value stored_game() const { return member(stored(), "game"); }

    // Every write of the game record, counted by the shell's announcements.
    void count_game_writes() {
        shell()->setting_changed.connect(sigc::track_object(
            [this](Name key, const Value&) {
                if (key == BenchScreen::SAVE_KEY) ++game_writes;
            },
            *this));
    }

    std::filesystem::path home() const { return dir.path() / "home"; }

    TempDir dir;
    std::unique_ptr<AppHarness> app;
    int game_writes = 0;
};
