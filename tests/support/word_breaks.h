#pragma once
// Whether a laid-out text breaks a line anywhere but between words, or leaves a line with no
// word on it (a number or a separator alone).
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

inline bool has_a_line_without_a_letter(const TextLayout& layout) {
    PangoLayout* p = layout.pango_layout();
    const std::string& text = layout.text();
    const int lines = pango_layout_get_line_count(p);
    for (int i = 0; i < lines; ++i) {
        const PangoLayoutLine* line = pango_layout_get_line_readonly(p, i);
        const char* at = text.c_str() + line->start_index;
        const char* end = at + line->length;
        bool letter = false;
        for (; at < end && !letter; at = g_utf8_next_char(at)) letter = g_unichar_isalpha(g_utf8_get_char(at));
        if (!letter) return true;
    }
    return false;
}
