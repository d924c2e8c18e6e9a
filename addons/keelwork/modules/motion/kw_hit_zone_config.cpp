/*
 * Builds a zone config from a loaded record, keeping a default wherever a field is missing.
 */
#include "addons/keelwork/modules/motion/kw_hit_zone_config.h"

std::shared_ptr<KWHitZoneConfig> KWHitZoneConfig::from_record(const Value& record) {
    auto c = std::make_shared<KWHitZoneConfig>();
    c->zone_id = read_name(member(record, "zone_id"));
    c->points = read_int(record, "points", 0);
    c->priority = read_int(record, "priority", 0);
    std::string kind = read_string(record, "shape_kind", "rectangle");
    // Any other word, a misspelt one included, leaves the kind at RECTANGLE.
    if (kind == "circle") c->shape_kind = ShapeKind::CIRCLE;
    else if (kind == "ellipse") c->shape_kind = ShapeKind::ELLIPSE;
    Vec2 size = read_vec2(member(record, "size"), c->size);
    // One bad part rejects the whole size, so 100 by 100 stays.
    if (std::isfinite(size.x) && std::isfinite(size.y)) c->size = size;
    return c;
}
