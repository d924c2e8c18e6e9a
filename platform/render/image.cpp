#include "platform/render/image.h"

#include <cairo.h>

#include <atomic>
#include <cstring>

#include "platform/core/log.h"

std::shared_ptr<Image> Image::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return std::make_shared<Image>(s);
}

std::shared_ptr<Image> Image::load_png(const std::filesystem::path& file) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(file.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        log_warning("The picture %s could not be loaded: %s", file.c_str(),
                    cairo_status_to_string(cairo_surface_status(s)));
        cairo_surface_destroy(s);
        return nullptr;
    }
    // PNGs without alpha decode as RGB24; keep every image in one format.
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
        int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
        cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        s = argb;
    }
    return std::make_shared<Image>(s);
}

std::shared_ptr<Image> Image::from_rgba(int width, int height, std::span<const uint8_t> rgba) {
    if (rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return nullptr;
    auto img = create(width, height);
    if (!img) return nullptr;
    unsigned char* d = img->data();
    int stride = img->stride();
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(d + static_cast<long>(y) * stride);
        const uint8_t* s = rgba.data() + static_cast<size_t>(y) * width * 4;
        for (int x = 0; x < width; ++x, s += 4) {
            uint32_t a = s[3];
            auto pm = [a](uint32_t c) { return (c * a + 127) / 255; };
            row[x] = (a << 24) | (pm(s[0]) << 16) | (pm(s[1]) << 8) | pm(s[2]);
        }
    }
    img->mark_dirty();
    return img;
}

namespace {
// Pictures are decoded on the loader's worker thread too.
uint64_t next_serial() {
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}
}  // namespace

Image::Image(cairo_surface_t* surface) : _surface(surface), _serial(next_serial()) {}

Image::~Image() { cairo_surface_destroy(_surface); }

Vec2i Image::size() const { return {width(), height()}; }
int Image::width() const { return cairo_image_surface_get_width(_surface); }
int Image::height() const { return cairo_image_surface_get_height(_surface); }
unsigned char* Image::data() const { return cairo_image_surface_get_data(_surface); }
int Image::stride() const { return cairo_image_surface_get_stride(_surface); }
void Image::flush() const { cairo_surface_flush(_surface); }
void Image::mark_dirty() {
    cairo_surface_mark_dirty(_surface);
    ++_revision;
}

bool Image::save_png(const std::filesystem::path& file) const {
    cairo_surface_flush(_surface);
    return cairo_surface_write_to_png(_surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
}

uint32_t Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width() || y >= height()) return 0;
    flush();
    return reinterpret_cast<const uint32_t*>(data() + static_cast<long>(y) * stride())[x];
}

Color Image::color_at(int x, int y) const {
    uint32_t p = pixel(x, y);
    double a = (p >> 24) / 255.0;
    if (a <= 0) return {0, 0, 0, 0};
    auto c = [&](int shift) { return std::min(1.0, ((p >> shift) & 0xFF) / 255.0 / a); };
    return {c(16), c(8), c(0), a};
}

void Image::fill(const Color& color) {
    cairo_t* cr = cairo_create(_surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, color.r, color.g, color.b, color.a);
    cairo_paint(cr);
    cairo_destroy(cr);
    ++_revision;
}

std::shared_ptr<Image> Image::copy_region(const PixelRect& area) const {
    PixelRect r = area.intersection({0, 0, width(), height()});
    if (r.empty()) return nullptr;
    auto out = create(r.w, r.h);
    if (!out) return nullptr;
    flush();
    for (int y = 0; y < r.h; ++y)
        std::memcpy(out->data() + static_cast<long>(y) * out->stride(),
                    data() + static_cast<long>(r.y + y) * stride() + r.x * 4, static_cast<size_t>(r.w) * 4);
    out->mark_dirty();
    return out;
}

uint64_t Image::pixel_hash() const {
    flush();
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) {
        h ^= v;
        h *= 1099511628211ull;
    };
    int w = width(), ht = height();
    mix(static_cast<uint64_t>(w));
    mix(static_cast<uint64_t>(ht));
    const unsigned char* d = data();
    for (int y = 0; y < ht; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(d + static_cast<long>(y) * stride());
        for (int x = 0; x < w; ++x) mix(row[x]);
    }
    return h;
}
