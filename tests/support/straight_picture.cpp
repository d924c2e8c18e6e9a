/*
 * Decodes a PNG into straight 8-bit RGBA and gives bounds-checked access to the pixels. load_png
 * creates the libpng structs, read_header settles the output format and size, and read_rows then
 * fills the picture's own storage through a table of row pointers. Once the file is open, success
 * and failure share one exit that logs, frees the structs and closes the file.
 */
#include "tests/support/straight_picture.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/core/log.h"

namespace {
// libpng reports errors by longjmp; the two steps that can jump hold no C++ objects of their
// own, so nothing is skipped on the way out.
struct Decoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    char error[160] = {};
};

// libpng does not allow an error handler to return, so this keeps the message, cut to 159
// characters, and jumps to the setjmp of the running step.
void on_error(png_structp png, png_const_charp message) {
    auto* d = static_cast<Decoder*>(png_get_error_ptr(png));
    std::snprintf(d->error, sizeof d->error, "%s", message);
    png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// Reads the header and asks for 8-bit RGBA exactly as stored: no gamma, no background.
bool read_header(Decoder& d, std::FILE* f, png_uint_32& width, png_uint_32& height) {
    // Each step sets its own jump target, because jumping into a function that has already
    // returned is undefined.
    if (setjmp(png_jmpbuf(d.png))) return false;
    png_init_io(d.png, f);
    // A side above MAX_SIDE fails in png_read_info, before any pixels are allocated.
    png_set_user_limits(d.png, StraightPicture::MAX_SIDE, StraightPicture::MAX_SIDE);
    png_read_info(d.png, d.info);
    width = png_get_image_width(d.png, d.info);
    height = png_get_image_height(d.png, d.info);
    const int type = png_get_color_type(d.png, d.info);
    const int depth = png_get_bit_depth(d.png, d.info);
    if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(d.png);
    if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(d.png);
    if (png_get_valid(d.png, d.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(d.png);
    // Scaling rounds to the nearest 8-bit value where stripping would drop the low byte: 0x00FF
    // becomes 1, not 0.
    if (depth == 16) png_set_scale_16(d.png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(d.png);
    if (!(type & PNG_COLOR_MASK_ALPHA) && !png_get_valid(d.png, d.info, PNG_INFO_tRNS))
        png_set_add_alpha(d.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(d.png);
    png_read_update_info(d.png, d.info);
    // The row pointers in load_png leave four bytes a pixel; a longer row would run into the next
    // one.
    if (png_get_rowbytes(d.png, d.info) != static_cast<png_size_t>(width) * 4) {
        std::snprintf(d.error, sizeof d.error, "unexpected row layout");
        return false;
    }
    return true;
}

bool read_rows(Decoder& d, png_bytepp rows) {
    if (setjmp(png_jmpbuf(d.png))) return false;
    png_read_image(d.png, rows);
    png_read_end(d.png, nullptr);
    return true;
}
}  // namespace

std::optional<StraightPicture> StraightPicture::load_png(const std::filesystem::path& file) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        log_warning("The picture %s could not be opened.", file.c_str());
        return std::nullopt;
    }
    Decoder d;
    d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &d, on_error, on_warning);
    if (d.png) d.info = png_create_info_struct(d.png);
    std::optional<StraightPicture> out;
    png_uint_32 width = 0, height = 0;
    if (d.info && read_header(d, f, width, height) && width > 0 && height > 0) {
        StraightPicture picture(static_cast<int>(width), static_cast<int>(height));
        // libpng writes straight into the pixels, which relies on Pixel being four bytes in the
        // order r, g, b, a.
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = reinterpret_cast<png_bytep>(picture._pixels.data() + static_cast<std::size_t>(y) * width);
        // A file cut short fails here, and the partly filled picture is dropped.
        if (read_rows(d, rows.data())) out = std::move(picture);
    }
    if (!out) log_warning("The picture %s is no readable PNG: %s", file.c_str(), d.error[0] ? d.error : "empty");
    // Either struct may not have been created; a null address tells libpng to skip it.
    png_destroy_read_struct(d.png ? &d.png : nullptr, d.info ? &d.info : nullptr, nullptr);
    std::fclose(f);
    return out;
}

StraightPicture::StraightPicture(int width, int height) : StraightPicture(width, height, Pixel{}) {}

// The sides are declared before the pixels, so the count uses the clamped values.
StraightPicture::StraightPicture(int width, int height, Pixel fill)
    : _width(std::clamp(width, 0, MAX_SIDE)),
      _height(std::clamp(height, 0, MAX_SIDE)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height), fill) {}

StraightPicture::Pixel StraightPicture::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {};
    return _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)];
}

void StraightPicture::set(int x, int y, Pixel p) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) + static_cast<std::size_t>(x)] = p;
}

// Clipped to the picture: x = -3 with w = 5 fills columns 0 and 1.
void StraightPicture::fill_rect(int x, int y, int w, int h, Pixel p) {
    for (int row = std::max(y, 0); row < std::min(y + h, _height); ++row)
        for (int col = std::max(x, 0); col < std::min(x + w, _width); ++col) set(col, row, p);
}
