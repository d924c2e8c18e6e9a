#pragma once
// A scoring area built from a KWHitZoneConfig: it announces every body entering it with the
// zone's id, points and priority, answers whether a point lies inside (edges count), and can
// announce itself on request as a hit would. The ellipse is traced by ELLIPSE_CORNERS corners
// for the physics world; containment is exact for every kind. A zone with an invalid record, or
// with no area, collides with nothing and contains nothing.
//
// With `debug_visible` on, its outline shows where it lies: the exact shape (the circle and the
// ellipse traced finely, not by the physics polygon) filled faintly in `debug_color`, outlined
// in it at a fixed width however the zone is scaled, with a cross on its origin. The outline is
// one cached layer that follows the zone's position for free and is drawn again only when the
// zone turns, scales or changes its shape.
#include <memory>
#include <vector>

#include "addons/keelwork/modules/motion/kw_hit_zone_config.h"
#include "platform/physics/area_2d.h"
#include "platform/render/layer_source.h"

class Canvas;
class CollisionShape2D;
class Layer;
class PhysicsBody2D;
class Shape2D;

class KWHitZoneComponent : public Area2D, public LayerSource {
public:
    static constexpr int ELLIPSE_CORNERS = 32;
    static constexpr int OUTLINE_CORNERS = 96;  // of a drawn circle or ellipse

    KWHitZoneComponent();
    ~KWHitZoneComponent() override;
    const char* kind() const override { return "KWHitZoneComponent"; }

    // Assigning a record, or the same one again after changing it, rebuilds the zone at once.
    void set_config(std::shared_ptr<KWHitZoneConfig> config);
    const std::shared_ptr<KWHitZoneConfig>& get_config() const { return _config; }
    bool debug_visible() const { return _debug_visible; }
    void set_debug_visible(bool visible) { _debug_visible = visible; }
    Color debug_color{0.3, 0.85, 1.0, 1.0};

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

    bool collect_layers(std::vector<Layer*>& out) override;
    // The outline's layer (tests look at it).
    Layer& debug_layer() const { return *_layer; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    void _rebuild();
    bool _usable() const;
    bool _trace_outline(const Transform2D& global);
    void _draw_outline(Canvas& canvas) const;

    std::shared_ptr<KWHitZoneConfig> _config;
    CollisionShape2D* _shape_node = nullptr;
    bool _debug_visible = false;

    // The outline as last traced: what it was traced from, and its corners in layer units.
    std::unique_ptr<Layer> _layer;
    bool _traced = false;
    double _traced_linear[4] = {0, 0, 0, 0};
    KWHitZoneConfig::ShapeKind _traced_kind = KWHitZoneConfig::ShapeKind::RECTANGLE;
    Vec2 _traced_size;
    Color _traced_color;
    Rect2 _outline_bounds;  // around the zone's origin, in global units
    std::vector<Vec2> _outline;
};
