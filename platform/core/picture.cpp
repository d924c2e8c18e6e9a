/*
 * Makes picture handles from a path or from ready data, using one process-wide loader kept behind
 * a mutex. Replacing the loader affects later loads only; pictures already made keep their data.
 */
#include "platform/core/picture.h"

#include <mutex>

namespace {
std::mutex& loader_mutex() {
    static std::mutex m;
    return m;
}
PictureLoader& installed() {
    static PictureLoader l;
    return l;
}
}  // namespace

void set_picture_loader(PictureLoader loader) {
    std::lock_guard lock(loader_mutex());
    installed() = std::move(loader);
}

bool has_picture_loader() {
    std::lock_guard lock(loader_mutex());
    return static_cast<bool>(installed());
}

Picture Picture::load(std::string_view path) {
    Picture p;
    p._path = std::string(path);
    // The loader is copied under the lock and called after it is released, so slow decoding blocks
    // nobody.
    PictureLoader loader;
    {
        std::lock_guard lock(loader_mutex());
        loader = installed();
    }
    if (loader && !p._path.empty()) p._data = loader(p._path);
    return p;
}

Picture Picture::from_data(std::shared_ptr<const PictureData> data, std::string_view name) {
    Picture p;
    p._path = std::string(name);
    p._data = std::move(data);
    return p;
}
