#pragma once
// The one configuration record of an app built on the shell: the game screen to mount, the
// opening's branding, fonts, button widths, the store listing, the text keys of the title and
// help cards, the help pages, the cards' decorative picture, the settings file and the offered
// languages. Read-only while the app runs; its operations are pure functions of its fields.
//
// Its public surface is closed: the fields and the four operations below are what every game on
// the shell is built against. Loading lives beside the class, not in it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/scripts/app_credit.h"
#include "app/scripts/app_help_page.h"
#include "app/scripts/ui/app_ui_metrics.h"
#include "platform/core/geometry.h"
#include "platform/core/name.h"
#include "platform/core/picture.h"
#include "platform/core/value.h"

class AppConfig {
public:
    // The back-button width of a game running without a shell configuration.
    static constexpr double DEFAULT_NAVIGATION_BUTTON_WIDTH = AppUiMetrics::DEFAULT_NAVIGATION_BUTTON_WIDTH;

    // Game: the scene path of the game screen ("game/scenes/bench"); empty: the shell hosts nothing.
    std::string gameplay_scene;

    // Branding.
    bool show_producer_logo = true;
    Picture title_image;  // the title's wordmark; none: the written title shows
    Picture launch_icon;  // set: the opening first plays the splash handoff from it
    // A face of the shipped fonts: its family, optionally followed by ":700" for a weight
    // ("Quicksand:700"). Empty: the project's default face.
    std::string ui_font;
    std::string display_font;  // the display roles' face, in the same form; empty: ui_font stands in
    Color launch_ground{0.0, 0.0745, 0.2784, 1.0};

    // Layout. None is allowed: the widths then come from the defaults.
    std::optional<AppUiMetrics> ui_metrics = AppUiMetrics{};
    // Counts only when it is not 300 (see get_navigation_button_width).
    double navigation_button_width = DEFAULT_NAVIGATION_BUTTON_WIDTH;

    // Distribution: the store listing id; non-empty after trimming sends updates to the listing.
    std::string play_package_id;

    // Text keys.
    Name title_name_key = "SHELL_TITLE_NAME";
    Name title_tagline_key = "SHELL_TITLE_TAGLINE";
    Name help_title_key = "SHELL_HELP_TITLE";
    Name help_body_key = "SHELL_HELP_BODY";
    Name loading_message_key = "LOADING_MESSAGE";
    // Absent entries (none) may stand in the list; usable_help_pages skips them.
    std::vector<std::optional<AppHelpPage>> help_pages;

    // Panels.
    Picture panel_backdrop;
    double panel_backdrop_opacity = 0.16;

    // Storage: a path in the per-user data folder, as the save store takes it.
    std::string save_path = "user://app_settings.json";
    int64_t save_schema_version = 1;

    // Legal: the asset credits of the licences page, in order; absent entries are skipped there.
    std::vector<std::optional<AppCredit>> credits;

    // Languages: codes in the order the language choice lists them, and each in its own name.
    std::vector<std::string> locales{"en"};
    std::vector<std::string> language_names{"English"};

    // The width of back buttons: the config's own width unless it is (about) 300, else the
    // metrics' width, else 300. So a config left at 300 follows the metrics.
    double get_navigation_button_width() const;
    // The least width of menu buttons: the metrics' width, else 380.
    double get_menu_button_width() const;
    // At least one language, and exactly one name per code.
    bool has_valid_languages() const;
    // The present, complete help pages in their order, as a new list.
    std::vector<AppHelpPage> usable_help_pages() const;
};

// The shipped configuration of this app, and one that mounts no game (tests, --app-config).
inline constexpr const char* APP_CONFIG_RECORD = "app/app_config";
inline constexpr const char* APP_CONFIG_NO_GAME_RECORD = "app/app_config_no_game";
inline constexpr const char* APP_CONFIG_RECORD_TYPE = "app_config";

// A config from the members of an "app_config" record object: each missing or damaged member takes
// its default (a damaged one with a warning). `ui_metrics` given as null means none.
AppConfig app_config_from_record(const Value& record);
// A config record by path under the data root, shared while anyone holds it; none, with a
// warning, when the file is missing, unreadable or not an "app_config".
std::shared_ptr<const AppConfig> load_app_config(std::string_view record_path);
// A config record read from a file path (--app-config), checked the same way.
std::shared_ptr<const AppConfig> load_app_config_file(const std::filesystem::path& file);
