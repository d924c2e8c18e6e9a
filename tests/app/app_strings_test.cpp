// Every text the shell shows resolves in every shipped language.
#include <gtest/gtest.h>

#include <fstream>

#include "app/scripts/app_boot.h"
#include "app/scripts/app_config.h"
#include "platform/core/csv.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/records.h"
#include "platform/i18n/translation_server.h"
#include "tests/support/test_paths.h"

namespace {

// Fixture for the tests on the source tree's own tables. The data root and the translation server
// are process-wide singletons, so what one test loads or switches stays until it is reset.
class AppStrings : public ::testing::Test {
protected:
    void SetUp() override {
        // The root comes first, because the table paths below are relative to it.
        RecordLoader::instance().set_data_root(source_dir());
        TranslationServer& t = TranslationServer::instance();
        t.reset();
        // A fatal failure in SetUp skips the test body, so a table that does not load shows up
        // here and not as dozens of missing keys.
        ASSERT_TRUE(t.load_table("shell_strings", "app/localization/shell_strings.csv"));
        ASSERT_TRUE(t.load_table("strings", "game/localization/strings.csv"));
    }
    void TearDown() override { TranslationServer::instance().reset(); }

    // The key's text in a language, without falling back to English.
    static std::string text_in(const std::string& key, const char* locale) {
        // The locale stays switched after the call, which is harmless as long as every reader sets
        // its own first. A missing key and a key with an empty text both come back as "", so one
        // empty() check catches either.
        TranslationServer& t = TranslationServer::instance();
        t.set_locale(locale);
        return t.has_translation(key) ? t.tr(key) : std::string();
    }
};

TEST_F(AppStrings, ShellTableHasEveryRowInEveryLanguage) {
    auto file = read_file(source_dir() / "app/localization/shell_strings.csv", 1 << 20);
    ASSERT_TRUE(file.ok);
    CsvResult table = parse_csv(file.data);
    ASSERT_TRUE(table.bad_lines.empty());
    // The header plus at least twenty texts. Being fatal, it also guards the rows[0] access that
    // follows.
    ASSERT_GE(table.rows.size(), 21u);
    EXPECT_EQ(table.rows[0].fields, (std::vector<std::string>{"keys", "en", "sv"}));
    for (size_t i = 1; i < table.rows.size(); ++i) {
        const auto& row = table.rows[i].fields;
        // Fatal, since row[1] and row[2] may be read only when all three columns are there.
        ASSERT_EQ(row.size(), 3u) << row[0];
        EXPECT_FALSE(row[1].empty()) << row[0];
        EXPECT_FALSE(row[2].empty()) << row[0];
    }
}

TEST_F(AppStrings, KeysTheShellNamesResolve) {
    const char* keys[] = {
        "SHELL_TITLE_NAME", "SHELL_TITLE_TAGLINE", "SHELL_HELP_TITLE", "SHELL_HELP_BODY", "HELP_CLOSE_HINT",
        "LOADING_MESSAGE", "PRODUCER_NAME", "PRODUCER_SUBTITLE", "PLAY_BUTTON", "SETTINGS_BUTTON",
        "PAUSE_TITLE", "PAUSE_HINT_STOPPED", "PAUSE_HINT_RESUME", "PAUSE_RESUME", "PAUSE_QUIT",
        "SETTINGS_TITLE", "SETTINGS_MUSIC", "SETTINGS_PAUSE_MUSIC", "SETTINGS_SFX", "SETTINGS_VIBRATION",
        "SETTINGS_REDUCED_MOTION", "SETTINGS_LANGUAGE", "SETTINGS_LANGUAGE_TITLE", "SETTINGS_LICENSES",
        "COMMON_ON", "COMMON_OFF", "COMMON_DONE", "COMMON_CANCEL", "PICKER_FILTER", "CREDITS_TITLE",
        "CREDITS_VERSION", "CREDITS_ASSETS", "CREDITS_ENGINE", "CREDITS_AUTHORS", "CREDITS_THIRD_PARTY",
        "UPDATE_AVAILABLE", "UPDATE_VIA_PLAY", "UPDATE_DOWNLOAD", "UPDATE_LATER",
    };
    // Each of the 39 keys is looked up in both languages, and a failure prints the key with its
    // locale.
    for (const char* key : keys)
        for (const char* locale : {"en", "sv"}) EXPECT_FALSE(text_in(key, locale).empty()) << key << " " << locale;
    // Exact texts in both languages show that the locale really switches. The loop above would
    // also pass if Swedish answered with the English text.
    EXPECT_EQ(text_in("SETTINGS_BUTTON", "en"), "SETTINGS");
    EXPECT_EQ(text_in("SETTINGS_BUTTON", "sv"), "INSTÄLLNINGAR");
    EXPECT_EQ(text_in("SHELL_HELP_TITLE", "en"), "HOW TO PLAY");
    EXPECT_EQ(text_in("SHELL_HELP_TITLE", "sv"), "SÅ SPELAR DU");
    EXPECT_EQ(text_in("SHELL_TITLE_NAME", "en"), "UNTITLED GAME");
    // The placeholders the shell fills.
    for (const char* locale : {"en", "sv"}) {
        for (const char* key : {"SETTINGS_MUSIC", "SETTINGS_PAUSE_MUSIC", "SETTINGS_SFX"}) {
            const std::string t = text_in(key, locale);
            // Equal first and last positions mean at most one "%d", but they are equal too when
            // there is none (both npos), so the next line rules that out. In "Music %d%%" both
            // searches give 6, and "%%" is found at 8.
            EXPECT_EQ(t.find("%d"), t.rfind("%d")) << key;
            EXPECT_NE(t.find("%d"), std::string::npos) << key;
            EXPECT_NE(t.find("%%"), std::string::npos) << key;
        }
        const std::string update = text_in("UPDATE_AVAILABLE", locale);
        EXPECT_NE(update.find("%s"), std::string::npos);
        EXPECT_EQ(update.find("%s"), update.rfind("%s"));
    }
}

TEST_F(AppStrings, KeysTheShippedConfigurationNamesResolve) {
    auto config = load_app_config(APP_CONFIG_RECORD);
    ASSERT_TRUE(config);
    // These keys come from the configuration record, so renaming one there without adding its row
    // to a table fails here.
    std::vector<std::string> keys{config->title_name_key.str(), config->title_tagline_key.str(),
                                  config->help_title_key.str(), config->help_body_key.str(),
                                  config->loading_message_key.str()};
    const auto pages = config->usable_help_pages();
    // Without a minimum, a configuration with no usable pages would pass the loop below unnoticed.
    EXPECT_GE(pages.size(), 2u);
    for (const auto& page : pages) {
        keys.push_back(page.tab_key.str());
        keys.push_back(page.body_key.str());
    }
    for (const auto& key : keys)
        for (const char* locale : {"en", "sv"}) EXPECT_FALSE(text_in(key, locale).empty()) << key << " " << locale;
    // That text is what the shell's own SHELL_TITLE_NAME says in English, so the shipped
    // configuration has to lead to a different title.
    EXPECT_NE(text_in(config->title_name_key.str(), "en"), "UNTITLED GAME");
}

// The game's table as the app loads it, in a data folder of the shell's table, a configuration
// (with a game or without) and the game's table as each case has it.
TEST(AppGameStrings, AGameWithoutItsTextsSaysSoOnceAndTheShellAloneNeedsNone) {
    // A header without rows counts as no texts, just like a missing file: one warning with a game,
    // none without.
    struct Case {
        const char* name;
        bool game;
        const char* table;  // none: no file
        int warnings;
    } cases[] = {
        {"game, no table", true, nullptr, 1},
        {"game, header only", true, "keys,en,sv\n", 1},
        {"game, a table", true, "keys,en,sv\nGAME_TITLE_NAME,Wendmoor,Wendmoor\n", 0},
        {"no game, no table", false, nullptr, 0},
        {"no game, header only", false, "keys,en,sv\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so no table is left over from the case before.
        TempDir root;
        std::filesystem::create_directories(root / "app/localization");
        std::filesystem::create_directories(root / "game/localization");
        std::filesystem::copy_file(source_dir() / AppBoot::SHELL_STRINGS, root / AppBoot::SHELL_STRINGS);
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before anything loads it.
        std::ofstream(root / "app/app_config.json")
            << (c.game ? R"({"type": "app_config", "gameplay_scene": "game/scenes/bench"})" : R"({"type": "app_config"})");
        if (c.table) std::ofstream(root / AppBoot::GAME_STRINGS) << c.table;
        RecordLoader::instance().set_data_root(root.path());
        TranslationServer::instance().reset();
        LogCapture log;
        AppBoot::load_app_resources();
        EXPECT_TRUE(TranslationServer::instance().has_table("shell_strings"));
        // "strings.csv" also matches the shell's file name. The next two counts settle which table
        // a warning is about: the game's full path as often as expected, the shell's table not
        // once.
        EXPECT_EQ(log.count(LogLevel::Warning, "strings.csv"), c.warnings) << log.count(LogLevel::Warning);
        EXPECT_EQ(log.count(LogLevel::Warning, (root / AppBoot::GAME_STRINGS).string()), c.warnings);
        EXPECT_EQ(log.count(LogLevel::Warning, "shell_strings"), 0);
    }
    // The folder of the last case is gone by now, so later tests in the same process need the
    // source root back.
    RecordLoader::instance().set_data_root(source_dir());
    TranslationServer::instance().reset();
}

}  // namespace
