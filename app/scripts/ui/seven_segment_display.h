#pragma once
// A digit readout drawn as seven-segment figures, like a digital clock: lit segments bright
// with a soft glow, unlit ones faint. Pure drawing: no input (presses pass through), no
// signals; each setting draws it again.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/control.h"

class SevenSegmentDisplay : public Control {
public:
    enum class Alignment { LEFT, CENTER, RIGHT };

    // Bit 0 to 6 of a figure's mask: top, upper right, lower right, bottom, lower left, upper
    // left, middle.
    static constexpr std::array<uint8_t, 10> DIGIT_MASKS{63, 6, 91, 79, 102, 109, 125, 7, 127, 111};
    static constexpr std::array<Vec2, 8> GLOW_OFFSETS{Vec2{-3, 0}, Vec2{3, 0},  Vec2{0, -3}, Vec2{0, 3},
                                                      Vec2{-2, -2}, Vec2{2, -2}, Vec2{-2, 2}, Vec2{2, 2}};
    static constexpr double INSET_X = 18;
    static constexpr double INSET_Y = 5;

    explicit SevenSegmentDisplay(std::string name = "SevenSegmentDisplay");
    const char* kind() const override { return "SevenSegmentDisplay"; }

    // Only the digits 0 to 9 light segments; any other character is a dark figure in its place.
    void set_text(std::string text);
    const std::string& text() const { return _text; }
    void set_alignment(Alignment alignment);
    Alignment alignment() const { return _alignment; }
    void set_active_color(const Color& color);
    const Color& active_color() const { return _active; }
    void set_inactive_color(const Color& color);
    const Color& inactive_color() const { return _inactive; }
    void set_glow_color(const Color& color);
    const Color& glow_color() const { return _glow; }
    // The segment thickness as a share of the smaller side of a figure, 0.08 to 0.25.
    void set_thickness_ratio(double ratio);
    double thickness_ratio() const { return _thickness_ratio; }
    // Pixels between figures, 2 to 32.
    void set_digit_gap(double gap);
    double digit_gap() const { return _digit_gap; }
    // A figure's width over its height, 0.45 to 0.8.
    void set_digit_aspect_ratio(double ratio);
    double digit_aspect_ratio() const { return _digit_aspect; }

    // Where each figure's box lies for a control of this size (one box for an empty text).
    std::vector<Rect2> figure_boxes(Vec2 size) const;
    // The seven segments of a figure of this size, in their fixed order, within its box.
    static std::array<std::array<Vec2, 6>, 7> segments(Vec2 figure, double thickness_ratio);
    // The lit segments of a character: its digit's mask, 0 for anything else.
    static uint8_t mask_of(char c);
    // One mask per character (not per byte) of a UTF-8 text.
    static std::vector<uint8_t> masks_of(std::string_view text);

    // One filled polygon of the drawing, in the order drawn.
    struct Stroke {
        std::array<Vec2, 6> points;
        Color color;
    };
    std::vector<Stroke> strokes(Vec2 size) const;

    std::string shown_text() const override { return _text; }
    bool has_shown_text() const override { return true; }
    void _draw(Canvas& canvas) override;
    void describe(Value& out) const override;

private:
    void _changed();

    std::string _text = "00";
    std::vector<uint8_t> _masks;  // one per character of the text
    Alignment _alignment = Alignment::CENTER;
    Color _active{0.9, 0.95, 1.0, 1.0};
    Color _inactive{0.22, 0.27, 0.42, 0.34};
    Color _glow{0.32, 0.28, 1.0, 0.16};
    double _thickness_ratio = 0.15;
    double _digit_gap = 14.0;
    double _digit_aspect = 0.56;
};
