#pragma once
// Plays the real app as a player would, through the screen's player. Pictures of the steps are
// kept in the folder that WM_PLAYTEST_SHOTS names, for looking at by hand.
#include <cstdlib>
#include <string>

#include "addons/keelwork/modules/ui/kw_guided_gesture_overlay.h"
#include "game/scripts/ui/collection_panel.h"
#include "game/scripts/ui/isle_map.h"
#include "platform/ui/slider.h"
#include "platform/render/image.h"
#include "tests/screen/screen_player.h"

class PlaytestFixture : public ScreenPlayer {
public:
    KWGuidedGestureOverlay* tour() const { return part<KWGuidedGestureOverlay>("TutorialLayer/Tutorial"); }
    IsleMap* isle_map() const { return part<IsleMap>("Overlay/IsleMap"); }
    CollectionPanel* collection() const { return part<CollectionPanel>("Overlay/Collection"); }

    void shot(const std::string& name) const {
        const char* folder = std::getenv("WM_PLAYTEST_SHOTS");
        if (!folder || !*folder) return;
        if (auto image = app->screenshot()) image->save_png(std::string(folder) + "/" + name + ".png");
    }

    // Plays until the isle changes; answers the moves made.
    int play_isle(int most_moves = 900) {
        const int level = game().level;
        int moves = 0;
        while (game().level == level && moves < most_moves) {
            if (play_a_move()) ++moves;
            else wait_a_while();
        }
        return moves;
    }
};
