#pragma once
// Sets a text into a box by its size alone: the size steps down from the style's own, to a
// floor, until no word is wider than the width and the lines fit the limits. Words are never
// broken; a text that does not fit at the floor is shortened with an ellipsis instead.
#include <string_view>

#include "platform/render/text_style.h"

class TextFit {
public:
    struct Result {
        TextStyle style;    // the style to lay the text out in at the width
        bool fits = true;   // false: set at the floor and shortened
    };

    // `max_lines` 0 lets a wrapping style take as many lines as its words need, `max_height` 0 or
    // less any height; a style that does not wrap keeps one line per paragraph. Sizes step by
    // whole pixels. A wrapping style comes back wrapping between words only.
    static Result fit(std::string_view text, const TextStyle& style, double width, double min_size, int max_lines = 0,
                      double max_height = 0);
    // Whether the text in `style` at `width` keeps every word whole, within the width and limits.
    static bool fits(std::string_view text, const TextStyle& style, double width, int max_lines = 0,
                     double max_height = 0);
    // Whether every word of the text, set alone, is within the width.
    static bool words_fit(std::string_view text, const TextStyle& style, double width);
};
