#pragma once
// A scoring zone's identity, worth, rank and shape. Loadable as a "kw_hit_zone_config" record
// ("shape_kind": "rectangle", "circle" or "ellipse").
#include <cstdint>
#include <memory>

#include "platform/core/geometry.h"
#include "platform/core/name.h"
#include "platform/core/value.h"

class KWHitZoneConfig {
public:
    static constexpr const char* RECORD_TYPE = "kw_hit_zone_config";
    enum class ShapeKind { RECTANGLE, CIRCLE, ELLIPSE };

    Name zone_id;
    int64_t points = 0;
    int64_t priority = 0;
    ShapeKind shape_kind = ShapeKind::RECTANGLE;
    Vec2 size{100, 100};  // full width and height; negative parts count as their size

    Vec2 normalized_size() const { return {std::abs(size.x), std::abs(size.y)}; }
    bool is_valid() const { return !zone_id.empty(); }

    static std::shared_ptr<KWHitZoneConfig> from_record(const Value& record);
};
