#pragma once
// How the app starts, shared by `wendmoor` and the in-process harness: the app's screens in the
// scene registry, the flags of the shell, and the mount that puts the app theme, the translation
// tables and the window icon in place and opens the app's first screen: the boot splash, then
// the opening (or, with --skip-opening, the shell screen at once).
#include <memory>
#include <string>

class AppConfig;
class AppReleaseChannel;
class AppSession;
class Node;

class AppBoot {
public:
    static constexpr const char* THEME_RECORD = "app/theme/app_theme";
    static constexpr const char* SHELL_STRINGS = "app/localization/shell_strings.csv";
    static constexpr const char* GAME_STRINGS = "game/localization/strings.csv";

    // Registers scenes and flags and makes the app the default screen; once per process.
    static void install();
    // The app's first screen as the command line asks for it.
    static std::unique_ptr<Node> mount(AppSession& session);
    // The app theme and the translation tables, shell strings first.
    static void load_app_resources();

    // The configuration and release channel of this run: the shipped records unless the command
    // line named others (--app-config, --release-channel). Every screen of the app takes them.
    // None when a named file could not be read (the screens then run on their defaults).
    static std::shared_ptr<const AppConfig> app_config();
    static std::shared_ptr<const AppReleaseChannel> release_channel();
};
