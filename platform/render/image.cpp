#include "platform/render/image.h"

#include <cairo.h>

#include "platform/core/log.h"

std::shared_ptr<Image> Image::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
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
    return std::make_shared<Image>(s);
}

Image::Image(cairo_surface_t* surface) : _surface(surface) {}

Image::~Image() { cairo_surface_destroy(_surface); }

Vec2i Image::size() const {
    return {cairo_image_surface_get_width(_surface), cairo_image_surface_get_height(_surface)};
}

bool Image::save_png(const std::filesystem::path& file) const {
    cairo_surface_flush(_surface);
    return cairo_surface_write_to_png(_surface, file.c_str()) == CAIRO_STATUS_SUCCESS;
}
