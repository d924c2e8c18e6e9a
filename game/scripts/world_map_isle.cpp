#include "game/scripts/world_map_isle.h"

WorldMapIsle WorldMapIsle::from_value(const Value& v) {
    WorldMapIsle isle;
    isle.label_at = read_vec2(member(v, "label_at"), isle.label_at);
    isle.tint = read_color(member(v, "tint"), DEFAULT_TINT);
    isle.veil_center = read_vec2(member(v, "veil_center"), isle.veil_center);
    isle.veil_radius = read_vec2(member(v, "veil_radius"), isle.veil_radius);
    for (const Value& p : read_array(member(v, "steps"))) isle.steps.push_back(read_vec2(p, Vec2{0.5, 0.5}));
    return isle;
}
