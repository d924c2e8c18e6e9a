#pragma once
// The frosted look of the cover laid over what is not the player's yet (the cards' dimmed
// surround): a pale frost that thins towards the foot, edges a shade darker, and a fine grain,
// worked into the cover's own pixels. It runs when the cover is drawn, never per frame.
#include <memory>
#include <string_view>

#include "platform/core/value.h"
#include "platform/render/pixel_kernel.h"

class AppFrostedDimKernel final : public PixelKernel {
public:
    static constexpr const char* RECORD_TYPE = "frosted_dim_material";
    // The frost's colour.
    static constexpr const char* FROST_COLOR = "frost_color";
    // How far the cover turns to the frost's colour at its top, 0 to 1; a third of it at the foot.
    static constexpr const char* FROST = "frost";
    // The grain's strength, 0 to 1.
    static constexpr const char* GRAIN = "grain";
    // How much darker the corners are than the middle, 0 to 1.
    static constexpr const char* VIGNETTE = "vignette";

    AppFrostedDimKernel();
    const char* kind() const override { return "frosted_dim"; }
    void apply(const PixelBuffer& src, const PixelBuffer& dst, const KernelContext& context) const override;

    // A material with the record's values ("frost_color", "frost", "grain", "vignette"); a
    // member missing or of the wrong kind keeps its default.
    static std::shared_ptr<AppFrostedDimKernel> from_values(const Value& record);
};
