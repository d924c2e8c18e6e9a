#pragma once
// The gloss look laid over a panel: a still sheen along the top edge (strength `top_sheen`, fading
// out over `top_falloff` of the height), plus a slanted band (`band_width`, `band_strength`,
// `band_lean`) centred where `progress` says (0 to 1 spans the panel), the whole fading out toward
// the panel's edges over `edge_fade`, in `gloss_color`. It draws over what the layer holds.
#include "platform/render/pixel_kernel.h"

class KWGlossKernel final : public PixelKernel {
public:
    static constexpr const char* SHADER_NAME = "gloss";

    KWGlossKernel();
    const char* kind() const override { return SHADER_NAME; }
    void apply(const PixelBuffer& src, const PixelBuffer& dst, const KernelContext& context) const override;

    // The gloss's opacity at a point of the panel (u, v from 0 to 1), before the colour's alpha.
    double coverage_at(double u, double v) const;
};
