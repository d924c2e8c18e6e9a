// The licences page of the running shell: every section from the configuration and the
// platform's engine info, the engine's licence as its holders wrote it, scrolling while the app is
// stopped, and its headings following the language while it shows.
#include <gtest/gtest.h>

#include "app/scripts/services/app_version_check.h"
#include "platform/engine_info/engine_info.h"
#include "platform/i18n/translation_server.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_container.h"
#include "tests/app/shell_fixture.h"

namespace {

// Both tests boot a shell, reach the page by tapping through the settings, and read the body label
// as one string.
class Licences : public ShellFixture {
public:
    // The translation server is one object shared by the whole process, so the Swedish set by the
    // second test would outlast it. English is put back after the shell is torn down.
    void TearDown() override {
        ShellFixture::TearDown();
        TranslationServer::instance().set_locale("en");
    }
    // A failed assertion here returns from open() only; the calling test still runs on.
    void open() {
        tap("UI/TitleOverlay/SettingsButton");
        tap("UI/SettingsOverlay/LicensesButton");
        ASSERT_TRUE(shows("UI/CreditsOverlay"));
        step();
    }
    std::string body() const { return app->node_as<Label>("UI/CreditsOverlay/Scroll/CreditsBody")->shown_text(); }
};

TEST_F(Licences, ListEveryPartInOrder) {
    Value config = no_game_config();
    // Of the three entries only the first may leave a trace: the second is null and the third has
    // an empty title and author.
    config["credits"] = Value::parse(R"([{"title": "Tide Sounds", "author": "A. Shore", "license": "CC0 1.0"}, null,
                                        {"title": "", "author": ""}])");
    boot(config, Value::parse(R"({"locale": "en"})"));
    open();
    const std::string text = body();
    auto engine = EngineInfo::load();
    ASSERT_FALSE(engine->components().empty()) << "the build's engine info";
    const size_t version = text.find("VERSION\n" + AppVersionCheck::get_current_version());
    // The match runs from the blank line before the heading to the next heading, so an extra entry
    // after the first would break it.
    const size_t assets = text.find("\n\nASSETS\nTide Sounds\n    A. Shore  \u00B7  CC0 1.0\n\nENGINE\n");
    const size_t engine_at = text.find("ENGINE\n" + engine->name() + " " + engine->version_full() + "\n");
    const size_t authors = text.find("\n\nAUTHORS\n");
    const size_t third = text.find("\n\nTHIRD-PARTY COMPONENTS\n");
    EXPECT_EQ(version, 0u);
    EXPECT_NE(assets, std::string::npos) << "an empty credit is skipped";
    ASSERT_NE(engine_at, std::string::npos);
    EXPECT_LT(engine_at, authors);
    // A missing AUTHORS heading gives npos, the largest size_t. That passes the check above but
    // fails here, since npos is less than nothing.
    EXPECT_LT(authors, third);
    if (!engine->founders().empty()) {
        // Searching from the heading on keeps a name that appears earlier, say in the licence,
        // from counting.
        EXPECT_NE(text.find(engine->founders().front(), authors), std::string::npos);
    }
    for (const auto& component : engine->components()) {
        if (component.name.empty() || component.name == engine->name()) continue;
        EXPECT_NE(text.find("\n" + component.name + "\n    ", third), std::string::npos) << component.name;
    }
    // The licence is printed whole, as its holders wrote it: only the white space around it goes.
    std::string licence = engine->license_text();
    // For a text of white space alone both searches return npos: the first erase empties the
    // string, npos + 1 wraps to 0 for the second, and the line break check then fails.
    licence.erase(0, licence.find_first_not_of(" \t\r\n"));
    licence.erase(licence.find_last_not_of(" \t\r\n") + 1);
    ASSERT_NE(licence.find('\n'), std::string::npos) << "a licence of more than one line";
    EXPECT_NE(text.find(engine->version_full() + "\n" + licence + "\n\nAUTHORS\n"), std::string::npos);
}

TEST_F(Licences, ScrollWhileTheAppIsStoppedAndFollowTheLanguage) {
    boot(no_game_config(), Value::parse(R"({"locale": "en"})"), {"--size", "1080x1920"});
    open();
    EXPECT_TRUE(paused());
    auto* scroll = app->node_as<ScrollContainer>("UI/CreditsOverlay/Scroll");
    ASSERT_GT(scroll->max_scroll(), 0) << "the page is longer than its place";
    const double top = control("UI/CreditsOverlay/Scroll/CreditsBody")->global_rect().top();
    // The pointer travels 600 up. Both the scroll value and the body's real position must move by
    // more than 300.
    app->drag({540, 1300}, {540, 700});
    EXPECT_GT(scroll->scroll(), 300);
    EXPECT_LT(control("UI/CreditsOverlay/Scroll/CreditsBody")->global_rect().top(), top - 300);
    EXPECT_TRUE(shows("UI/CreditsOverlay")) << "a drag presses nothing";
    // Composed again in the new language while it shows.
    shell()->set_setting("locale", "sv");
    step();
    EXPECT_NE(body().find("\n\nMOTOR\n"), std::string::npos);
    // The English heading must be gone too, so the text is replaced and not added to.
    EXPECT_EQ(body().find("ENGINE"), std::string::npos);
}

}  // namespace
