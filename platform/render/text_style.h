#pragma once
// How a text is set: face, size in layout pixels, alignment, wrapping and shortening.
#include <cstdint>
#include <string>

enum class TextAlign { Left, Center, Right };
enum class TextWrap { None, Word, WordChar, Char };
enum class TextEllipsis { None, Start, Middle, End };

struct TextStyle {
    // "Noto Sans" (the app's one neutral face), "Quicksand" (drawn art only); symbols fall back to
    // "Noto Sans Symbols" and "Noto Sans Symbols2" (the file's own family name).
    std::string family = "Noto Sans";
    double size = 32.0;  // pixels in layout units, never points
    int weight = 400;    // 400 regular, 700 bold
    bool italic = false;
    TextAlign align = TextAlign::Left;
    TextWrap wrap = TextWrap::Word;  // applies when a layout is given a width
    TextEllipsis ellipsis = TextEllipsis::None;
    int max_lines = 0;          // 0: as many as the text needs
    double line_spacing = 0.0;  // factor of the font's line height; 0 keeps the font's own

    bool operator==(const TextStyle&) const = default;
    uint64_t hash() const;
};
