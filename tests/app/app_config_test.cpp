/*
 * Pins down how an app configuration is built from JSON and which values its getters answer. The
 * tests work at three levels: AppConfig objects filled in by hand, record text passed through
 * from_json, and files read by the loaders. Damage inside a record costs just the member or list
 * entry concerned, which falls back to a default or a gap with a logged warning, whereas a file of
 * the wrong type or with broken JSON is refused whole. LogCapture counts the warnings, so how many
 * are logged is part of what is tested.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "app/scripts/app_config.h"
#include "app/scripts/services/app_version_protocol.h"
#include "platform/core/json.h"
#include "platform/core/log.h"
#include "platform/core/records.h"
#include "tests/support/test_paths.h"

namespace {

AppHelpPage page(Name tab, Name body) {
    AppHelpPage p;
    p.tab_key = tab;
    p.body_key = body;
    return p;
}

AppCredit credit(std::string title, std::string author, std::string license, std::string url) {
    AppCredit c;
    c.title = std::move(title);
    c.author = std::move(author);
    c.license = std::move(license);
    c.url = std::move(url);
    return c;
}

// Goes straight from text to a config, without the file loader's demand for a type member. The
// text must be valid JSON, since the parsed value is dereferenced at once.
AppConfig from_json(const char* text) { return app_config_from_record(*parse_json(text).value); }

TEST(AppConfig, FreshConfigAnswersTheDefaults) {
    AppConfig c;
    EXPECT_EQ(c.get_navigation_button_width(), 300.0);
    EXPECT_EQ(c.get_menu_button_width(), 380.0);
    EXPECT_EQ(AppConfig::DEFAULT_NAVIGATION_BUTTON_WIDTH, AppUiMetrics::DEFAULT_NAVIGATION_BUTTON_WIDTH);
    EXPECT_TRUE(c.has_valid_languages());
    EXPECT_TRUE(c.usable_help_pages().empty());
    EXPECT_TRUE(c.gameplay_scene.empty());
    EXPECT_TRUE(c.title_image.is_null());
    EXPECT_EQ(c.launch_ground, Color(0.0, 0.0745, 0.2784, 1.0));
    EXPECT_EQ(c.title_name_key, Name("SHELL_TITLE_NAME"));
    EXPECT_EQ(c.save_schema_version, 1);
}

// A config width of 300 counts as no choice, so the metrics decide: 300 with metrics of 276 gives
// 276, while 320 stays 320. The comparison with 300 has a tolerance, which takes in 300.002 but
// not 300.004. The menu width has no such override: it comes from the metrics, or is 380 without
// them.
TEST(AppConfig, NavigationAndMenuWidths) {
    struct Case {
        const char* name;
        double config_width;
        std::optional<double> metrics_nav, metrics_menu;
        double nav, menu;
    } cases[] = {
        {"config 300 follows the metrics", 300, 276, 352, 276, 352},
        {"a config width that is not 300 overrides the metrics", 320, 276, 352, 320, 352},
        {"within the tolerance of 300 still follows the metrics", 300.002, 276, 380, 276, 380},
        {"just outside the tolerance overrides", 300.004, 276, 380, 300.004, 380},
        {"no metrics, config 300", 300, std::nullopt, std::nullopt, 300, 380},
        {"no metrics, config 240", 240, std::nullopt, std::nullopt, 240, 380},
    };
    for (const auto& c : cases) {
        AppConfig cfg;
        cfg.navigation_button_width = c.config_width;
        // Each case gives both metrics or neither, so testing one is enough before reading both.
        if (c.metrics_nav) {
            cfg.ui_metrics = AppUiMetrics{};
            cfg.ui_metrics->navigation_button_width = *c.metrics_nav;
            cfg.ui_metrics->menu_button_width = *c.metrics_menu;
        } else {
            // A fresh config already carries metrics, so having none must be set explicitly.
            cfg.ui_metrics.reset();
        }
        EXPECT_DOUBLE_EQ(cfg.get_navigation_button_width(), c.nav) << c.name;
        EXPECT_DOUBLE_EQ(cfg.get_menu_button_width(), c.menu) << c.name;
    }
}

// The lists must be equally long and hold at least one entry; two empty lists agree in length but
// are still invalid.
TEST(AppConfig, LanguageListsMustPair) {
    struct Case {
        std::vector<std::string> codes, names;
        bool valid;
    } cases[] = {
        {{"en"}, {"English"}, true},
        {{}, {}, false},
        {{"en", "sv"}, {"English"}, false},
        {{"en"}, {"English", "Svenska"}, false},
        {{"en", "sv"}, {"English", "Svenska"}, true},
    };
    for (const auto& c : cases) {
        AppConfig cfg;
        cfg.locales = c.codes;
        cfg.language_names = c.names;
        EXPECT_EQ(cfg.has_valid_languages(), c.valid) << c.codes.size() << " codes, " << c.names.size() << " names";
    }
}

TEST(AppConfig, UsableHelpPagesSkipAbsentAndHalfPagesInOrder) {
    AppConfig cfg;
    cfg.help_pages = {std::nullopt};
    EXPECT_TRUE(cfg.usable_help_pages().empty());

    // A page counts only when both keys are set. The gap and the two half pages drop out, leaving
    // T2 and then T1, in list order and not sorted.
    cfg.help_pages = {page("T2", "B2"), std::nullopt, page("T_ONLY", ""), page("", "B_ONLY"), page("T1", "B1")};
    auto pages = cfg.usable_help_pages();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].tab_key, Name("T2"));
    EXPECT_EQ(pages[1].tab_key, Name("T1"));

    // The result is a copy: changing and emptying it leaves the config's own pages alone.
    pages[0].tab_key = "CHANGED";
    pages.clear();
    EXPECT_EQ(cfg.usable_help_pages().size(), 2u);
    EXPECT_EQ(cfg.help_pages[0]->tab_key, Name("T2"));
}

// The fields after the title share one line, indented by four spaces and joined by a middle dot,
// written here as its UTF-8 bytes. Empty fields leave no separator, so a title with just a url has
// no dot. An empty title still keeps its line break when something follows, and a wholly empty
// credit gives an empty string.
TEST(AppCredit, DescribeJoinsTheGivenFields) {
    struct Case {
        AppCredit credit;
        const char* expected;
    } cases[] = {
        {credit("Tune", "", "", ""), "Tune"},
        {credit("Tune", "Ann", "CC BY 4.0", ""), "Tune\n    Ann  \xC2\xB7  CC BY 4.0"},
        {credit("Tune", "Ann", "CC BY 4.0", "https://x.org"), "Tune\n    Ann  \xC2\xB7  CC BY 4.0  \xC2\xB7  https://x.org"},
        {credit("Tune", "", "", "https://x.org"), "Tune\n    https://x.org"},
        {credit("", "Ann", "", ""), "\n    Ann"},
        {credit("", "", "", ""), ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.credit.describe(), c.expected);
}

// The values checked from the text differ from the defaults, so a member the reader skipped would
// show. launch_icon and help_title_key are absent and must keep their defaults.
TEST(AppConfigRecord, ReadsEveryMember) {
    AppConfig c = from_json(R"({
        "type": "app_config", "gameplay_scene": "game/scenes/bench", "show_producer_logo": false,
        "title_image": "assets/branding/wordmark.png", "ui_font": "fonts/a.ttf", "display_font": "fonts/b.ttf",
        "launch_ground": [1, 0.5, 0], "ui_metrics": {"menu_button_width": 352, "navigation_button_width": 276},
        "navigation_button_width": 320, "play_package_id": " com.example.game ",
        "title_name_key": "GAME_TITLE_NAME", "help_pages": [{"tab_key": "A", "body_key": "B"}, null],
        "panel_backdrop": "assets/app/backdrop.png", "panel_backdrop_opacity": 1.5,
        "save_path": "other.json", "save_schema_version": 3,
        "credits": [{"title": "T", "license": "L"}], "locales": ["en", "sv"], "language_names": ["English", "Svenska"]})");
    EXPECT_EQ(c.gameplay_scene, "game/scenes/bench");
    EXPECT_FALSE(c.show_producer_logo);
    EXPECT_EQ(c.title_image.path(), "assets/branding/wordmark.png");
    EXPECT_TRUE(c.launch_icon.is_null());
    EXPECT_EQ(c.ui_font, "fonts/a.ttf");
    EXPECT_EQ(c.display_font, "fonts/b.ttf");
    // The record gives three components; alpha then becomes 1.
    EXPECT_EQ(c.launch_ground, Color(1, 0.5, 0, 1));
    ASSERT_TRUE(c.ui_metrics);
    EXPECT_EQ(c.get_menu_button_width(), 352);
    // 320 is not the neutral 300, so it beats the 276 in the metrics.
    EXPECT_EQ(c.get_navigation_button_width(), 320);
    EXPECT_EQ(c.play_package_id, " com.example.game ");  // trimmed where it is used
    EXPECT_EQ(c.title_name_key, Name("GAME_TITLE_NAME"));
    EXPECT_EQ(c.help_title_key, Name("SHELL_HELP_TITLE"));
    ASSERT_EQ(c.help_pages.size(), 2u);
    // A null entry keeps its place as an empty optional; usable_help_pages is what leaves it out.
    EXPECT_FALSE(c.help_pages[1].has_value());
    EXPECT_EQ(c.usable_help_pages().size(), 1u);
    EXPECT_EQ(c.panel_backdrop.path(), "assets/app/backdrop.png");
    EXPECT_EQ(c.panel_backdrop_opacity, 1.5);  // records clamp nothing
    EXPECT_EQ(c.save_path, "other.json");
    EXPECT_EQ(c.save_schema_version, 3);
    ASSERT_EQ(c.credits.size(), 1u);
    EXPECT_EQ(c.credits[0]->describe(), "T\n    L");
    EXPECT_EQ(c.locales, (std::vector<std::string>{"en", "sv"}));
}

// Types are not converted: 0 is no boolean, true no number, 1.5 no whole number, and null is
// damage for save_path. The locales case keeps its good entry and drops the 2, which leaves the
// same list as the default. A ui_metrics of 380 keeps the default metrics, unlike null, which
// removes them.
TEST(AppConfigRecord, DamagedMembersTakeTheirDefaultsWithAWarning) {
    // Declared before the cases because some of their lambdas refer to it.
    const AppConfig fresh;
    struct Case {
        const char* member;
        const char* value;
        std::function<bool(const AppConfig&)> is_default;
    } cases[] = {
        {"gameplay_scene", "7", [](const AppConfig& c) { return c.gameplay_scene.empty(); }},
        {"show_producer_logo", "\"no\"", [](const AppConfig& c) { return c.show_producer_logo; }},
        {"show_producer_logo", "0", [](const AppConfig& c) { return c.show_producer_logo; }},
        {"title_image", "{}", [](const AppConfig& c) { return c.title_image.is_null(); }},
        {"launch_ground", "[1, 0]", [&](const AppConfig& c) { return c.launch_ground == fresh.launch_ground; }},
        {"launch_ground", "\"navy\"", [&](const AppConfig& c) { return c.launch_ground == fresh.launch_ground; }},
        {"ui_metrics", "380", [](const AppConfig& c) { return c.ui_metrics && c.get_menu_button_width() == 380; }},
        {"navigation_button_width", "\"wide\"", [](const AppConfig& c) { return c.navigation_button_width == 300; }},
        {"title_name_key", "[\"A\"]", [](const AppConfig& c) { return c.title_name_key == Name("SHELL_TITLE_NAME"); }},
        {"help_pages", "{}", [](const AppConfig& c) { return c.help_pages.empty(); }},
        {"panel_backdrop_opacity", "true", [](const AppConfig& c) { return c.panel_backdrop_opacity == 0.16; }},
        {"save_path", "null", [&](const AppConfig& c) { return c.save_path == fresh.save_path; }},
        {"save_schema_version", "1.5", [](const AppConfig& c) { return c.save_schema_version == 1; }},
        {"credits", "\"none\"", [](const AppConfig& c) { return c.credits.empty(); }},
        {"locales", "[\"en\", 2]", [](const AppConfig& c) { return c.locales == std::vector<std::string>{"en"}; }},
        {"language_names", "\"English\"",
         [](const AppConfig& c) { return c.language_names == std::vector<std::string>{"English"}; }},
    };
    for (const auto& c : cases) {
        // A new capture each round keeps warnings from earlier cases out of the count.
        LogCapture log;
        // Builds a record whose one member besides the type is the bad one, such as {"type":
        // "app_config", "save_path": null}.
        std::string text = std::string(R"({"type": "app_config", ")") + c.member + "\": " + c.value + "}";
        AppConfig cfg = from_json(text.c_str());
        EXPECT_TRUE(c.is_default(cfg)) << text;
        // Exactly one warning must mention the member, so a reader that warns twice fails too.
        EXPECT_EQ(log.count(LogLevel::Warning, c.member), 1) << text;
    }
}

// A missing member is normal and not damage, so nothing at all may be logged.
TEST(AppConfigRecord, MissingMembersTakeTheirDefaultsQuietly) {
    LogCapture log;
    AppConfig c = from_json(R"({"type": "app_config"})");
    EXPECT_TRUE(log.entries().empty());
    EXPECT_TRUE(c.show_producer_logo);
    EXPECT_EQ(c.get_navigation_button_width(), 300);
    EXPECT_EQ(c.locales, std::vector<std::string>{"en"});
    EXPECT_EQ(c.save_path, AppConfig().save_path);
}

TEST(AppConfigRecord, NullMetricsMeanNone) {
    AppConfig c = from_json(R"({"ui_metrics": null, "navigation_button_width": 300})");
    EXPECT_FALSE(c.ui_metrics);
    EXPECT_EQ(c.get_navigation_button_width(), 300);
    EXPECT_EQ(c.get_menu_button_width(), 380);
}

// Entries keep their positions, so four pages in stay four. An object with one bad member survives
// with that member empty: page 0 is present but incomplete, and credit 0 still describes itself as
// T. An entry that is not an object becomes an empty optional.
TEST(AppConfigRecord, DamagedListEntriesStandAsAbsent) {
    LogCapture log;
    AppConfig c = from_json(R"({"help_pages": [{"tab_key": "A", "body_key": 5}, 3, null, {"tab_key": "C", "body_key": "D"}],
                               "credits": [{"title": "T", "author": ["x"]}, "text"]})");
    ASSERT_EQ(c.help_pages.size(), 4u);
    EXPECT_TRUE(c.help_pages[0].has_value());
    EXPECT_FALSE(c.help_pages[0]->is_complete());
    EXPECT_FALSE(c.help_pages[1].has_value());
    auto pages = c.usable_help_pages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].tab_key, Name("C"));
    ASSERT_EQ(c.credits.size(), 2u);
    EXPECT_EQ(c.credits[0]->describe(), "T");
    EXPECT_FALSE(c.credits[1].has_value());
    EXPECT_EQ(log.count(LogLevel::Warning), 4);  // body_key, 3, author, "text"; null is a plain gap
}

// RecordLoader is one shared instance, so the data root set for these tests would leak into later
// ones in the same program if TearDown did not reset it.
class AppRecordFiles : public ::testing::Test {
protected:
    void SetUp() override { RecordLoader::instance().set_data_root(source_dir()); }
    void TearDown() override { RecordLoader::instance().set_data_root("."); }
    std::filesystem::path write(const char* name, const char* text) {
        auto file = dir / name;
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is returned.
        std::ofstream(file) << text;
        return file;
    }
    TempDir dir;
};

TEST_F(AppRecordFiles, ShippedConfigMeetsItsRequirements) {
    auto cfg = load_app_config(APP_CONFIG_RECORD);
    ASSERT_TRUE(cfg);
    EXPECT_EQ(cfg->gameplay_scene, "game/scenes/bench");
    EXPECT_TRUE(cfg->ui_font.empty());
    EXPECT_TRUE(cfg->display_font.empty());
    EXPECT_FALSE(cfg->title_image.is_null());
    // The shipped config must name its own title key instead of leaving the default.
    EXPECT_NE(cfg->title_name_key, Name("SHELL_TITLE_NAME"));
    EXPECT_GE(cfg->usable_help_pages().size(), 2u);
    // Equal counts mean that no shipped page is absent or half filled.
    EXPECT_EQ(cfg->usable_help_pages().size(), cfg->help_pages.size());
    EXPECT_EQ(cfg->locales, (std::vector<std::string>{"en", "sv"}));
    EXPECT_EQ(cfg->language_names, (std::vector<std::string>{"English", "Svenska"}));
    for (const auto& c : cfg->credits) {
        // An absent credit ends the test here, before the next line dereferences it.
        ASSERT_TRUE(c);
        EXPECT_FALSE(c->license.empty()) << c->title;
    }
    EXPECT_EQ(cfg->save_schema_version, 1);
    EXPECT_TRUE(cfg->save_path.ends_with("app_settings.json"));
    EXPECT_EQ(load_app_config(APP_CONFIG_RECORD), cfg);  // shared while alive
}

TEST_F(AppRecordFiles, NoGameConfigMountsNothing) {
    auto cfg = load_app_config(APP_CONFIG_NO_GAME_RECORD);
    ASSERT_TRUE(cfg);
    // An empty gameplay scene is a valid setting: the config still loads and keeps its languages.
    EXPECT_TRUE(cfg->gameplay_scene.empty());
    EXPECT_TRUE(cfg->has_valid_languages());
}

TEST_F(AppRecordFiles, ConfigFromAFile) {
    auto cfg = load_app_config_file(write("c.json", R"({"type": "app_config", "gameplay_scene": "x/y"})"));
    ASSERT_TRUE(cfg);
    EXPECT_EQ(cfg->gameplay_scene, "x/y");

    // Another type, no type, broken JSON and a file that does not exist are each refused with an
    // empty result, and four warnings are logged in all. The capture starts after the good load
    // above.
    LogCapture log;
    EXPECT_FALSE(load_app_config_file(write("w.json", R"({"type": "release_channel"})")));
    EXPECT_FALSE(load_app_config_file(write("u.json", R"({"gameplay_scene": "x/y"})")));
    EXPECT_FALSE(load_app_config_file(write("b.json", R"({"type": "app_config",)")));
    EXPECT_FALSE(load_app_config_file(dir / "missing.json"));
    EXPECT_EQ(log.count(LogLevel::Warning), 4);
}

// The update check and the licences page print this as the app's own version.
TEST(AppVersion, TheBuildDeclaresAThreeNumberVersion) {
    // A version is not newer than itself, so 0.0.0 needs the second test. Wrapping WM_VERSION in
    // std::string compares characters, not pointers.
    EXPECT_TRUE(AppVersionProtocol::is_newer(WM_VERSION, "0.0.0") || std::string(WM_VERSION) == "0.0.0") << WM_VERSION;
}

}  // namespace
