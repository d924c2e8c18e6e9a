#include "platform/render/text_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/render/text_layout.h"

namespace {
// A little slack for rounding in the shaper.
constexpr double SLACK = 0.5;

TextStyle measured(TextStyle style) {
    style.ellipsis = TextEllipsis::None;
    style.max_lines = 0;
    if (style.wrap != TextWrap::None) style.wrap = TextWrap::Word;
    return style;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// The widest word set alone; words are measured apart so that no shaper's fallback of breaking
// an over-long word can hide it.
double widest_word(std::string_view text, const TextStyle& style) {
    TextStyle one = style;
    one.wrap = TextWrap::None;
    one.max_lines = 0;
    one.ellipsis = TextEllipsis::None;
    double widest = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && is_space(text[i])) ++i;
        std::size_t j = i;
        while (j < text.size() && !is_space(text[j])) ++j;
        if (j > i) widest = std::max(widest, TextLayout::make(text.substr(i, j - i), one, -1)->size().x);
        i = j;
    }
    return widest;
}
}  // namespace

bool TextFit::words_fit(std::string_view text, const TextStyle& style, double width) {
    return widest_word(text, style) <= width + SLACK;
}

bool TextFit::fits(std::string_view text, const TextStyle& style, double width, int max_lines, double max_height) {
    const TextStyle s = measured(style);
    const bool wraps = s.wrap != TextWrap::None;
    if (wraps && !words_fit(text, s, width)) return false;
    auto layout = TextLayout::make(text, s, wraps ? std::max(0.0, width) : -1);
    if (!wraps && layout->size().x > width + SLACK) return false;
    if (max_lines > 0 && layout->line_count() > max_lines) return false;
    return max_height <= 0 || layout->size().y <= max_height + SLACK;
}

TextFit::Result TextFit::fit(std::string_view text, const TextStyle& style, double width, double min_size, int max_lines,
                             double max_height) {
    Result out{style, true};
    if (out.style.wrap != TextWrap::None) out.style.wrap = TextWrap::Word;
    if (text.empty() || !(width > 0) || !std::isfinite(width) || !(style.size > 0) || !std::isfinite(style.size))
        return out;
    const double base = style.size;
    const double floor_size = std::clamp(std::isfinite(min_size) ? min_size : base, 1.0, base);
    TextStyle s = measured(style);
    if (fits(text, s, width, max_lines, max_height)) return out;

    // Widths grow with the size: start near where the widest word (or the line) would just fit.
    double top = std::ceil(base) - 1;
    const double wide = s.wrap == TextWrap::None ? TextLayout::make(text, s, -1)->size().x : widest_word(text, s);
    if (wide > width) top = std::min(top, std::floor(base * width / wide) + 1);
    for (double size = top; size > floor_size; size -= 1) {
        s.size = size;
        if (fits(text, s, width, max_lines, max_height)) {
            out.style.size = size;
            return out;
        }
    }
    s.size = floor_size;
    out.style.size = floor_size;
    if (fits(text, s, width, max_lines, max_height)) return out;

    // The last resort, at the floor: a word too wide for any line puts the text on one shortened
    // line; otherwise the lines that fit are kept and the last is shortened.
    out.fits = false;
    out.style.ellipsis = style.ellipsis == TextEllipsis::None ? TextEllipsis::End : style.ellipsis;
    if (out.style.wrap == TextWrap::None) return out;
    if (!words_fit(text, s, width)) {
        out.style.wrap = TextWrap::None;
        out.style.max_lines = 1;
        return out;
    }
    int lines = max_lines > 0 ? max_lines : TextLayout::make(text, s, width)->line_count();
    if (max_height > 0) {
        auto one = TextLayout::make("Ag", s, -1);
        const double line = std::max(1.0, one->size().y);
        lines = std::min(lines, std::max(1, static_cast<int>(std::floor((max_height + SLACK) / line))));
    }
    out.style.max_lines = std::max(1, lines);
    return out;
}
