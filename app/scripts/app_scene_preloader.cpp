/*
 * Remembers which scene paths were asked for and hands each loaded scene over once. Every public
 * call first goes through still_requested(), which checks the registry against the loader and
 * drops stale paths, so the two cannot drift apart.
 */
#include "app/scripts/app_scene_preloader.h"

#include <set>
#include <string>

#include "platform/scene/node.h"

namespace {

// Built on first use and shared by all calls. The transparent comparison lets find() take a
// string_view without building a string.
std::set<std::string, std::less<>>& requests() {
    static std::set<std::string, std::less<>> paths;
    return paths;
}

// A path the loader has forgotten (its services were stopped, as between test runs) is no
// longer a request of ours either.
bool still_requested(std::string_view path) {
    auto& paths = requests();
    auto it = paths.find(path);
    if (it == paths.end()) return false;
    if (ResourceLoader::instance().load_threaded_get_status(path) != ResourceLoader::Status::Invalid) return true;
    paths.erase(it);
    return false;
}

}  // namespace

int AppScenePreloader::request_scene(std::string_view path) {
    if (still_requested(path)) return ResourceLoader::OK;
    const int err = ResourceLoader::instance().load_threaded_request(path);
    if (err == ResourceLoader::OK) requests().emplace(path);
    return err;
}

bool AppScenePreloader::has_request(std::string_view path) { return still_requested(path); }

AppScenePreloader::Status AppScenePreloader::get_status(std::string_view path, double* progress) {
    if (!still_requested(path)) {
        if (progress) *progress = 0.0;
        return Status::Invalid;
    }
    return ResourceLoader::instance().load_threaded_get_status(path, progress);
}

std::unique_ptr<Node> AppScenePreloader::take_scene(std::string_view path) {
    if (get_status(path) != Status::Loaded) return nullptr;
    // get_status() has just confirmed the entry, so find() cannot return end(), which erase() must
    // not be given. Once erased, the path can be requested afresh.
    requests().erase(requests().find(path));
    return ResourceLoader::instance().take_scene(path);
}
