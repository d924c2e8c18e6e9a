#pragma once
// Internal to the physics layer: unit conversion to and from Box2D, and the checks that keep
// degenerate geometry away from it (Box2D asserts on polygons without area).
#include <vector>

#include <box2d/box2d.h>

#include "platform/core/geometry.h"
#include "platform/physics/physics_world.h"

namespace box2d_bridge {

inline constexpr double METRES_PER_PIXEL = 1.0 / PhysicsWorld::PIXELS_PER_METRE;

inline b2Vec2 to_b2(Vec2 px) {
    return {static_cast<float>(px.x * METRES_PER_PIXEL), static_cast<float>(px.y * METRES_PER_PIXEL)};
}
inline Vec2 from_b2(const b2Vec2& m) {
    return {m.x * PhysicsWorld::PIXELS_PER_METRE, m.y * PhysicsWorld::PIXELS_PER_METRE};
}
inline float to_b2_length(double px) { return static_cast<float>(px * METRES_PER_PIXEL); }

// The convex hull of the points, counter-clockwise in Box2D's sense, with points closer than
// half a pixel merged; empty when the hull has fewer than three corners or no real area.
std::vector<Vec2> convex_hull(const std::vector<Vec2>& points);
// A convex polygon split into fans of at most b2_maxPolygonVertices corners, each with area.
std::vector<std::vector<Vec2>> convex_pieces(const std::vector<Vec2>& hull);

}  // namespace box2d_bridge
