#pragma once
// The game screen's theme: the app theme's record with the game's own roles laid over it (the
// readouts, rows, cards, status panel and sell zone on the screen's dark ground), given to the
// screen's subtree. The faces the shell sets into the app theme at run time are followed.
#include <memory>

class Theme;

class GameTheme {
public:
    static constexpr const char* RECORD = "game/resources/theme/game_theme";

    // The app theme's record with the game's roles over it; a game role replaces an app role of
    // the same name whole. Without the game's record, the app theme's record alone.
    static std::shared_ptr<Theme> build();
    // Copies the default face and the faces of the shell's display and body roles from the app
    // theme, as the shell has them now.
    static void follow_app_fonts(Theme& game_theme);
};
