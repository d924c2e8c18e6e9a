#include "platform/input/frame_hooks.h"

#include <algorithm>

FrameHooks& FrameHooks::instance() {
    static FrameHooks hooks;
    return hooks;
}

void FrameHooks::add(std::string name, Hook hook) {
    for (Entry& e : _hooks)
        if (e.name == name) {
            e.hook = std::move(hook);
            return;
        }
    _hooks.push_back({std::move(name), std::move(hook)});
}

void FrameHooks::remove(const std::string& name) {
    std::erase_if(_hooks, [&](const Entry& e) { return e.name == name; });
}

void FrameHooks::run(double delta) {
    for (size_t i = 0; i < _hooks.size(); ++i)
        if (_hooks[i].hook) _hooks[i].hook(delta);
}
