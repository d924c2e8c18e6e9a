#pragma once
// Whether a laid-out text breaks a line anywhere but between words.
#include <pango/pango.h>

#include "platform/render/text_layout.h"

inline bool breaks_inside_a_word(const TextLayout& layout) {
    PangoLayout* p = layout.pango_layout();
    const std::string& text = layout.text();
    const int lines = pango_layout_get_line_count(p);
    for (int i = 1; i < lines; ++i) {
        const int start = pango_layout_get_line_readonly(p, i)->start_index;
        if (start <= 0 || start > static_cast<int>(text.size())) continue;
        const char before = text[static_cast<std::size_t>(start - 1)];
        if (before != ' ' && before != '\n' && before != '\t') return true;
    }
    return false;
}
