#pragma once
// An opaque picture handle. The app installs a loader at start (PNG decode in platform/res);
// without one (the simulation, model tests) a picture is only its path.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/geometry.h"

class PictureData {
public:
    virtual ~PictureData() = default;
    virtual Vec2i size() const = 0;
};

class Picture {
public:
    Picture() = default;
    // Through the installed loader; with none the handle keeps only the path.
    static Picture load(std::string_view path);
    // A picture made in memory (drawn at run time), with an optional name for logs.
    static Picture from_data(std::shared_ptr<const PictureData> data, std::string_view name = {});

    const std::string& path() const { return _path; }
    bool is_null() const { return _path.empty() && !_data; }
    bool is_loaded() const { return _data != nullptr; }
    const PictureData* data() const { return _data.get(); }
    const std::shared_ptr<const PictureData>& shared_data() const { return _data; }
    Vec2i size() const { return _data ? _data->size() : Vec2i{}; }

    bool operator==(const Picture& o) const { return _path == o._path && _data == o._data; }

private:
    std::string _path;
    std::shared_ptr<const PictureData> _data;
};

using PictureLoader = std::function<std::shared_ptr<const PictureData>(const std::string& path)>;
void set_picture_loader(PictureLoader loader);  // empty removes it
bool has_picture_loader();
