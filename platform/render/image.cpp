/*
 * Creates, decodes, reads and compares pictures, each held in one Cairo surface that its Image
 * owns. PNG files pass a header check before Cairo decodes them, and whatever format comes out is
 * brought to ARGB32, because the pixel code here reads rows as 32-bit words. Code that writes
 * through data() must end with mark_dirty(), which tells Cairo and raises the revision; the
 * readers here flush the surface first.
 */
#include "platform/render/image.h"

#include <cairo.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "platform/core/log.h"

std::shared_ptr<Image> Image::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // Cairo reports failure through a surface in an error state, not a null pointer, and that
    // surface is released like any other.
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    return std::make_shared<Image>(s);
}

namespace {
// The PNG signature, then the IHDR chunk's length and type, then the width and height.
constexpr size_t PNG_HEADER_BYTES = 24;
constexpr unsigned char PNG_SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// PNG stores numbers high byte first: 00 00 01 2C gives 300. The casts come before the shifts so
// that a high first byte does not shift into the sign bit of an int.
uint32_t read_be32(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// Feeds Cairo the header already read, then the rest of the same open file.
struct PngStream {
    const unsigned char* head;
    size_t head_size;
    size_t head_used;
    std::FILE* file;
};

// Cairo accepts no short count, so a request is filled completely or fails. One may straddle the
// two sources: with 20 of 24 header bytes used, a request for 10 takes 4 from the header and 6
// from the file.
cairo_status_t read_png_stream(void* closure, unsigned char* data, unsigned int length) {
    auto* in = static_cast<PngStream*>(closure);
    size_t want = length;
    if (in->head_used < in->head_size) {
        size_t n = std::min(want, in->head_size - in->head_used);
        std::memcpy(data, in->head + in->head_used, n);
        in->head_used += n;
        data += n;
        want -= n;
    }
    if (want > 0 && std::fread(data, 1, want, in->file) != want) return CAIRO_STATUS_READ_ERROR;
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::shared_ptr<Image> Image::load_png(const std::filesystem::path& file) {
    ReadableFile opened = ReadableFile::open(file);
    if (!opened.ok()) {
        log_warning("The picture %s could not be loaded: %s", file.c_str(),
                    opened.missing() ? "file not found" : opened.error().c_str());
        return nullptr;
    }
    return load_png(std::move(opened), file);
}

std::shared_ptr<Image> Image::load_png(ReadableFile opened, const std::filesystem::path& file) {
    // From here the descriptor must be closed by this function: through fclose once fdopen() has
    // wrapped it, by hand when fdopen() fails. A negative one means there was nothing to wrap.
    const int fd = opened.release();
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(fd >= 0 ? ::fdopen(fd, "rb") : nullptr, &std::fclose);
    if (!in) {
        if (fd >= 0) ::close(fd);
        log_warning("The picture %s could not be loaded: %s", file.c_str(),
                    opened.error().empty() ? "it could not be opened" : opened.error().c_str());
        return nullptr;
    }
    // The header says how large the decoded picture would be before any of it is decoded.
    unsigned char head[PNG_HEADER_BYTES];
    size_t got = std::fread(head, 1, sizeof head, in.get());
    // The length test comes first, so a short read never has its unfilled bytes examined. The
    // chunk type sits at byte 12, the width at 16 and the height at 20; a zero side is refused
    // here too.
    if (got < sizeof head || std::memcmp(head, PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0 || read_be32(head + 16) == 0 || read_be32(head + 20) == 0) {
        log_warning("The picture %s could not be loaded: %s", file.c_str(), "not a PNG file");
        return nullptr;
    }
    uint32_t w = read_be32(head + 16), h = read_be32(head + 20);
    // Compared unsigned, since a side of 2^31 or more would turn negative as an int and pass.
    if (w > uint32_t(MAX_DECODED_SIDE) || h > uint32_t(MAX_DECODED_SIDE)) {
        log_warning("The picture %s is %u x %u pixels; pictures larger than %d on a side are not loaded.",
                    file.c_str(), w, h, MAX_DECODED_SIDE);
        return nullptr;
    }
    // The file position is already past the header, so the stream has to replay those bytes for
    // Cairo to see the PNG from its start.
    PngStream stream{head, got, 0, in.get()};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(&read_png_stream, &stream);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        log_warning("The picture %s could not be loaded: %s", file.c_str(),
                    cairo_status_to_string(cairo_surface_status(s)));
        cairo_surface_destroy(s);
        return nullptr;
    }
    // PNGs without alpha decode as RGB24; keep every image in one format.
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
        int sw = cairo_image_surface_get_width(s), sh = cairo_image_surface_get_height(s);
        cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sw, sh);
        if (cairo_surface_status(argb) != CAIRO_STATUS_SUCCESS) {
            log_warning("The picture %s could not be loaded: %s", file.c_str(),
                        cairo_status_to_string(cairo_surface_status(argb)));
            cairo_surface_destroy(argb);
            cairo_surface_destroy(s);
            return nullptr;
        }
        // Cairo treats RGB24 as opaque, so its pixels arrive in the copy with alpha 255.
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
    // Negative sizes can wrap to a matching count (-1 x -1 with 4 bytes), as can 0 x 0 with none;
    // create() then refuses them.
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
            // Premultiplies, rounded to nearest: 200 at alpha 128 gives 25727 / 255 = 100. The
            // result cannot exceed alpha, as 255 gives exactly `a`.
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
    // The atomic increment keeps two threads from drawing the same number; the first one given is
    // 1.
    static std::atomic<uint64_t> serial{0};
    return ++serial;
}
}  // namespace

// The surface is not checked here: callers pass one that is valid and ARGB32.
Image::Image(cairo_surface_t* surface) : _surface(surface), _serial(next_serial()) {}

Image::~Image() { cairo_surface_destroy(_surface); }

Vec2i Image::size() const { return {width(), height()}; }
int Image::width() const { return cairo_image_surface_get_width(_surface); }
int Image::height() const { return cairo_image_surface_get_height(_surface); }
unsigned char* Image::data() const { return cairo_image_surface_get_data(_surface); }
int Image::stride() const { return cairo_image_surface_get_stride(_surface); }
void Image::flush() const { cairo_surface_flush(_surface); }
// Drawing with Cairo on surface() leaves the revision as it was, so this call is also what makes
// such changes visible to caches keyed on it.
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

// Undoes the premultiplying, with its rounding loss: a stored 100 at alpha 128 gives 0.781, where
// the original 200 was 0.784. The cap at 1 covers a channel stored larger than its alpha. Outside
// the image the answer is transparent black.
Color Image::color_at(int x, int y) const {
    uint32_t p = pixel(x, y);
    double a = (p >> 24) / 255.0;
    if (a <= 0) return {0, 0, 0, 0};
    auto c = [&](int shift) { return std::min(1.0, ((p >> shift) & 0xFF) / 255.0 / a); };
    return {c(16), c(8), c(0), a};
}

void Image::fill(const Color& color) {
    cairo_t* cr = cairo_create(_surface);
    // Replaces the pixels instead of blending, so a transparent colour clears the image.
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
    // Copied row by row because the two images can have different strides.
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
    // The size goes in first, so a 2 x 8 and a 4 x 4 picture of one colour feed different input.
    // Only the visible words of a row follow, which leaves stride padding out.
    mix(static_cast<uint64_t>(w));
    mix(static_cast<uint64_t>(ht));
    const unsigned char* d = data();
    for (int y = 0; y < ht; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(d + static_cast<long>(y) * stride());
        for (int x = 0; x < w; ++x) mix(row[x]);
    }
    return h;
}
