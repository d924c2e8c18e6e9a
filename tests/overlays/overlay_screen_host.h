#pragma once
// A stand-in for the game screen in the real app: it owns one game over the shipped worlds and
// holds the overlays, so the tests can render them headless at 1080 x 1920 and look at them.
#include <memory>
#include <string>
#include <vector>

#include "game/scripts/merge_game.h"
#include "game/scripts/world_set.h"
#include "platform/harness/app_harness.h"
#include "platform/i18n/translation_server.h"
#include "platform/ui/control.h"
#include "tests/overlays/overlay_fixture.h"

class OverlayScreenHost : public Control {
public:
    OverlayScreenHost() : Control("Game") {
        set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        set_mouse_filter(MouseFilter::Ignore);
        TranslationServer::instance().load_table(Name("strings"), "game/localization/strings.csv");
        if (std::filesystem::exists(RecordLoader::instance().data_root() / "app/theme/app_theme.json"))
            if (auto theme = RecordLoader::instance().load<Theme>("app/theme/app_theme"))
                Theme::set_app_theme(std::const_pointer_cast<Theme>(theme));
        worlds = shipped_worlds();
        game = MergeGame::in_worlds(worlds->playable(), 11);
        game->start_new();
    }
    ~OverlayScreenHost() override { Theme::set_app_theme(nullptr); }

    template <class T>
    T* mount() {
        auto* overlay = make_child<T>();
        overlay->configure(worlds);
        return overlay;
    }

    std::shared_ptr<const WorldSet> worlds;
    std::unique_ptr<MergeGame> game;
};

// The app booted headless at the reference size around a host.
class OverlayApp {
public:
    OverlayApp()
        : app({"--size", "1080x1920"}, [this](AppSession&) {
              auto made = std::make_unique<OverlayScreenHost>();
              host = made.get();
              return made;
          }) {}

    OverlayScreenHost* host = nullptr;  // before `app`: the boot sets it
    AppHarness app;
};
