/*
 * Measures a Pango layout once, at construction, and keeps the answers in layout units, so the
 * accessors only read stored values. Two corrections follow: lines past the limit are taken out of
 * the box, then text Pango was given no width for is aligned by a shift, _draw_dx. The caret and
 * hit-test methods apply the same shift in opposite directions.
 */
#include "platform/render/text_layout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/render/font_system.h"

namespace {
Rect2 from_pango(const PangoRectangle& r) {
    return {static_cast<double>(r.x) / PANGO_SCALE, static_cast<double>(r.y) / PANGO_SCALE,
            static_cast<double>(r.width) / PANGO_SCALE, static_cast<double>(r.height) / PANGO_SCALE};
}
}  // namespace

std::shared_ptr<const TextLayout> TextLayout::make(std::string_view text, const TextStyle& style, double width) {
    return FontSystem::instance().layout(text, style, width);
}

TextLayout::TextLayout(PangoLayout* layout, std::string text, const TextStyle& style, double width)
    : _layout(layout), _text(std::move(text)), _style(style), _width(width) {
    PangoRectangle ink, logical;
    pango_layout_get_extents(_layout, &ink, &logical);
    _ink = from_pango(ink);
    _logical = from_pango(logical);
    _baseline = static_cast<double>(pango_layout_get_baseline(_layout)) / PANGO_SCALE;
    _lines = pango_layout_get_line_count(_layout);
    _ellipsized = pango_layout_is_ellipsized(_layout);
    _unknown = pango_layout_get_unknown_glyphs_count(_layout);

    // Lines past the limit of a style that does not shorten are cut off, not drawn.
    if (_style.max_lines > 0 && _style.ellipsis == TextEllipsis::None && _lines > _style.max_lines) {
        // Walks the lines to be shown and joins their extents. With max_lines 2 of 5 lines, the
        // body runs for the first and second, then ++line reaches 2 and the walk ends before
        // stepping on, so bottom is the second line's lower edge. This must precede the alignment
        // below, which uses the reduced width.
        PangoLayoutIter* it = pango_layout_get_iter(_layout);
        int line = 0;
        double bottom = 0, right = 0, left = 1e300;
        do {
            PangoRectangle lr;
            pango_layout_iter_get_line_extents(it, nullptr, &lr);
            Rect2 r = from_pango(lr);
            bottom = r.bottom();
            left = std::min(left, r.left());
            right = std::max(right, r.right());
        } while (++line < _style.max_lines && pango_layout_iter_next_line(it));
        pango_layout_iter_free(it);
        _lines = _style.max_lines;
        _clip_height = bottom;
        _logical = {left, _logical.position.y, right - left, bottom - _logical.position.y};
    }
    // Without wrapping Pango is given no width, so alignment inside the width is ours.
    if (_width >= 0 && pango_layout_get_width(_layout) < 0 && _style.align != TextAlign::Left) {
        // A 200 wide line in a width of 300 moves by 50 when centred and by 100 when set right.
        // Text wider than the width gives a negative room and moves left.
        double room = _width - _logical.size.x;
        _draw_dx = _style.align == TextAlign::Center ? room / 2 : room;
        _logical.position.x += _draw_dx;
        _ink.position.x += _draw_dx;
    }
}

// Gives back the reference the constructor took over without adding one of its own.
TextLayout::~TextLayout() { g_object_unref(_layout); }

Rect2 TextLayout::caret_rect(int byte_index) const {
    int idx = std::clamp(byte_index, 0, static_cast<int>(_text.size()));
    PangoRectangle strong;
    pango_layout_get_cursor_pos(_layout, idx, &strong, nullptr);
    Rect2 r = from_pango(strong);
    r.position.x += _draw_dx;
    r.size.x = std::max(r.size.x, 1.0);
    return r;
}

int TextLayout::index_at(Vec2 point) const {
    int index = 0, trailing = 0;
    double x = (point.x - _draw_dx) * PANGO_SCALE, y = point.y * PANGO_SCALE;
    // Keeps the rounded value within an int for far-off points.
    x = std::clamp(x, -1e9, 1e9);
    y = std::clamp(y, -1e9, 1e9);
    pango_layout_xy_to_index(_layout, static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)), &index, &trailing);
    const char* p = _text.c_str() + index;
    // trailing counts characters, not bytes, so the step goes by whole UTF-8 characters and stops
    // at the end of the text.
    for (int i = 0; i < trailing && *p; ++i) p = g_utf8_next_char(p);
    return static_cast<int>(p - _text.c_str());
}
