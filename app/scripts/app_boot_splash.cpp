/*
 * Shows a ground colour and an optional centred picture, then swaps itself for the main screen.
 * The constructor builds the children, _ready turns processing on, and the first _process call
 * inside a tree builds the next scene and hands it to that tree.
 */
#include "app/scripts/app_boot_splash.h"

#include "app/scripts/app_shell.h"
#include "platform/core/log.h"
#include "platform/scene/scene_registry.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/texture_rect.h"

AppBootSplash::AppBootSplash(AppBootSplashLook look, std::string main_scene)
    : Control("BootSplash"), _look(std::move(look)), _main_scene(std::move(main_scene)) {
    set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    set_mouse_filter(MouseFilter::Ignore);
    auto* ground = make_child<ColorRect>("Ground", _look.ground);
    ground->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    ground->set_mouse_filter(MouseFilter::Ignore);
    if (!_look.image.empty()) {
        auto* picture = make_child<TextureRect>("Picture", Picture::load(_look.image));
        picture->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        picture->set_stretch_mode(StretchMode::KeepAspectCentered);
        picture->set_mouse_filter(MouseFilter::Ignore);
    }
}

void AppBootSplash::_ready() {
    Control::_ready();
    set_process(true);
}

void AppBootSplash::_process(double) {
    // The splash is the first frame alone: the main screen replaces it at that frame's end.
    if (_handed_over || !tree()) return;
    // Set before the scene is built, so a further call cannot start a second handover. A call
    // without a tree returns earlier and leaves the handover open.
    _handed_over = true;
    set_process(false);
    std::unique_ptr<Node> next = SceneRegistry::instance().instantiate(_main_scene);
    if (!next) {
        log_warning("The main screen %s could not be built; opening the app shell.", _main_scene.c_str());
        next = SceneRegistry::instance().instantiate(AppShell::SCENE_PATH);
    }
    // If the shell cannot be built either, the splash stays, and with processing off it does not
    // try again.
    if (next) tree()->change_scene(std::move(next));
}
