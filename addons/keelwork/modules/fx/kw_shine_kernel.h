#pragma once
// The producer card's shine: one slanted band of warm light crossing a picture, and a dissolve
// that takes the picture away in glowing grains for the card's pixel exit.
#include "platform/render/pixel_kernel.h"

class KWShineKernel final : public PixelKernel {
public:
    // Where the band is on its lap: 0 just before it enters at the top left, 1 just after it
    // leaves at the bottom right.
    static constexpr const char* PROGRESS = "progress";
    // Strength of the light; 0 adds none.
    static constexpr const char* BAND_STRENGTH = "band_strength";
    // How much of the picture is gone, 0 (whole) to 1 (gone).
    static constexpr const char* DISSOLVE = "dissolve";
    // Above 0.5 the light is masked by alpha alone, so dark facets catch it too; otherwise it
    // lights bright pixels more than dark ones.
    static constexpr const char* ALPHA_ONLY = "alpha_only";
    static constexpr Color LIGHT_COLOR{1.0, 0.96, 0.86, 1.0};
    static constexpr Color EMBER_COLOR{1.0, 0.78, 0.38, 1.0};

    KWShineKernel();
    const char* kind() const override { return "shine"; }
    void apply(const PixelBuffer& src, const PixelBuffer& dst, const KernelContext& context) const override;

    // Strength of the light at a point of the band's axis (0..1 across the picture) for a lap
    // position; exposed so the band's travel can be reasoned about without pixels.
    static double band_at(double axis, double progress);
};
