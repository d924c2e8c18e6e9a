// How the shell dresses its screen: faces in the theme's roles, button widths, backdrops, the
// texts it composes in each language, and every text fitting its control.
#include <gtest/gtest.h>

#include "app/scripts/app_settings.h"
#include "app/scripts/services/app_version_check.h"
#include "app/scripts/ui/app_overlay_card.h"
#include "platform/i18n/translation_server.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/texture_rect.h"
#include "platform/ui/theme.h"
#include "tests/app/shell_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Adds two readings of the laid out screen to ShellFixture: the text a control shows and its
// width. Tests boot the shell from a config, some with stored settings as well, and find controls
// by node path.
class ShellLooks : public ShellFixture {
public:
    // The translation server is shared by the process, so a test that ends in Swedish would
    // otherwise pass that language on.
    void TearDown() override {
        ShellFixture::TearDown();
        TranslationServer::instance().set_locale("en");
    }
    // Tries the path as a button, then as a label. Anything else gives "(missing)", so a wrong
    // path shows up as a readable mismatch.
    std::string text(const std::string& path) const {
        if (auto* b = app->node_as<Button>(path)) return b->shown_text();
        if (auto* l = app->node_as<Label>(path)) return l->shown_text();
        return "(missing)";
    }
    double width(const std::string& path) const { return control(path)->size().x; }
};

TEST_F(ShellLooks, FacesGoIntoTheRolesAndComeBack) {
    const auto& theme = Theme::app_theme();
    Value config = probe_config();
    config["ui_font"] = "Quicksand:700";
    config["display_font"] = "Noto Sans:700";
    boot(config);
    ASSERT_EQ(Theme::app_theme(), theme) << "the boot keeps the app theme it made";
    const ThemeFont body{"Quicksand", 700, false}, display{"Noto Sans", 700, false};
    // ui_font becomes the default face and that of FormValueButton, while display_font goes to
    // Button, PanelTitle and MapDisplay. "Quicksand:700" is split into a family and a weight.
    EXPECT_EQ(theme->default_font(), body);
    EXPECT_EQ(theme->own_font("Button"), display);
    EXPECT_EQ(theme->own_font("PanelTitle"), display);
    EXPECT_EQ(theme->own_font("MapDisplay"), display);
    EXPECT_EQ(theme->own_font("FormValueButton"), body);
    EXPECT_EQ(app->node_as<Button>("UI/TitleOverlay/PlayButton")->text_style().family, "Noto Sans");
    EXPECT_EQ(app->node_as<Button>("UI/SettingsOverlay/Rows/LanguageRow/Slot/LanguageButton")->text_style().family,
              "Quicksand");
    // Someone else's face meanwhile is left alone.
    const ThemeFont other{"Noto Sans", 400, true};
    theme->set_font("PanelTitle", other);
    // Leaving the tree is what makes the shell hand the roles back. The returned pointer keeps the
    // node alive to the end of the test, so the restoring cannot be the work of its destructor.
    auto shell_node = app->tree().root()->remove_child(shell());
    EXPECT_EQ(theme->default_font(), (ThemeFont{"Noto Sans", 400, false}));
    EXPECT_FALSE(theme->has_own_font("Button"));
    EXPECT_FALSE(theme->has_own_font("MapDisplay"));
    EXPECT_FALSE(theme->has_own_font("FormValueButton"));
    EXPECT_EQ(theme->own_font("PanelTitle"), other);
    // The shell left this face alone, so the test has to take it out of the theme itself.
    theme->clear_font("PanelTitle");
}

TEST_F(ShellLooks, WithNoFacesEverythingIsDrawnInOneFace) {
    boot(probe_config());
    // One label gives the family that the texts in other roles are compared with.
    const std::string face = app->node_as<Label>("UI/SettingsOverlay/Rows/LanguageRow/Label")->text_style().family;
    EXPECT_EQ(face, "Noto Sans");
    EXPECT_EQ(app->node_as<Button>("UI/TitleOverlay/PlayButton")->text_style().family, face);
    EXPECT_EQ(app->node_as<Label>("UI/HelpOverlay/HelpTitle")->text_style().family, face);
    EXPECT_EQ(app->node_as<Label>("UI/HelpOverlay/HelpText")->text_style().family, face);
    auto* language = app->node_as<Button>("UI/SettingsOverlay/Rows/LanguageRow/Slot/LanguageButton");
    EXPECT_EQ(language->text_style().family, face);
    EXPECT_EQ(language->theme_role(), Name("FormValueButton"));
}

