/*
 * Builds gradients and the Cairo patterns that paint them. The factories check their input and
 * clean the stops once; bad input gives a null gradient, for which the accessors answer defaults.
 * A pattern is made when pattern_for() first needs it and kept in the Impl that copies share, so
 * one built through one copy serves the others.
 */
#include "platform/render/gradient.h"

#include <algorithm>
#include <cmath>

#include "platform/render/gradient_impl.h"

namespace {
// A NaN offset would break the ordering the sort relies on, so non-finite ones become 0 first.
// Stops of equal offset keep their given order: red then blue, both at 0.5, make a hard edge.
std::vector<GradientStop> sorted(std::vector<GradientStop> stops) {
    for (auto& s : stops) s.offset = std::isfinite(s.offset) ? std::clamp(s.offset, 0.0, 1.0) : 0.0;
    std::stable_sort(stops.begin(), stops.end(), [](const auto& x, const auto& y) { return x.offset < y.offset; });
    return stops;
}
bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

Gradient Gradient::linear(Vec2 from, Vec2 to, std::vector<GradientStop> stops) {
    Gradient g;
    if (!finite(from) || !finite(to) || stops.empty()) return g;
    g._impl = std::make_shared<Impl>();
    g._impl->kind = Kind::Linear;
    g._impl->a = from;
    g._impl->b = to;
    g._impl->stops = sorted(std::move(stops));
    return g;
}

Gradient Gradient::radial(Vec2 center, Vec2 radii, std::vector<GradientStop> stops, bool precise) {
    Gradient g;
    // pattern_for() divides by the radii, so they must be positive; NaN <= 0 is false, which
    // leaves NaN to finite().
    if (!finite(center) || !finite(radii) || radii.x <= 0 || radii.y <= 0 || stops.empty()) return g;
    g._impl = std::make_shared<Impl>();
    g._impl->kind = Kind::Radial;
    g._impl->a = center;
    g._impl->radii = radii;
    g._impl->stops = sorted(std::move(stops));
    g._impl->precise = precise;
    return g;
}

Gradient::Kind Gradient::kind() const { return _impl ? _impl->kind : Kind::None; }
const std::vector<GradientStop>& Gradient::stops() const {
    static const std::vector<GradientStop> none;
    return _impl ? _impl->stops : none;
}
Vec2 Gradient::start() const { return _impl ? _impl->a : Vec2{}; }
Vec2 Gradient::end() const { return _impl ? _impl->b : Vec2{}; }
Vec2 Gradient::radii() const { return _impl ? _impl->radii : Vec2{}; }
bool Gradient::precise() const { return _impl && _impl->precise; }

Gradient::Impl::~Impl() {
    if (pattern) cairo_pattern_destroy(pattern);
    if (small_pattern) cairo_pattern_destroy(small_pattern);
}

void Gradient::Impl::add_stops(cairo_pattern_t* p) const {
    for (const auto& s : stops) cairo_pattern_add_color_stop_rgba(p, s.offset, s.color.r, s.color.g, s.color.b, s.color.a);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
}

// The Impl keeps ownership of the result. For a radial gradient that is not precise, a later call
// with another size may destroy the pattern returned earlier.
cairo_pattern_t* Gradient::Impl::pattern_for(double device_side) {
    if (kind == Kind::Linear) {
        if (!pattern) {
            pattern = cairo_pattern_create_linear(a.x, a.y, b.x, b.y);
            add_stops(pattern);
        }
        return pattern;
    }
    if (precise) {
        if (!pattern) {
            // A circle of radius 1 stretched to the ellipse.
            pattern = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
            add_stops(pattern);
            cairo_matrix_t m;
            // The step added last applies first: with centre (100, 50) and radii (40, 20), the
            // point (140, 50) moves to (40, 0), then scales to (1, 0) on the unit circle.
            cairo_matrix_init_scale(&m, 1.0 / radii.x, 1.0 / radii.y);
            cairo_matrix_translate(&m, -a.x, -a.y);
            cairo_pattern_set_matrix(pattern, &m);
        }
        return pattern;
    }
    // A third of the shown size is indistinguishable from the exact fill once smoothed.
    int side = std::clamp(static_cast<int>(std::ceil(device_side / 3.0)), 8, 384);
    // Sizes rounding to one side share a picture: 298 to 300 all give 100.
    if (small_pattern && small_side == side) return small_pattern;
    if (small_pattern) cairo_pattern_destroy(small_pattern);
    // One pixel of pad on every edge lies beyond the last stop, so padding outside the picture
    // repeats the last colour exactly.
    int full = side + 2;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, full, full);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* r = cairo_pattern_create_radial(full / 2.0, full / 2.0, 0, full / 2.0, full / 2.0, side / 2.0);
    add_stops(r);
    cairo_set_source(cr, r);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_pattern_destroy(r);
    cairo_destroy(cr);
    small_pattern = cairo_pattern_create_for_surface(s);
    // The pattern holds its own reference to the surface.
    cairo_surface_destroy(s);
    cairo_pattern_set_extend(small_pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(small_pattern, CAIRO_FILTER_BILINEAR);
    // User space -> picture: the ellipse's box maps onto the picture's middle `side` pixels.
    cairo_matrix_t m;
    // Read from the last step up: corner to origin, scale, then skip the pad. With a.x 100,
    // radii.x 40 and side 100, x 60 lands on 1 and x 140 on 101.
    cairo_matrix_init_translate(&m, 1.0, 1.0);
    cairo_matrix_scale(&m, side / (2 * radii.x), side / (2 * radii.y));
    cairo_matrix_translate(&m, -(a.x - radii.x), -(a.y - radii.y));
    cairo_pattern_set_matrix(small_pattern, &m);
    small_side = side;
    return small_pattern;
}
