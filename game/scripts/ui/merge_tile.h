#pragma once
// One item as the game draws it everywhere: a dark card in the chain's accent, the rung's picture,
// the shared frame over both and, where a number belongs, a count badge at the bottom right. As a
// control it draws one tile at its own size; the static operations draw the same on any canvas
// (the board view paints all its tiles through them).
#include <cstdint>
#include <memory>

#include "platform/core/geometry.h"
#include "platform/core/picture.h"
#include "platform/ui/control.h"

class Canvas;
class Image;
struct ThemeFont;

class MergeTile : public Control {
public:
    // Shares are of the tile's side.
    static constexpr double ART_SHARE = 224.0 / 256.0;
    static constexpr double CORNER_SHARE = 25.0 / 256.0;
    static constexpr double CARD_INSET_SHARE = 3.0 / 256.0;
    static constexpr double CARD_DARKEN = 0.66;
    static constexpr Color CARD_RIM{1.0, 1.0, 1.0, 0.3};
    static constexpr double CARD_RIM_SHARE = 2.0 / 256.0;
    static constexpr Color CARD_SHADOW{0.0, 0.0, 0.0, 0.55};
    static constexpr double CARD_SHADOW_SHARE = 5.0 / 256.0;
    static constexpr double SILHOUETTE_FRAME = 0.45;
    static constexpr double SILHOUETTE_ALPHA = 0.62;
    static constexpr double DIGIT_CAP_SHARE = 0.72;
    static constexpr double BADGE_PAD_SHARE = 0.34;
    static constexpr double BADGE_INSET_SHARE = 0.07;
    static constexpr double BADGE_MIN_FONT_SIZE = 14.0;
    static constexpr double DEFAULT_COUNT_SHARE = 0.2;
    static constexpr Color BADGE_FILL{0.05, 0.07, 0.12, 0.88};
    static constexpr Color BADGE_TEXT{1.0, 0.94, 0.78, 1.0};
    static constexpr Color DEFAULT_ACCENT{0.4, 0.55, 0.9, 1.0};
    static constexpr const char* FRAME_PATH = "assets/game/art/tile_frame.png";

    // Where the parts of a tile painted into a rectangle lie.
    struct Measures {
        Rect2 square;       // the tile: the largest square centred in the rectangle
        Rect2 card;         // the card, inset on every edge
        double corner = 0;  // whole pixels
        double border = 0;  // whole pixels, at least 1
        double shadow = 0;  // whole pixels, at least 1
        Rect2 art;          // the picture's square, sharing the tile's centre
    };
    // The count badge laid out in a box.
    struct Badge {
        Rect2 pill;
        double font_size = 0;
        double digit_height = 0;
        double padding = 0;
        double text_width = 0;
        Vec2 baseline;  // where the digits' baseline starts
    };

    explicit MergeTile(std::string name = "MergeTile");
    const char* kind() const override { return "MergeTile"; }

    void set_texture(Picture texture);
    const Picture& texture() const { return _texture; }
    void set_accent(const Color& accent);
    const Color& accent() const { return _accent; }
    void set_silhouette(bool silhouette);
    bool silhouette() const { return _silhouette; }
    // How many the tile stands for; a badge shows above 1.
    void set_count(int64_t count);
    int64_t count() const { return _count; }

    static Rect2 square_rect(const Rect2& rect);
    static Rect2 art_rect(const Rect2& rect);
    static Measures measures(const Rect2& rect);

    // A tile in the largest square centred in `rect`; nothing for an empty rectangle.
    static void paint(Canvas& canvas, const Rect2& rect, const Picture& art, const Color& tint, double alpha = 1.0,
                      bool as_silhouette = false);
    // The same tile through a picture cached per picture, tint, alpha, size and place on the
    // pixel grid: equal pixels, for the cost of a copy once cached (boards repaint many alike).
    static void paint_cached(Canvas& canvas, const Rect2& rect, const Picture& art, const Color& tint,
                             double alpha = 1.0, bool as_silhouette = false);
    // `value` in a badge at the bottom right of `box`; answers the badge's rectangle, empty (and
    // nothing drawn) without a font.
    static Rect2 paint_count(Canvas& canvas, const Rect2& box, int64_t value, const ThemeFont* font,
                             double alpha = 1.0, double size_share = DEFAULT_COUNT_SHARE);
    // The badge paint_count would draw, measured with the font.
    static Badge count_badge(const Rect2& box, int64_t value, const ThemeFont& font,
                             double size_share = DEFAULT_COUNT_SHARE);

    // The frame drawn over every tile, loaded once from FRAME_PATH (none when it cannot load).
    static std::shared_ptr<const Image> frame();

    Rect2 draw_rect() const override;
    void _draw(Canvas& canvas) override;
    void describe(Value& out) const override;

private:
    Picture _texture;
    Color _accent = DEFAULT_ACCENT;
    bool _silhouette = false;
    int64_t _count = 1;
};