TEST_F(ShellLooks, ButtonWidthsFollowTheMetrics) {
    Value config = probe_config();
    // The two metrics work differently: navigation_button_width is the exact width expected of the
    // Done buttons, menu_button_width only a floor for the menu groups.
    config["ui_metrics"] = Value::parse(R"({"menu_button_width": 352, "navigation_button_width": 276})");
    boot(config);
    EXPECT_DOUBLE_EQ(width("UI/SettingsOverlay/DoneButton"), 276);
    EXPECT_DOUBLE_EQ(width("UI/CreditsOverlay/DoneButton"), 276);
    // A group is as wide as its widest label needs, never narrower than the floor, and each group
    // on its own.
    for (const Strings& group : {Strings{"UI/TitleOverlay/PlayButton", "UI/TitleOverlay/SettingsButton"},
                                 Strings{"UI/PauseOverlay/ResumeButton", "UI/PauseOverlay/SettingsButton",
                                         "UI/PauseOverlay/QuitButton"}}) {
        // Starts at the floor and takes the largest minimum width in the group. If the widest
        // label needed 300, the group would stay at 352; if it needed 410, all its buttons would
        // be 410.
        double need = 352;
        for (const auto& p : group) need = std::max(need, control(p)->get_combined_minimum_size().x);
        for (const auto& p : group) EXPECT_DOUBLE_EQ(width(p), need) << p;
    }
    // A longer label widens its group once, at the end of the frame.
    app->node_as<Button>("UI/PauseOverlay/QuitButton")->set_text("A MUCH LONGER WAY BACK TO THE TITLE");
    // Taken before the frame runs, to show that a wider pause group leaves the title group as it
    // was.
    const double title_width = width("UI/TitleOverlay/PlayButton");
    step();
    const double need = control("UI/PauseOverlay/QuitButton")->get_combined_minimum_size().x;
    EXPECT_DOUBLE_EQ(width("UI/PauseOverlay/ResumeButton"), need);
    EXPECT_DOUBLE_EQ(width("UI/TitleOverlay/PlayButton"), title_width);
    // The centre stays on the screen's centre line.
    EXPECT_DOUBLE_EQ(control("UI/PauseOverlay/ResumeButton")->global_rect().center().x, 540);
}

TEST_F(ShellLooks, BackdropsGoToEveryCardThatTakesOne) {
    // Set before the boot, because the game starts during it.
    ProbeGame::next_options().on_start = [](ProbeGame& game, AppShell&) { game.panel(0)->show(); };
    Value config = probe_config();
    config["panel_backdrop"] = "assets/app/art/panel_backdrop.png";
    config["panel_backdrop_opacity"] = 0.3;
    boot(config);
    for (const char* card : {"UI/HelpOverlay", "UI/PauseOverlay", "UI/SettingsOverlay", "UI/CreditsOverlay",
                             "GameHost/Main/ProbePanel0", "GameHost/Main/ProbePanel1"}) {
        auto* backdrop = app->node_as<TextureRect>(std::string(card) + "/Backdrop");
        // This is the backdrop's own flag, not is_visible_in_tree, so cards that are still closed
        // are checked too.
        EXPECT_TRUE(backdrop->is_visible()) << card;
        EXPECT_DOUBLE_EQ(backdrop->tint().a, 0.3) << card;
        EXPECT_FALSE(backdrop->picture().is_null()) << card;
    }
    for (const char* solid : {"UI/ChoicePicker", "UI/TitleOverlay"})
        EXPECT_FALSE(app->node_as<Control>(std::string(solid) + "/Backdrop")->is_visible()) << solid;
    // The second boot names no panel_backdrop, which shows that the pictures above came from the
    // config and not from the cards.
    app.reset();
    boot(probe_config());
    for (const char* card : {"UI/HelpOverlay", "UI/PauseOverlay", "UI/SettingsOverlay", "UI/CreditsOverlay",
                             "UI/TitleOverlay", "UI/ChoicePicker"})
        EXPECT_FALSE(app->node_as<Control>(std::string(card) + "/Backdrop")->is_visible()) << card;
}

