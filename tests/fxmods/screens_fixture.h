#pragma once
// A headless app session around one kit module for pictures: a dark play field under whatever
// the test builds, stepped with the fixed clock.
#include <functional>
#include <memory>

#include "platform/harness/app_harness.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/control.h"

class ModuleScreen {
public:
    // `build` fills the screen's root (a full-screen control); it runs inside the mount.
    explicit ModuleScreen(std::function<void(Control& root)> build, std::vector<std::string> args = {})
        : app(std::move(args), [build = std::move(build)](AppSession&) {
              auto root = std::make_unique<Control>("Screen");
              root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
              root->set_mouse_filter(MouseFilter::Ignore);
              auto* field = root->make_child<ColorRect>("Field", Color(0.07, 0.09, 0.14));
              field->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
              field->set_mouse_filter(MouseFilter::Ignore);
              build(*root);
              return root;
          }) {}

    AppHarness app;
};
