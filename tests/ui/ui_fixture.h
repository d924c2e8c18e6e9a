#pragma once
// A scene tree with a UI root and no window: layout and input run as in the app, drawing does not.
#include <memory>

#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"
#include "platform/ui/ui_root.h"

class UiFixture {
public:
    UiFixture() : ui(tree) {
        auto s = std::make_unique<Control>("Scene");
        s->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
        s->set_mouse_filter(MouseFilter::Ignore);
        scene = s.get();
        tree.set_current_scene(std::move(s));
    }
    // One frame with the events given, in order.
    void frame(std::initializer_list<InputEvent> events = {}, double delta = 1.0 / 60) {
        for (const auto& e : events) ui.dispatch(e);
        tree.frame(delta);
    }
    static InputEvent press(Vec2 p) { return InputEvent::pointer(InputType::PointerPress, p); }
    static InputEvent move(Vec2 p) { return InputEvent::pointer(InputType::PointerMove, p); }
    static InputEvent release(Vec2 p) { return InputEvent::pointer(InputType::PointerRelease, p); }

    SceneTree tree;
    UiRoot ui;
    Control* scene = nullptr;
};
