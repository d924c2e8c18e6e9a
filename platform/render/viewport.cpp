#include "platform/render/viewport.h"

#include <algorithm>
#include <cmath>

Viewport Viewport::fit(Vec2i output_size) {
    Viewport v;
    v.output_size = output_size;
    if (output_size.x <= 0 || output_size.y <= 0) {
        v.scale = 0;
        return v;
    }
    v.scale = std::min(output_size.x / LAYOUT_WIDTH, output_size.y / LAYOUT_HEIGHT);
    // Whole-pixel bars keep layers that sit on whole layout pixels on whole window pixels.
    v.offset = {std::round((output_size.x - LAYOUT_WIDTH * v.scale) / 2),
                std::round((output_size.y - LAYOUT_HEIGHT * v.scale) / 2)};
    return v;
}
