#pragma once
// Boots the real app into the shell through AppHarness, with a configuration record written for
// the test (the probe game mounted, or none) and a user data folder the test can fill first.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/scripts/app_boot.h"
#include "app/scripts/app_shell.h"
#include "platform/core/files.h"
#include "platform/core/json.h"
#include "platform/harness/app_harness.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "tests/app/probe_game.h"
#include "tests/support/test_paths.h"

class ShellFixture : public ::testing::Test, public Trackable {
public:
    static void SetUpTestSuite() {
        AppBoot::install();
        ProbeGame::register_scene();
    }
    void TearDown() override {
        app.reset();
        ProbeGame::next_options() = {};
    }

    // The members of the test's configuration, over a base that mounts the probe game.
    static Value probe_config() {
        return Value::parse(R"({"type": "app_config", "gameplay_scene": "tests/app/probe_game",
            "locales": ["en", "sv"], "language_names": ["English", "Svenska"]})");
    }
    static Value no_game_config() {
        return Value::parse(R"({"type": "app_config", "locales": ["en", "sv"], "language_names": ["English", "Svenska"]})");
    }

    // Boots straight into the shell with the configuration; `settings` (when not null) is written
    // as the settings file's "values" first.
    void boot(const Value& config, const Value& settings = Value(), std::vector<std::string> args = {}) {
        const auto config_file = dir / "app_config.json";
        std::ofstream(config_file) << dump_json(config);
        std::filesystem::create_directories(home());
        if (!settings.is_null()) write_settings(settings);
        std::vector<std::string> all{"--data-dir", home().string(), "--app-config", config_file.string(),
                                     "--skip-opening"};
        all.insert(all.end(), args.begin(), args.end());
        app = std::make_unique<AppHarness>(all);
        ASSERT_TRUE(app->booted());
        step();
    }

    void write_settings(const Value& values) {
        std::filesystem::create_directories(home());
        Value doc = Value::object();
        doc["schema_version"] = 1;
        doc["values"] = values;
        std::ofstream(home() / "app_settings.json") << dump_json(doc);
    }
    // The settings file's values as they are on disk now.
    Value stored() const {
        auto text = read_file(home() / "app_settings.json", 1 << 20);
        if (!text.ok) return Value();
        auto parsed = parse_json(text.data);
        return parsed.value ? member(*parsed.value, "values") : Value();
    }

    std::filesystem::path home() const { return dir / "home"; }
    void step(int frames = 1) { app->step(frames); }
    // A press and release at the control's centre, delivered.
    void tap(const std::string& path) {
        ASSERT_TRUE(app->tap(path)) << path;
    }
    AppShell* shell() const { return dynamic_cast<AppShell*>(app->scene()); }
    ProbeGame* probe() const { return app->node_as<ProbeGame>("GameHost/Main"); }
    Control* control(const std::string& path) const { return app->node_as<Control>(path); }
    bool shows(const std::string& path) const {
        auto* c = control(path);
        return c && c->is_visible_in_tree();
    }
    bool paused() const { return app->tree().is_paused(); }

    TempDir dir;
    std::unique_ptr<AppHarness> app;
};