TEST_F(ShellLooks, ComposedTextsFollowTheLanguage) {
    boot(no_game_config(), Value::parse(R"({"locale": "en"})"));
    // A lambda, so each call reads the controls afresh. Tooltip and accessible name are included
    // because they could go stale while the written texts change.
    auto names = [this] {
        return Strings{control("UI/Safe/SettingsButton")->tooltip_text(), control("UI/Safe/HelpButton")->accessible_name(),
                       text("UI/TitleOverlay/GameTitle"), text("UI/HelpOverlay/HelpTitle"),
                       text("UI/TitleOverlay/SettingsButton"), text("UI/PauseOverlay/PauseTitle")};
    };
    const Strings english = names();
    EXPECT_EQ(english, (Strings{"SETTINGS", "HOW TO PLAY", "UNTITLED GAME", "HOW TO PLAY", "SETTINGS", "PAUSED"}));
    // The step after this gives the texts a frame to be composed again before they are read.
    shell()->set_setting(AppSettings::KEY_LOCALE, "sv");
    step();
    EXPECT_EQ(names(), (Strings{"INSTÄLLNINGAR", "SÅ SPELAR DU", "NAMNLÖST SPEL", "SÅ SPELAR DU", "INSTÄLLNINGAR",
                                "PAUSAT"}));
    shell()->set_setting(AppSettings::KEY_LOCALE, "en");
    step();
    EXPECT_EQ(names(), english);
}

TEST_F(ShellLooks, AWordmarkStandsInForTheWrittenTitleOnlyWhenItLoads) {
    // A wordmark named but missing letters nothing: the written title shows instead.
    struct Case {
        std::string picture;
        bool lettered;
    } cases[] = {{"assets/branding/wordmark.png", true}, {"assets/branding/no_such_wordmark.png", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        Value config = probe_config();
        config["title_image"] = c.picture;
        config["title_name_key"] = "GAME_TITLE_NAME";
        app.reset();
        boot(config);
        EXPECT_EQ(shows("UI/TitleOverlay/GameWordmark"), c.lettered);
        EXPECT_EQ(app->node_as<TextureRect>("UI/TitleOverlay/GameWordmark")->picture().is_loaded(), c.lettered);
        EXPECT_EQ(shows("UI/TitleOverlay/GameTitle"), !c.lettered);
        // Checked in both rows: the label holds the name even while the wordmark hides it.
        EXPECT_EQ(text("UI/TitleOverlay/GameTitle"), "WENDMOOR");
    }
}

TEST_F(ShellLooks, HelpOpensOnItsFirstPage) {
    boot(Value::parse(R"({"type": "app_config", "locales": ["en", "sv"], "language_names": ["English", "Svenska"],
        "help_pages": [{"tab_key": "HELP_TAB_MERGE", "body_key": "HELP_BODY_MERGE"},
                       {"tab_key": "HELP_TAB_ORDERS", "body_key": "HELP_BODY_ORDERS"}, null,
                       {"tab_key": "HELP_TAB_ISLES"}]})"),
         Value::parse(R"({"locale": "en", "has_played": true})"));
    tap("UI/TitleOverlay/PlayButton");
    tap("UI/Safe/HelpButton");
    ASSERT_TRUE(shows("UI/HelpOverlay"));
    // Four entries make two tabs: the null one and the one without a body_key are passed over.
    EXPECT_EQ(app->node("UI/HelpOverlay/HelpTabs")->child_count(), 2);
    EXPECT_EQ(text("UI/HelpOverlay/HelpTabs/HelpTab0"), "Merge");
    EXPECT_EQ(text("UI/HelpOverlay/HelpText"), tr("HELP_BODY_MERGE"));
    tap("UI/HelpOverlay/HelpTabs/HelpTab1");
    step();
    // Changing page must not add tabs; a rebuild on top of the old ones would give four.
    EXPECT_EQ(app->node("UI/HelpOverlay/HelpTabs")->child_count(), 2);
    EXPECT_EQ(text("UI/HelpOverlay/HelpText"), tr("HELP_BODY_ORDERS"));
    EXPECT_EQ(control("UI/HelpOverlay/HelpTabs/HelpTab1")->theme_role(), Name("HelpTabActive"));
    EXPECT_EQ(control("UI/HelpOverlay/HelpTabs/HelpTab0")->theme_role(), Name("HelpTab"));
    EXPECT_TRUE(paused());  // the tabs answer while the app is stopped
    // This tap beside the card closes the help. The second page was open, so finding the first
    // body after reopening shows that the choice is not kept.
    app->tap(Vec2{40, 40});
    tap("UI/Safe/HelpButton");
    EXPECT_EQ(text("UI/HelpOverlay/HelpText"), tr("HELP_BODY_MERGE"));
}

TEST_F(ShellLooks, LicencesNameTheVersionAndTheEngine) {
    boot(no_game_config(), Value::parse(R"({"locale": "en"})"));
    tap("UI/TitleOverlay/SettingsButton");
    tap("UI/SettingsOverlay/LicensesButton");
    ASSERT_TRUE(shows("UI/CreditsOverlay"));
    const std::string body = text("UI/CreditsOverlay/Scroll/CreditsBody");
    // With a start position of 0, rfind can match only at index 0, so this tests how the text
    // begins.
    EXPECT_EQ(body.rfind("VERSION\n" + AppVersionCheck::get_current_version(), 0), 0u) << body.substr(0, 80);
    EXPECT_NE(body.find("\n\nENGINE\nSDL "), std::string::npos);
    EXPECT_EQ(body.find("ASSETS\n"), std::string::npos);
    EXPECT_TRUE(paused());
}

