#pragma once
// Internal to platform/render: the cached Cairo patterns behind a Gradient.
#include <cairo.h>

#include "platform/render/gradient.h"

struct Gradient::Impl {
    Kind kind = Kind::None;
    Vec2 a, b, radii;
    std::vector<GradientStop> stops;
    bool precise = false;

    cairo_pattern_t* pattern = nullptr;  // linear, or radial when precise
    // A radial gradient rendered into a small picture and scaled up smoothly; `small_side` is
    // the picture's side without its one-pixel pad.
    cairo_pattern_t* small_pattern = nullptr;
    int small_side = 0;

    ~Impl();
    // The pattern to draw with, in user space, for a gradient shown `device_side` pixels across.
    cairo_pattern_t* pattern_for(double device_side);

private:
    void add_stops(cairo_pattern_t* p) const;
};
