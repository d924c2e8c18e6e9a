#pragma once
// What one composited frame cost, so tests can hold pixel budgets.
#include <cstdint>

struct FrameStats {
    long long rasterised_pixels = 0;  // pixels drawn by layers' callbacks and kernels
    long long uploaded_pixels = 0;    // pixels copied into textures
    long long composed_pixels = 0;    // window pixels composed again (the whole window for a full frame)
    int presents = 0;                 // 1 when the frame was shown, 0 when nothing changed
    int layers_drawn = 0;             // layer copies made (once per composed rectangle a layer crosses)
    int layers_rasterised = 0;

    FrameStats& operator+=(const FrameStats& o) {
        rasterised_pixels += o.rasterised_pixels;
        uploaded_pixels += o.uploaded_pixels;
        composed_pixels += o.composed_pixels;
        presents += o.presents;
        layers_drawn += o.layers_drawn;
        layers_rasterised += o.layers_rasterised;
        return *this;
    }
};
