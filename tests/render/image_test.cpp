/*
 * Writes small PNG files into a temporary directory and loads them back through Image::load_png,
 * once with a picture cairo made and then with a table of files that have to be refused. The
 * refused ones are mostly bare headers built byte by byte, so a file can claim an enormous size
 * without holding any pixels.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/render/image.h"
#include "tests/support/test_paths.h"

namespace {
// A PNG's first 24 bytes: the signature and an IHDR chunk that names the size; nothing after.
std::string png_header(uint32_t w, uint32_t h) {
    std::string s("\x89PNG\r\n\x1a\n", 8);
    // The explicit lengths keep the zero bytes, which would end a plain C string. 0x0d is 13, the
    // length of IHDR's data.
    s += std::string("\0\0\0\x0d", 4) + "IHDR";
    // PNG numbers are big-endian: 8193 is 0x2001 and goes out as 00 00 20 01.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xFF);
    return s;
}

// The temporary stream closes at the end of the statement, so the bytes are on file before
// anything loads them.
void write(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}
}  // namespace

TEST(ImageTest, APngWithoutAlphaLoadsAsArgbWithItsPixels) {
    TempDir dir;
    cairo_surface_t* rgb = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 3, 2);
    cairo_t* cr = cairo_create(rgb);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(rgb, (dir / "rgb.png").c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(rgb);

    auto image = Image::load_png(dir / "rgb.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(cairo_image_surface_get_format(image->surface()), CAIRO_FORMAT_ARGB32);
    EXPECT_EQ(image->size(), Vec2i(3, 2));
    EXPECT_EQ(image->pixel(2, 1), 0xFFFF0000u);
}

TEST(ImageTest, PicturesThatCannotBeUsedAreRefusedWithAWarning) {
    TempDir dir;
    const std::string huge = "larger than 8192 on a side";
    struct Case {
        const char* name;
        std::string bytes;  // empty: no file at all
        const char* warning;
    };
    // 8193 is the first side past the limit. "short" keeps 20 bytes: 8 of signature, 4 of length,
    // 4 of type and 4 of width, so the height is missing.
    const Case cases[] = {
        {"missing", "", "file not found"},
        {"wide", png_header(8193, 16), huge.c_str()},
        {"tall", png_header(16, 100000), huge.c_str()},
        {"farthest", png_header(0xFFFFFFFFu, 0xFFFFFFFFu), huge.c_str()},
        {"empty_side", png_header(0, 16), "not a PNG"},
        {"short", png_header(16, 16).substr(0, 20), "not a PNG"},
        {"text", "hello, this is not a picture at all", "not a PNG"},
        // A header within bounds over nothing: the decoder's own failure.
        {"truncated", png_header(16, 16), "could not be loaded"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = dir / (std::string(c.name) + ".png");
        if (!c.bytes.empty()) write(file, c.bytes);
        LogCapture log;
        EXPECT_FALSE(Image::load_png(file));
        // Exactly one warning gives the reason and exactly one names the file, so a refusal
        // reported twice fails too.
        EXPECT_EQ(log.count(LogLevel::Warning, c.warning), 1);
        EXPECT_EQ(log.count(LogLevel::Warning, file.string()), 1);
    }
}
