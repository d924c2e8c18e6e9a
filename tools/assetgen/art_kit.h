#pragma once
// Shared steps of the game's drawn art: placing emoji glyphs, the sticker outline and soft shadow
// that keep a motif readable on a dark card, glows and sparkles. Pixels are Cairo's premultiplied
// ARGB32; every step is deterministic.
#include <memory>
#include <vector>

#include "platform/core/geometry.h"

class Canvas;
class Image;

class ArtKit {
public:
    // Draws a glyph centred on `centre`, its larger side `size` px (never more than its own:
    // strikes are not scaled up), turned by `turn_degrees` clockwise.
    static void place(Canvas& canvas, const Image& glyph, Vec2 centre, double size, double turn_degrees = 0.0);
    // A copy whose colours move the share `amount` toward `tint` shaded by the pixel's lightness.
    static std::shared_ptr<Image> recolored(const Image& image, const Color& tint, double amount);
    // The motif with a solid outline of `radius` px in `color` around its shape.
    static std::shared_ptr<Image> outlined(const Image& motif, double radius, const Color& color);
    // The shape of `image`, blurred by about `radius` px, in `color`.
    static std::shared_ptr<Image> shadow_of(const Image& image, int radius, const Color& color);
    // A four-pointed sparkle.
    static void sparkle(Canvas& canvas, Vec2 centre, double radius, const Color& color);
    // The corners of a star of `points` tips `outer` from the centre, the first straight up, with
    // its notches `inner` from the centre between them.
    static std::vector<Vec2> star_points(Vec2 centre, double outer, double inner, int points);
    // A soft round glow that fades to nothing at `radius`.
    static void glow(Canvas& canvas, Vec2 centre, double radius, const Color& color);
    // How many pixels are at least half opaque.
    static int visible_pixels(const Image& image);
};
