#pragma once
// A shaped, laid-out text: wrapped, aligned and shortened as its style says, measured in layout
// units. Layouts are shared through the font system's cache, keyed by text, style and width.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/geometry.h"
#include "platform/render/text_style.h"

typedef struct _PangoLayout PangoLayout;

class TextLayout {
public:
    // The cached layout of `text` set in `style`, wrapped to `width` (below 0: one line per
    // paragraph, never wrapped).
    static std::shared_ptr<const TextLayout> make(std::string_view text, const TextStyle& style, double width = -1);

    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    const std::string& text() const { return _text; }
    const TextStyle& style() const { return _style; }
    double width() const { return _width; }

    // The logical box of the lines shown, relative to the layout's top-left corner; with a width
    // and centred or right alignment its left edge moves right.
    Rect2 logical_rect() const { return _logical; }
    Vec2 size() const { return _logical.size; }
    // Where ink actually falls (glyph outlines), same frame.
    Rect2 ink_rect() const { return _ink; }
    // The first line's baseline, from the top.
    double baseline() const { return _baseline; }
    int line_count() const { return _lines; }
    bool is_ellipsized() const { return _ellipsized; }
    // Glyphs no shipped font holds (drawn as boxes).
    int unknown_glyphs() const { return _unknown; }

    // The caret before the character at `byte_index` (clamped to the text): a thin box.
    Rect2 caret_rect(int byte_index) const;
    // The byte index of the character boundary nearest a point in the layout's frame.
    int index_at(Vec2 point) const;

    PangoLayout* pango_layout() const { return _layout; }

private:
    friend class FontSystem;
    friend class Canvas;
    TextLayout(PangoLayout* layout, std::string text, const TextStyle& style, double width);

    PangoLayout* _layout;
    std::string _text;
    TextStyle _style;
    double _width;
    Rect2 _logical, _ink;
    double _baseline = 0;
    int _lines = 0;
    bool _ellipsized = false;
    int _unknown = 0;
    double _draw_dx = 0;      // alignment within the width when Pango does not wrap
    double _clip_height = 0;  // lines past max_lines are cut off here (0: none)
};
