#pragma once
// A scoring area built from a KWHitZoneConfig: it announces every body entering it with the
// zone's id, points and priority, answers whether a point lies inside (edges count), and can
// announce itself on request as a hit would. The ellipse is traced by ELLIPSE_CORNERS corners
// for the physics world; containment is exact for every kind. A zone with an invalid record, or
// with no area, collides with nothing and contains nothing.
#include <memory>

#include "addons/keelwork/modules/motion/kw_hit_zone_config.h"
#include "platform/physics/area_2d.h"

class CollisionShape2D;
class PhysicsBody2D;
class Shape2D;

class KWHitZoneComponent : public Area2D {
public:
    static constexpr int ELLIPSE_CORNERS = 32;

    KWHitZoneComponent();
    const char* kind() const override { return "KWHitZoneComponent"; }

    // Assigning a record, or the same one again after changing it, rebuilds the zone at once.
    void set_config(std::shared_ptr<KWHitZoneConfig> config);
    const std::shared_ptr<KWHitZoneConfig>& get_config() const { return _config; }
    bool debug_visible() const { return _debug_visible; }
    // The outline is for a debug drawer to show; this only sets the flag it reads.
    void set_debug_visible(bool visible) { _debug_visible = visible; }

    Name get_zone_id() const;
    int64_t get_points() const;
    int64_t get_zone_priority() const;
    std::shared_ptr<Shape2D> get_collision_shape() const;
    CollisionShape2D* collision_shape_node() const { return _shape_node; }
    bool contains_global_point(Vec2 point) const;
    // Emits preview_selected as a hit would; nothing for a zone without a valid record.
    void preview_activate();
    void _on_body_entered(PhysicsBody2D* body);

    Signal<Name, int64_t, int64_t> preview_selected;                      // (zone_id, points, priority)
    Signal<Name, int64_t, int64_t, PhysicsBody2D*> body_entered_zone;     // (..., body)

private:
    void _rebuild();
    bool _usable() const;

    std::shared_ptr<KWHitZoneConfig> _config;
    CollisionShape2D* _shape_node = nullptr;
    bool _debug_visible = false;
};
