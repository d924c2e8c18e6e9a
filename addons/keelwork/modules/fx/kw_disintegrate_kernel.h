#pragma once
// The kit's disintegrate look: a picture breaks into small square pieces along a front that
// crosses it from the top right, each piece glowing at its edge, shrinking and drifting up and
// away as it goes. "progress" 0 shows the picture untouched, 1 shows nothing.
#include "platform/render/pixel_kernel.h"

class KWDisintegrateKernel final : public PixelKernel {
public:
    static constexpr const char* PROGRESS = "progress";
    // Coarseness of the pieces, 0 (fine) to 1 (coarse).
    static constexpr const char* GRAIN = "grain";
    // Width of the glowing edge, 0 (a thin line) to 1 (a wide band).
    static constexpr const char* EMBER_WIDTH = "ember_width";
    // How far the pieces drift, 0 (they stay) to 1 (far).
    static constexpr const char* DRIFT = "drift";
    // The glow of a breaking piece.
    static constexpr Color EMBER_COLOR{1.0, 0.66, 0.28, 1.0};

    KWDisintegrateKernel();
    const char* kind() const override { return "disintegrate"; }
    void apply(const PixelBuffer& src, const PixelBuffer& dst, const KernelContext& context) const override;
};
