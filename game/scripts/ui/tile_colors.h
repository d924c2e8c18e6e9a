#pragma once
// The colour arithmetic of tiles and charge rings. Luminance here is taken of the components as
// stored (no sRGB decoding), unlike Color::luminance(), because the accent rules are stated so.
#include "platform/core/geometry.h"

class TileColors {
public:
    static constexpr Color WHITE{1, 1, 1, 1};

    // 0.2126 R + 0.7152 G + 0.0722 B of the stored components.
    static double luminance(const Color& c);
    // Red, green and blue times 1 - d; alpha kept.
    static Color darkened(const Color& c, double d);
    // Every component, alpha included, moved the share w of the way toward `to`.
    static Color mixed(const Color& c, const Color& to, double w);

    // A tile card's fill for a tint (opaque), and its edge: the fill seen through the rim.
    static Color card_fill(const Color& tint);
    static Color card_edge(const Color& tint);

    // The accent lifted toward white in steps of `lift` until its luminance stands `contrast`
    // away from the ground's, at most `steps` times.
    static Color lifted_against(const Color& accent, const Color& ground, double contrast, double lift, int steps);
};
