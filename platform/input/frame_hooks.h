#pragma once
// Work that services do once per frame, outside the scene tree: audio mixing, finishing
// background loads, network polls. The runner calls them at the start of every frame.
#include <functional>
#include <string>
#include <vector>

class FrameHooks {
public:
    using Hook = std::function<void(double delta)>;

    static FrameHooks& instance();

    // Hooks run in the order added; a name lets a service replace or remove its own.
    void add(std::string name, Hook hook);
    void remove(const std::string& name);
    void run(double delta);

    // Under --headless every run must be reproducible: background work is finished before the
    // next frame instead of whenever its thread is done. Services read this.
    bool deterministic() const { return _deterministic; }
    void set_deterministic(bool on) { _deterministic = on; }

private:
    struct Entry {
        std::string name;
        Hook hook;
    };
    std::vector<Entry> _hooks;
    bool _deterministic = false;
};
