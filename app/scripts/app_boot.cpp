#include "app/scripts/app_boot.h"

#include "app/scripts/app_config.h"
#include "app/scripts/app_shell.h"
#include "app/scripts/app_shell_scene.h"
#include "platform/core/log.h"
#include "platform/core/records.h"
#include "platform/harness/app_session.h"
#include "platform/i18n/translation_server.h"
#include "platform/input/flag_registry.h"
#include "platform/scene/scene_registry.h"
#include "platform/ui/theme.h"

namespace {

// What the flags of the last command line asked of the shell; taken by the mount that follows.
struct LaunchRequest {
    std::string app_config;
    bool skip_opening = false;
};

LaunchRequest& launch() {
    static LaunchRequest request;
    return request;
}

}  // namespace

void AppBoot::install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    AppShellScene::register_scenes();
    FlagRegistry& flags = FlagRegistry::instance();
    flags.add("--app-config", true,
              [](const std::string& value) {
                  if (value.empty()) return std::string("--app-config needs a file.");
                  launch().app_config = value;
                  return std::string();
              },
              "FILE  run the shell with another AppConfig record (one with no game, say)");
    flags.add("--skip-opening", false,
              [](const std::string&) {
                  launch().skip_opening = true;
                  return std::string();
              },
              "start on the title (tests and checks)");
    AppSession::set_default_mount(&AppBoot::mount);
}

void AppBoot::load_app_resources() {
    // The app's own copy: the shell puts its faces into the theme's roles while it runs.
    if (auto record = RecordLoader::instance().load_value(THEME_RECORD, Theme::RECORD_TYPE))
        Theme::set_app_theme(Theme::from_record(*record));
    TranslationServer& translations = TranslationServer::instance();
    translations.load_table("shell_strings", SHELL_STRINGS);
    if (RecordLoader::instance().data_root().empty() ||
        std::filesystem::exists(RecordLoader::instance().data_root() / GAME_STRINGS))
        translations.load_table("strings", GAME_STRINGS);
}

std::unique_ptr<Node> AppBoot::mount(AppSession&) {
    LaunchRequest request = launch();
    launch() = {};
    load_app_resources();
    // The opening and loading screens come before the shell; until they exist every start is on
    // the title, which is what --skip-opening asks for.
    std::unique_ptr<Node> scene = SceneRegistry::instance().instantiate(AppShell::SCENE_PATH);
    if (auto* shell = dynamic_cast<AppShell*>(scene.get()); shell && !request.app_config.empty())
        shell->set_config(load_app_config_file(request.app_config));
    return scene;
}
