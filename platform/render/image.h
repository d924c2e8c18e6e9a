#pragma once
// A picture in memory: a Cairo ARGB32 image surface (premultiplied alpha), the data behind a
// Picture handle once the app's loader is installed.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/core/files.h"
#include "platform/core/picture.h"
#include "platform/render/pixel_rect.h"

typedef struct _cairo_surface cairo_surface_t;

class Image final : public PictureData {
public:
    static constexpr int MAX_SIDE = 16384;
    // A PNG wider or taller than this is refused before it is decoded (256 MiB of pixels).
    static constexpr int MAX_DECODED_SIDE = 8192;

    // A transparent image; null when the size is not positive or too large.
    static std::shared_ptr<Image> create(int width, int height);
    // Decodes a PNG file; null (with a warning naming the file) when it is missing, not a PNG, or
    // larger than MAX_DECODED_SIDE on a side.
    static std::shared_ptr<Image> load_png(const std::filesystem::path& file);
    // The same from a file already open for reading, whose descriptor it takes over; `file`
    // names it in the warnings.
    static std::shared_ptr<Image> load_png(ReadableFile opened, const std::filesystem::path& file);
    // From straight (not premultiplied) RGBA bytes, four per pixel, row after row; null when the
    // byte count does not match the size.
    static std::shared_ptr<Image> from_rgba(int width, int height, std::span<const uint8_t> rgba);
    // Takes ownership of a surface reference.
    explicit Image(cairo_surface_t* surface);
    ~Image() override;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    Vec2i size() const override;
    int width() const;
    int height() const;
    cairo_surface_t* surface() const { return _surface; }
    bool save_png(const std::filesystem::path& file) const;

    // Raw pixels: flush() before reading them, mark_dirty() after writing them.
    unsigned char* data() const;
    int stride() const;
    void flush() const;
    void mark_dirty();

    // The premultiplied 0xAARRGGBB word at a pixel; 0 outside the image.
    uint32_t pixel(int x, int y) const;
    // The straight colour at a pixel (components 0..1).
    Color color_at(int x, int y) const;
    // Every pixel set to the colour.
    void fill(const Color& color);
    // A new image of the part inside `area` (cut to the image); null when nothing is left.
    std::shared_ptr<Image> copy_region(const PixelRect& area) const;
    // 64-bit FNV-1a of the size and the visible pixel bytes: equal pictures, equal hashes.
    uint64_t pixel_hash() const;

    // A number no other image of this process has, and a count of marked changes: together
    // they name the present pixels (caches of derived pictures key on them).
    uint64_t serial() const { return _serial; }
    uint64_t revision() const { return _revision; }

private:
    cairo_surface_t* _surface;
    uint64_t _serial;
    uint64_t _revision = 0;
};
