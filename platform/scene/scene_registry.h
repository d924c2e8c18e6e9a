#pragma once
// Scene paths ("game/scenes/bench") mapped to factories and the resources they preload.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/node.h"

using SceneFactory = std::function<std::unique_ptr<Node>()>;

class SceneRegistry {
public:
    static SceneRegistry& instance();

    void register_scene(std::string path, SceneFactory factory, std::vector<std::string> preloads = {});
    void unregister_scene(std::string_view path);
    bool has_scene(std::string_view path) const;
    // A new tree, or none with a warning when the path is unknown or the factory made nothing.
    std::unique_ptr<Node> instantiate(std::string_view path) const;
    // Resource paths the scene wants loaded before it is built (empty when unknown).
    std::vector<std::string> preloads(std::string_view path) const;

private:
    struct Entry {
        SceneFactory factory;
        std::vector<std::string> preloads;
    };
    std::map<std::string, Entry, std::less<>> _scenes;
};
