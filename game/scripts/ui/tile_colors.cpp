/*
 * Pure functions on colour values, with no state; the card colours and the accent lift are built
 * from darkened, mixed and luminance.
 */
#include "game/scripts/ui/tile_colors.h"

#include <cmath>

#include "game/scripts/ui/merge_tile.h"

double TileColors::luminance(const Color& c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; }

Color TileColors::darkened(const Color& c, double d) {
    const double k = 1.0 - d;
    return {c.r * k, c.g * k, c.b * k, c.a};
}

Color TileColors::mixed(const Color& c, const Color& to, double w) {
    return {c.r + (to.r - c.r) * w, c.g + (to.g - c.g) * w, c.b + (to.b - c.b) * w, c.a + (to.a - c.a) * w};
}

Color TileColors::card_fill(const Color& tint) {
    return darkened(tint, MergeTile::CARD_DARKEN).with_alpha(1.0);
}

Color TileColors::card_edge(const Color& tint) { return mixed(card_fill(tint), WHITE, MergeTile::CARD_RIM.a); }

Color TileColors::lifted_against(const Color& accent, const Color& ground, double contrast, double lift,
                                 int steps) {
    const double g = luminance(ground);
    Color c = accent;
    // For a black accent on black with contrast 0.4 and lift 0.25, the greys go 0, 0.25, 0.4375
    // and the loop stops after two lifts. When the steps run out, the last colour is returned even
    // if the contrast is not reached.
    for (int i = 0; i < steps; ++i) {
        if (std::abs(luminance(c) - g) >= contrast) break;
        c = mixed(c, WHITE, lift);
    }
    return c;
}
