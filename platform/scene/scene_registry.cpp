/*
 * Keeps one table from scene path to factory and preload list: a scene is registered first, and
 * each instantiate then runs the factory and hands the resulting nodes to the caller.
 */
#include "platform/scene/scene_registry.h"

#include "platform/core/log.h"

SceneRegistry& SceneRegistry::instance() {
    static SceneRegistry registry;
    return registry;
}

void SceneRegistry::register_scene(std::string path, SceneFactory factory, std::vector<std::string> preloads) {
    // Registering a path again replaces both its factory and its preloads.
    _scenes[std::move(path)] = Entry{std::move(factory), std::move(preloads)};
}

void SceneRegistry::unregister_scene(std::string_view path) {
    auto it = _scenes.find(path);
    if (it != _scenes.end()) _scenes.erase(it);
}

bool SceneRegistry::has_scene(std::string_view path) const { return _scenes.find(path) != _scenes.end(); }

std::unique_ptr<Node> SceneRegistry::instantiate(std::string_view path) const {
    auto it = _scenes.find(path);
    // An entry with an empty factory is treated like an unknown path, since calling an empty
    // std::function throws. has_scene still answers true for it.
    if (it == _scenes.end() || !it->second.factory) {
        log_warning("The scene \"%.*s\" is not registered; nothing is instantiated.", static_cast<int>(path.size()),
                    path.data());
        return nullptr;
    }
    auto made = it->second.factory();
    if (!made)
        log_warning("The scene \"%.*s\" could not be built.", static_cast<int>(path.size()), path.data());
    return made;
}

std::vector<std::string> SceneRegistry::preloads(std::string_view path) const {
    auto it = _scenes.find(path);
    return it == _scenes.end() ? std::vector<std::string>{} : it->second.preloads;
}
