/*
 * Registers the app's screens and command-line flags, then builds the first screen when the
 * session mounts the app. The flag handlers write into one process-wide request; mount turns that
 * into a second process-wide state, which app_config and release_channel read for the rest of the
 * run. So flags must be parsed before mount, and mount must fill the running state before it loads
 * the resources, which ask for the configuration.
 */
#include "app/scripts/app_boot.h"

#include "app/scripts/app_boot_splash.h"
#include "app/scripts/app_config.h"
#include "app/scripts/app_project.h"
#include "app/scripts/app_shell.h"
#include "app/scripts/app_shell_scene.h"
#include "app/scripts/loading_screen.h"
#include "app/scripts/producer_logo_screen.h"
#include "app/scripts/services/app_release_channel.h"
#include "platform/core/log.h"
#include "platform/core/records.h"
#include "platform/harness/app_session.h"
#include "platform/i18n/translation_server.h"
#include "platform/input/flag_registry.h"
#include "platform/res/resource_loader.h"
#include "platform/scene/scene_registry.h"
#include "platform/ui/theme.h"

namespace {

// What the flags of the last command line asked of the app; taken by the mount that follows.
struct LaunchRequest {
    std::string app_config;
    std::string release_channel;
    bool skip_opening = false;
};

// A function-local static is built on first use, so the flag handlers and mount share one request
// whatever the order of static initialisation.
LaunchRequest& launch() {
    static LaunchRequest request;
    return request;
}

// What the running app took from its command line, for every screen it builds.
struct Running {
    // Tells a named file that could not be read (true, with a null config) from no file named
    // (false), which a null pointer alone could not.
    bool config_named = false;
    std::shared_ptr<const AppConfig> config;
    bool channel_named = false;
    std::shared_ptr<const AppReleaseChannel> channel;
};

Running& running() {
    static Running r;
    return r;
}

}  // namespace

void AppBoot::install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    AppShellScene::register_scenes();
    ProducerLogoScreen::register_scene();
    LoadingScreen::register_scene();
    FlagRegistry& flags = FlagRegistry::instance();
    flags.add("--app-config", true,
              [](const std::string& value) {
                  // An empty answer means the value was taken; a refusal answers a sentence and
                  // leaves the request as it was.
                  if (value.empty()) return std::string("--app-config needs a file.");
                  launch().app_config = value;
                  return std::string();
              },
              "FILE  run the app with another AppConfig record (one with no game, say)");
    flags.add("--release-channel", true,
              [](const std::string& value) {
                  if (value.empty()) return std::string("--release-channel needs a file.");
                  launch().release_channel = value;
                  return std::string();
              },
              "FILE  ask another release channel record for updates");
    flags.add("--skip-opening", false,
              [](const std::string&) {
                  launch().skip_opening = true;
                  return std::string();
              },
              "start on the title, without the opening (tests and checks)");
    AppSession::set_default_mount(&AppBoot::mount);
}

void AppBoot::load_app_resources() {
    // The app's own copy: the shell puts its faces into the theme's roles while it runs.
    if (auto record = RecordLoader::instance().load_value(THEME_RECORD, Theme::RECORD_TYPE))
        Theme::set_app_theme(Theme::from_record(*record));
    TranslationServer& translations = TranslationServer::instance();
    translations.load_table("shell_strings", SHELL_STRINGS);
    const std::shared_ptr<const AppConfig> config = app_config();
    // A null config takes the else branch, like one with no game scene. With a game, the text
    // count is looked at only after a successful load, so a missing file does not also bring the
    // warning about an empty table.
    if (config && !config->gameplay_scene.empty()) {
        // A game shows its keys raw without its table: a missing file is named by the load.
        if (translations.load_table("strings", GAME_STRINGS) && translations.text_count("strings") == 0)
            log_warning("The translation table %s holds no texts; the game's words show as their keys.",
                        (RecordLoader::instance().data_root() / GAME_STRINGS).c_str());
    } else if (std::filesystem::exists(RecordLoader::instance().data_root() / GAME_STRINGS)) {
        // The shell alone needs no game table, but takes one that is there.
        translations.load_table("strings", GAME_STRINGS);
    }
}

std::shared_ptr<const AppConfig> AppBoot::app_config() {
    // A named file that failed to load answers null here; it does not fall back to the shipped
    // record.
    if (running().config_named) return running().config;
    return load_app_config(APP_CONFIG_RECORD);
}

std::shared_ptr<const AppReleaseChannel> AppBoot::release_channel() {
    if (running().channel_named) return running().channel;
    return load_release_channel(RELEASE_CHANNEL_RECORD);
}

std::unique_ptr<Node> AppBoot::mount(AppSession& session) {
    LaunchRequest request = launch();
    // Cleared once copied, so a second mount in the same process starts without the first one's
    // flags.
    launch() = {};
    Running& now = running();
    now = {};
    if (!request.app_config.empty()) {
        now.config_named = true;
        now.config = load_app_config_file(request.app_config);
    }
    if (!request.release_channel.empty()) {
        now.channel_named = true;
        now.channel = load_release_channel_file(request.release_channel);
    }
    // Runs after the named config is in place, because it calls app_config to decide how to treat
    // the game's table.
    load_app_resources();

    const std::shared_ptr<const AppProject> project = load_app_project(APP_PROJECT_RECORD);
    if (project && !project->window_icon.empty()) {
        auto icon = ResourceLoader::instance().load_picture(project->window_icon);
        if (!icon || !session.runner().set_window_icon(*icon))
            log_warning("The window icon %s could not be set.", project->window_icon.c_str());
    }
    // Leaves before the project's main scene is considered; theme, tables and icon have been dealt
    // with by now.
    if (request.skip_opening) return SceneRegistry::instance().instantiate(AppShell::SCENE_PATH);

    const std::string main_scene =
        project && !project->main_scene.empty() ? project->main_scene : ProducerLogoScreen::SCENE_PATH;
    const std::shared_ptr<const AppConfig> config = app_config();
    // The look depends on the config, so the project is handed the one this run uses, which may be
    // null.
    const AppBootSplashLook splash = project ? project->boot_splash_for(config.get()) : AppBootSplashLook{};
    return std::make_unique<AppBootSplash>(splash, main_scene);
}
