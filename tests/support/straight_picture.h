#pragma once
// A picture's pixels as its file stores them: straight (not premultiplied) 8-bit RGBA, row after
// row. The app's images are premultiplied, which blurs a translucent pixel's colour; the art
// measures must read what the file holds.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

class StraightPicture {
public:
    struct Pixel {
        uint8_t r = 0, g = 0, b = 0, a = 0;
        bool operator==(const Pixel&) const = default;
    };
    static constexpr int MAX_SIDE = 16384;

    // Any PNG (palette, grey, 16-bit, interlaced) expanded to 8-bit RGBA with no gamma or colour
    // conversion; none, with a warning naming the file, when it is missing or no readable PNG.
    static std::optional<StraightPicture> load_png(const std::filesystem::path& file);

    // A picture of one colour (transparent without one); sides are held to 0 ... MAX_SIDE.
    StraightPicture(int width, int height);
    StraightPicture(int width, int height, Pixel fill);

    int width() const { return _width; }
    int height() const { return _height; }
    // A transparent pixel outside the picture.
    Pixel at(int x, int y) const;
    // Writes inside the picture only.
    void set(int x, int y, Pixel p);
    void fill_rect(int x, int y, int w, int h, Pixel p);

private:
    int _width;
    int _height;
    std::vector<Pixel> _pixels;
};
