#pragma once
// How the app starts, shared by `wendmoor` and the in-process harness: the shell's screens in the
// scene registry, the flags of the shell frame, and the mount that puts the app theme and the
// translation tables in place and opens the shell screen.
#include <memory>
#include <string>

class AppShell;
class AppSession;
class Node;

class AppBoot {
public:
    static constexpr const char* THEME_RECORD = "app/theme/app_theme";
    static constexpr const char* SHELL_STRINGS = "app/localization/shell_strings.csv";
    static constexpr const char* GAME_STRINGS = "game/localization/strings.csv";

    // Registers scenes and flags and makes the shell the app's default screen; once per process.
    static void install();
    // The shell screen as the app mounts it, with the configuration the command line named.
    static std::unique_ptr<Node> mount(AppSession& session);
    // The app theme and the translation tables, shell strings first.
    static void load_app_resources();
};
