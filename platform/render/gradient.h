#pragma once
// A linear or radial colour gradient in the coordinates of the canvas it is drawn on. A cheap
// handle: copies share the stops and the cached pattern, so make one and reuse it.
#include <memory>
#include <vector>

#include "platform/core/geometry.h"

struct GradientStop {
    double offset = 0;  // 0..1 along the gradient
    Color color;
};

class Gradient {
public:
    enum class Kind { None, Linear, Radial };

    Gradient() = default;
    // From `from` (offset 0) to `to` (offset 1); colours pad beyond both ends.
    static Gradient linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops);
    // From the centre (offset 0) to the ellipse of these radii (offset 1), padded beyond.
    // Radial fills cost about ten times a linear one per pixel, so by default they are rendered
    // small once and scaled up smoothly; `precise` draws them exactly instead.
    static Gradient radial(Vec2 center, Vec2 radii, std::vector<GradientStop> stops, bool precise = false);
    static Gradient radial(Vec2 center, double radius, std::vector<GradientStop> stops, bool precise = false) {
        return radial(center, Vec2(radius, radius), std::move(stops), precise);
    }

    Kind kind() const;
    bool is_null() const { return !_impl; }
    const std::vector<GradientStop>& stops() const;
    Vec2 start() const;   // linear: from; radial: centre
    Vec2 end() const;     // linear: to
    Vec2 radii() const;   // radial
    bool precise() const;

    struct Impl;
    Impl* impl() const { return _impl.get(); }

private:
    std::shared_ptr<Impl> _impl;
};
