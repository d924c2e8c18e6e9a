#pragma once
// The glass-sphere look: lights the face of a sphere drawn into a layer (its picture filling the
// layer's square), with the light fixed on screen while the body turns. The drawn picture turns
// with the body, so each point is first taken back into the screen's frame by `body_rotation`
// before it is lit; the swirl inside the glass turns by `swirl_tilt` alone (the picture already
// carries the body's turn). The light defaults are KWContactShadow's, so a material never given a
// light is lit exactly like one that was given it through KWContactShadow::apply_light.
//
// Parameters: light_direction (vector), light_height, body_rotation (radians), swirl_tilt
// (radians), sheen_phase (moves the sheen along the diagonal; the host may run it with time).
#include <vector>

#include "platform/render/pixel_kernel.h"

class KWGlassSphereKernel final : public PixelKernel {
public:
    static constexpr const char* SHADER_NAME = "glass_sphere";

    KWGlassSphereKernel();
    const char* kind() const override { return SHADER_NAME; }
    void apply(const PixelBuffer& src, const PixelBuffer& dst, const KernelContext& context) const override;

    // What the look does at a point of a unit sphere in the body's frame (x right, y down, both
    // -1 to 1): the light it adds (0 for none), for tests and tools.
    double highlight_at(Vec2 body_point) const;

private:
    // The swirl turns with the body's picture, not with the light: it is worked out once per
    // size and tilt while the body rolls.
    mutable std::vector<float> _swirl;
    mutable int _swirl_w = 0, _swirl_h = 0;
    mutable double _swirl_tilt = 0;
};
