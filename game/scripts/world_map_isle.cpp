#include "game/scripts/world_map_isle.h"

#include <algorithm>

namespace {
// Placements are shares of the painting: a point past its edge is read as that edge.
Vec2 read_share(const Value& v, Vec2 fallback) {
    const Vec2 p = read_vec2(v, fallback);
    return {std::clamp(p.x, 0.0, 1.0), std::clamp(p.y, 0.0, 1.0)};
}
}  // namespace

WorldMapIsle WorldMapIsle::from_value(const Value& v) {
    WorldMapIsle isle;
    isle.label_at = read_share(member(v, "label_at"), isle.label_at);
    isle.tint = read_color(member(v, "tint"), DEFAULT_TINT);
    isle.veil_center = read_share(member(v, "veil_center"), isle.veil_center);
    isle.veil_radius = read_share(member(v, "veil_radius"), isle.veil_radius);
    for (const Value& p : read_array(member(v, "steps"))) isle.steps.push_back(read_share(p, Vec2{0.5, 0.5}));
    return isle;
}
