/*
 * Opens a colour bitmap font through FreeType and turns single code points into cropped images.
 * The constructor sets _face only once every step has succeeded, and without it glyph() finds
 * nothing. Finished images and missing glyphs alike stay in _cache, so asking again neither loads
 * nor logs a second time.
 */
#include "tools/assetgen/emoji_strike.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>

#include "platform/core/log.h"
#include "platform/render/image.h"

struct EmojiStrike::Library {
    FT_Library ft = nullptr;
};

EmojiStrike::EmojiStrike(const std::filesystem::path& font) : _library(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&_library->ft) != 0) {
        log_error("assetgen: FreeType could not start.");
        return;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(_library->ft, font.c_str(), 0, &face) != 0) {
        log_error("assetgen: the emoji font %s could not be opened.", font.c_str());
        return;
    }
    if (face->num_fixed_sizes < 1 || FT_Select_Size(face, 0) != 0) {
        log_error("assetgen: %s has no bitmap strike.", font.c_str());
        FT_Done_Face(face);
        return;
    }
    _face = face;
}

EmojiStrike::~EmojiStrike() {
    // The face goes first: FT_Done_FreeType also frees faces the library still owns, which would
    // leave _face dangling.
    if (_face) FT_Done_Face(static_cast<FT_Face>(_face));
    if (_library->ft) FT_Done_FreeType(_library->ft);
}

std::shared_ptr<const Image> EmojiStrike::glyph(char32_t code_point) {
    if (auto it = _cache.find(code_point); it != _cache.end()) return it->second;
    if (!_face) return nullptr;
    FT_Face face = static_cast<FT_Face>(_face);
    const FT_UInt index = FT_Get_Char_Index(face, code_point);
    // Index 0 means the font does not map the code point. The load must precede the pixel_mode
    // test, which reads the slot it fills.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0 ||
        face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_BGRA) {
        log_error("assetgen: the emoji font has no colour glyph for U+%04X.", static_cast<unsigned>(code_point));
        return _cache[code_point] = nullptr;
    }
    const FT_Bitmap& bm = face->glyph->bitmap;
    const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
    // Crop to the inked pixels so placements work on the motif, not the strike's box.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
        for (int x = 0; x < w; ++x) {
            // Byte 3 is alpha; 8 or less counts as empty, so a faint fringe does not widen the
            // crop.
            if (row[x * 4 + 3] > 8) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
        }
    }
    // x1 is still -1 when no pixel passed, so a blank glyph gives null, unlogged.
    if (x1 < x0) return _cache[code_point] = nullptr;
    // Both bounds are inclusive: x0 = 10 and x1 = 125 make 116 columns.
    auto image = Image::create(x1 - x0 + 1, y1 - y0 + 1);
    if (!image) return nullptr;
    image->flush();
    // FreeType's BGRA is premultiplied, byte for byte Cairo's ARGB32 on little-endian machines.
    for (int y = y0; y <= y1; ++y)
        std::memcpy(image->data() + static_cast<long>(y - y0) * image->stride(),
                    bm.buffer + static_cast<long>(y) * bm.pitch + x0 * 4, static_cast<size_t>(x1 - x0 + 1) * 4);
    image->mark_dirty();
    return _cache[code_point] = image;
}
