#pragma once
// The shell screen (app/scenes/app_shell): an AppShell with its services, the game host and the
// interface layer with the corner buttons and every card, laid out on the 1080 x 1920 screen.
#include <memory>
#include <string>
#include <vector>

class AppConfig;
class AppShell;

class AppShellScene {
public:
    static constexpr const char* ICON_GEAR = "assets/app/art/icons/gear.png";
    static constexpr const char* ICON_HELP = "assets/app/art/icons/help.png";
    static constexpr const char* ICON_BACK = "assets/app/art/icons/back.png";
    static constexpr const char* ICON_PLAY = "assets/app/art/icons/play.png";
    static constexpr const char* KEY_ART = "assets/branding/loading_screen.png";
    static constexpr const char* PAUSE_LOOP = "assets/app/audio/pause_loop.ogg";

    // The screen with the configuration and release channel of this run (AppBoot).
    static std::unique_ptr<AppShell> build();
    // The pictures and sounds the screen shows, for loading ahead of it.
    static std::vector<std::string> preloads();
    // Registers the shell screen and the card screens it is made of.
    static void register_scenes();
};
