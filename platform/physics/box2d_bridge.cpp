/*
 * Turns loose points into polygons Box2D accepts, in two stages. convex_hull filters, sorts and
 * wraps the points, then convex_pieces cuts the hull down to Box2D's corner limit. Both work in
 * pixels, and an empty result means there is nothing to build.
 */
#include "platform/physics/box2d_bridge.h"

#include <algorithm>
#include <cmath>

namespace box2d_bridge {
namespace {

constexpr double WELD_PX = 0.5;
constexpr double MIN_AREA_PX2 = 1.0;

double cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum: the modulo closes the loop and abs makes the winding irrelevant. (0,0), (4,0),
// (0,3) sums to 12, so the area is 6.
double polygon_area(const std::vector<Vec2>& p) {
    double twice = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec2& a = p[i];
        const Vec2& b = p[(i + 1) % p.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return std::abs(twice) * 0.5;
}

}  // namespace

std::vector<Vec2> convex_hull(const std::vector<Vec2>& points) {
    std::vector<Vec2> pts;
    pts.reserve(points.size());
    // A NaN coordinate would break the strict ordering std::sort relies on.
    for (Vec2 p : points)
        if (std::isfinite(p.x) && std::isfinite(p.y)) pts.push_back(p);
    std::sort(pts.begin(), pts.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Merge near-duplicates so no hull edge is shorter than the weld distance.
    std::vector<Vec2> unique;
    // Points are compared with kept ones only: of x = 0, 0.4 and 0.8 on one line, 0.4 goes and 0.8
    // stays.
    for (Vec2 p : pts) {
        bool near = std::any_of(unique.begin(), unique.end(), [&](Vec2 q) { return p.distance_to(q) < WELD_PX; });
        if (!near) unique.push_back(p);
    }
    if (unique.size() < 3) return {};
    // Andrew's monotone chain; collinear points are dropped.
    std::vector<Vec2> hull(2 * unique.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < unique.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], unique[i]) <= 0) --k;
        hull[k++] = unique[i];
    }
    // The upper chain runs back from the last point; t stops it from popping corners of the lower
    // chain.
    for (std::size_t i = unique.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], unique[i - 1]) <= 0) --k;
        hull[k++] = unique[i - 1];
    }
    // The chain ends on its own starting point, so the repeat is cut off.
    hull.resize(k - 1);
    if (hull.size() < 3 || polygon_area(hull) < MIN_AREA_PX2) return {};
    return hull;
}

std::vector<std::vector<Vec2>> convex_pieces(const std::vector<Vec2>& hull) {
    std::vector<std::vector<Vec2>> pieces;
    if (hull.size() < 3) return pieces;
    if (hull.size() <= static_cast<std::size_t>(b2_maxPolygonVertices)) {
        pieces.push_back(hull);
        return pieces;
    }
    // A fan from the first corner: every piece of a convex polygon is convex.
    constexpr std::size_t SPAN = b2_maxPolygonVertices - 2;
    // Neighbouring pieces share the corner at end, so no gap opens between them. With a limit of
    // 8, a 12-corner hull gives corners 0 to 7, then 0 and 7 to 11.
    for (std::size_t start = 1; start + 1 < hull.size(); start += SPAN) {
        std::size_t end = std::min(start + SPAN, hull.size() - 1);
        std::vector<Vec2> piece{hull[0]};
        piece.insert(piece.end(), hull.begin() + static_cast<std::ptrdiff_t>(start),
                     hull.begin() + static_cast<std::ptrdiff_t>(end) + 1);
        if (piece.size() >= 3 && polygon_area(piece) >= MIN_AREA_PX2) pieces.push_back(std::move(piece));
    }
    return pieces;
}

}  // namespace box2d_bridge