// Every text of the shell fits its control on the reference screen, in every shipped language:
// buttons hold their text and icon, labels are neither cut short nor taller than their place.
TEST_F(ShellLooks, EveryTextFitsInEveryLanguage) {
    for (const char* locale : {"en", "sv"}) {
        SCOPED_TRACE(locale);
        // The shipped config is read so that the real texts and help pages are measured; only the
        // gameplay scene is swapped for the probe.
        Value config = *parse_json(read_file(source_dir() / "app/app_config.json", 1 << 20).data).value;
        config["gameplay_scene"] = ProbeGame::SCENE_PATH;
        boot(config, Value::parse(std::string(R"({"has_played": true, "locale": ")") + locale + "\"}"),
             {"--size", "1080x1920"});
        // Misfits are collected, not asserted one by one, so a single run names them for all the
        // screens visited in this language.
        Strings misfits;
        // Lets the layout settle for two frames, then walks the tree under UI with an explicit
        // stack. Hidden controls are skipped, and so is CreditsBody, which lies in a scroll
        // container and may be longer than its place.
        auto check_visible = [&](const std::string& where) {
            step(2);
            std::vector<Node*> stack{app->node("UI")};
            while (!stack.empty()) {
                Node* n = stack.back();
                stack.pop_back();
                for (const auto& c : n->children()) stack.push_back(c.get());
                auto* control = dynamic_cast<Control*>(n);
                if (!control || !control->is_visible_in_tree() || n->path_from(shell()).find("CreditsBody") != std::string::npos)
                    continue;
                const Vec2 size = control->size();
                if (auto* b = dynamic_cast<Button*>(n)) {
                    const Vec2 need = b->get_combined_minimum_size();
                    // One unit of slack absorbs rounding: a need of 300.8 in a width of 300
                    // passes, 301.5 does not.
                    if (need.x > size.x + 1 || need.y > size.y + 1)
                        misfits.push_back(where + ": " + n->path_from(shell()) + " \"" + b->shown_text() + "\"");
                } else if (auto* l = dynamic_cast<Label*>(n); l && !l->shown_text().empty()) {
                    // A wrapping label is judged by the height it needs at its present width, one
                    // that does not wrap by its width. Either kind also fails when its text is cut
                    // with an ellipsis.
                    const bool tall = l->autowrap() != TextWrap::None && l->height_for_width(size.x) > size.y + 1;
                    const bool wide = l->autowrap() == TextWrap::None && l->get_minimum_size().x > size.x + 1;
                    if (tall || wide || l->is_ellipsized())
                        misfits.push_back(where + ": " + n->path_from(shell()) + " \"" + l->shown_text() + "\"");
                }
            }
        };
        check_visible("title");
        // Emitting the signal directly brings up the notice without waiting for a real version
        // check.
        app->node_as<AppVersionCheck>("VersionCheck")->update_available.emit("12.34.56", "", "https://example.org/a.apk");
        check_visible("update notice");
        tap("UI/TitleOverlay/UpdateCard/Column/LaterButton");
        app->background();
        check_visible("paused title");
        tap("UI/TitleOverlay/SettingsButton");
        check_visible("settings");
        tap("UI/SettingsOverlay/Rows/LanguageRow/Slot/LanguageButton");
        check_visible("language");
        // Closes only the language list; the settings must still be open, since the next tap is on
        // one of their buttons.
        app->back();
        tap("UI/SettingsOverlay/LicensesButton");
        check_visible("licences");
        // The first back leaves the licences and the second the settings, which brings the Play
        // button within reach again.
        app->back();
        app->back();
        step();
        tap("UI/TitleOverlay/PlayButton");
        shell()->request_pause("back_button");
        check_visible("pause");
        shell()->resume();
        tap("UI/Safe/HelpButton");
        // Counted from the tabs themselves, so a page added to the shipped config is measured
        // without a change here.
        const int pages = app->node("UI/HelpOverlay/HelpTabs")->child_count();
        EXPECT_GE(pages, 2);
        for (int i = 0; i < pages; ++i) {
            tap("UI/HelpOverlay/HelpTabs/HelpTab" + std::to_string(i));
            check_visible("help page " + std::to_string(i));
        }
        EXPECT_TRUE(misfits.empty()) << ::testing::PrintToString(misfits);
        // Ends this app before the next language boots its own.
        app.reset();
    }
}

}  // namespace
