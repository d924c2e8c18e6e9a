#pragma once
// A picture in memory: a Cairo ARGB32 image surface (premultiplied alpha), the data behind a
// Picture handle once the app's loader is installed.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/picture.h"

typedef struct _cairo_surface cairo_surface_t;

class Image final : public PictureData {
public:
    // A transparent image; null when the size is not positive or too large.
    static std::shared_ptr<Image> create(int width, int height);
    // Decodes a PNG file; null (with a warning naming the file) when it is missing or not a PNG.
    static std::shared_ptr<Image> load_png(const std::filesystem::path& file);
    // Takes ownership of a surface reference.
    explicit Image(cairo_surface_t* surface);
    ~Image() override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    Vec2i size() const override;
    cairo_surface_t* surface() const { return _surface; }
    bool save_png(const std::filesystem::path& file) const;

private:
    cairo_surface_t* _surface;
};
