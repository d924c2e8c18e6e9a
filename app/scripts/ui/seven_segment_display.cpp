/*
 * Turns a text into a list of coloured polygons and fills them in order. set_text keeps one
 * segment mask per character beside the text; strokes takes a box per mask from figure_boxes and
 * seven outlines per box from segments, then picks colours by the mask's bits. Text and masks must
 * change together, or boxes and figures no longer match. The other setters only store a value and
 * queue a redraw, as the geometry is worked out anew for each draw.
 */
#include "app/scripts/ui/seven_segment_display.h"

#include <algorithm>
#include <cmath>

#include "platform/render/canvas.h"

namespace {
// std::clamp would let a NaN through, so a value that isn't finite gives the fallback. The setters
// pass the value they already hold, which then stays.
double clamped(double v, double lo, double hi, double fallback) { return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback; }
}  // namespace

SevenSegmentDisplay::SevenSegmentDisplay(std::string name) : Control(std::move(name)) {
    set_draws(true);
    set_mouse_filter(MouseFilter::Ignore);
    // The default text doesn't pass through set_text, so its masks are made here; without them the
    // first draw would show one 0 instead of two.
    _masks = masks_of(_text);
}

std::vector<uint8_t> SevenSegmentDisplay::masks_of(std::string_view text) {
    // A figure starts at every byte that begins a UTF-8 character; only a digit, one byte long,
    // lights anything.
    std::vector<uint8_t> masks;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Continuation bytes have the form 10xxxxxx. A two-byte character C3 A9 opens a dark
        // figure at C3 and joins A9 to it, giving one mask. A continuation byte at the very start
        // has no figure to join and opens its own.
        bool continues = (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
        if (continues && !masks.empty()) {
            masks.back() = 0;
            continue;
        }
        masks.push_back(mask_of(text[i]));
    }
    return masks;
}

void SevenSegmentDisplay::_changed() { queue_redraw(); }

void SevenSegmentDisplay::set_text(std::string text) {
    // An unchanged text queues no redraw, so it can be set every frame at little cost.
    if (text == _text) return;
    _text = std::move(text);
    _masks = masks_of(_text);
    _changed();
}
void SevenSegmentDisplay::set_alignment(Alignment alignment) {
    _alignment = alignment;
    _changed();
}
void SevenSegmentDisplay::set_active_color(const Color& color) {
    _active = color;
    _changed();
}
void SevenSegmentDisplay::set_inactive_color(const Color& color) {
    _inactive = color;
    _changed();
}
void SevenSegmentDisplay::set_glow_color(const Color& color) {
    _glow = color;
    _changed();
}
void SevenSegmentDisplay::set_thickness_ratio(double ratio) {
    _thickness_ratio = clamped(ratio, 0.08, 0.25, _thickness_ratio);
    _changed();
}
void SevenSegmentDisplay::set_digit_gap(double gap) {
    _digit_gap = clamped(gap, 2, 32, _digit_gap);
    _changed();
}
void SevenSegmentDisplay::set_digit_aspect_ratio(double ratio) {
    _digit_aspect = clamped(ratio, 0.45, 0.8, _digit_aspect);
    _changed();
}

uint8_t SevenSegmentDisplay::mask_of(char c) { return c >= '0' && c <= '9' ? DIGIT_MASKS[c - '0'] : 0; }

std::vector<Rect2> SevenSegmentDisplay::figure_boxes(Vec2 size) const {
    // Counting at least one figure gives an empty text its box and keeps the division by n
    // defined.
    const int n = std::max<int>(1, static_cast<int>(_masks.size()));
    const double free_width = std::max(1.0, size.x - 2 * INSET_X - _digit_gap * (n - 1));
    const double h = std::max(1.0, size.y - 2 * INSET_Y);
    // Figures fill the height unless the row would be too wide; then they get narrower than the
    // aspect ratio and keep their height. Two figures in 200 by 60 with the default gap 14: free
    // width 150, h 50, w = min(75, 28) = 28, content 70, and centred left is 65.
    const double w = std::min(free_width / n, h * _digit_aspect);
    const double content = w * n + _digit_gap * (n - 1);
    const double left = _alignment == Alignment::LEFT    ? INSET_X
                        : _alignment == Alignment::RIGHT ? size.x - INSET_X - content
                                                         : (size.x - content) / 2;
    std::vector<Rect2> boxes;
    boxes.reserve(n);
    for (int i = 0; i < n; ++i) boxes.push_back({left + i * (w + _digit_gap), INSET_Y, w, h});
    return boxes;
}

std::array<std::array<Vec2, 6>, 7> SevenSegmentDisplay::segments(Vec2 figure, double thickness_ratio) {
    const double w = figure.x, h = figure.y;
    const double t = thickness_ratio * std::min(w, h);
    // The bevel is a little under half the thickness, so the slanted ends of segments meeting at a
    // corner overlap slightly and leave no seam. Centre lines run along the box edges, so outer
    // segments reach half a thickness beyond them.
    const double b = 0.48 * t, half = t / 2;
    auto across = [&](double y) {
        return std::array<Vec2, 6>{Vec2{0, y},        Vec2{b, y - half},     Vec2{w - b, y - half},
                                   Vec2{w, y},        Vec2{w - b, y + half}, Vec2{b, y + half}};
    };
    auto down = [&](double x, double top, double bottom) {
        return std::array<Vec2, 6>{Vec2{x, top},            Vec2{x + half, top + b}, Vec2{x + half, bottom - b},
                                   Vec2{x, bottom},         Vec2{x - half, bottom - b}, Vec2{x - half, top + b}};
    };
    // The order is fixed by the mask bits: strokes pairs entry s with bit s.
    return {across(0), down(w, 0, h / 2), down(w, h / 2, h), across(h), down(0, h / 2, h), down(0, 0, h / 2),
            across(h / 2)};
}

std::vector<SevenSegmentDisplay::Stroke> SevenSegmentDisplay::strokes(Vec2 size) const {
    const std::vector<Rect2> boxes = figure_boxes(size);
    std::vector<Stroke> out;
    // Room for the largest case: seven lit segments per figure, each with eight glow copies and
    // its body.
    out.reserve(boxes.size() * 7 * 9);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // There is one box per mask except for an empty text, whose single box shows a 0.
        const uint8_t mask = _masks.empty() ? DIGIT_MASKS[0] : _masks[i];
        const auto shapes = segments(boxes[i].size, _thickness_ratio);
        for (int s = 0; s < 7; ++s) {
            std::array<Vec2, 6> at = shapes[s];
            for (Vec2& p : at) p += boxes[i].position;
            // A '1' has mask 6, so bits 1 and 2 are lit: 5 faint strokes and 2 * 9 lit ones, 23 in
            // all.
            if (!(mask & (1u << s))) {
                out.push_back({at, _inactive});
                continue;
            }
            // Each lit segment's glow lies over the segments drawn before it.
            for (Vec2 shift : GLOW_OFFSETS) {
                Stroke glow{at, _glow};
                for (Vec2& p : glow.points) p += shift;
                out.push_back(glow);
            }
            out.push_back({at, _active});
        }
    }
    return out;
}

void SevenSegmentDisplay::_draw(Canvas& canvas) {
    for (const Stroke& s : strokes(size())) canvas.fill_polygon(s.points, s.color);
}

void SevenSegmentDisplay::describe(Value& out) const { out["text"] = _text; }
