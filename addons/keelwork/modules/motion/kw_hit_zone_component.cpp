#include "addons/keelwork/modules/motion/kw_hit_zone_component.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/circle_shape_2d.h"
#include "platform/physics/collision_shape_2d.h"
#include "platform/physics/convex_polygon_shape_2d.h"
#include "platform/physics/rectangle_shape_2d.h"

KWHitZoneComponent::KWHitZoneComponent() : Area2D("KWHitZoneComponent") {
    _shape_node = make_child<CollisionShape2D>();
    _shape_node->set_name("CollisionShape");
    body_entered.connect(sigc::mem_fun(*this, &KWHitZoneComponent::_on_body_entered));
    _rebuild();
}

void KWHitZoneComponent::set_config(std::shared_ptr<KWHitZoneConfig> config) {
    _config = std::move(config);
    _rebuild();
}

bool KWHitZoneComponent::_usable() const {
    if (!_config || !_config->is_valid()) return false;
    Vec2 s = _config->normalized_size();
    return std::isfinite(s.x) && std::isfinite(s.y) && s.x > 0 && s.y > 0;
}

void KWHitZoneComponent::_rebuild() {
    if (!_config) {
        _shape_node->set_disabled(true);
        return;
    }
    Vec2 s = _config->normalized_size();
    std::shared_ptr<Shape2D> shape;
    switch (_config->shape_kind) {
        case KWHitZoneConfig::ShapeKind::RECTANGLE: shape = std::make_shared<RectangleShape2D>(s); break;
        case KWHitZoneConfig::ShapeKind::CIRCLE:
            shape = std::make_shared<CircleShape2D>(std::min(s.x, s.y) / 2);
            break;
        case KWHitZoneConfig::ShapeKind::ELLIPSE: {
            std::vector<Vec2> corners;
            corners.reserve(ELLIPSE_CORNERS);
            for (int i = 0; i < ELLIPSE_CORNERS; ++i) {
                double t = 2 * std::numbers::pi * i / ELLIPSE_CORNERS;
                corners.push_back({s.x / 2 * std::cos(t), s.y / 2 * std::sin(t)});
            }
            shape = std::make_shared<ConvexPolygonShape2D>(std::move(corners));
            break;
        }
    }
    // Disable first so the new shape is built once, and only when it is usable.
    _shape_node->set_disabled(true);
    _shape_node->set_shape(std::move(shape));
    _shape_node->set_disabled(!_usable());
}

Name KWHitZoneComponent::get_zone_id() const { return _config ? _config->zone_id : Name(); }
int64_t KWHitZoneComponent::get_points() const { return _config ? _config->points : 0; }
int64_t KWHitZoneComponent::get_zone_priority() const { return _config ? _config->priority : -1; }
std::shared_ptr<Shape2D> KWHitZoneComponent::get_collision_shape() const { return _shape_node->shape(); }

bool KWHitZoneComponent::contains_global_point(Vec2 point) const {
    if (!_usable()) return false;
    const Transform2D& t = global_transform();
    if (!(std::abs(t.determinant()) > 1e-12)) return false;
    Vec2 p = t.inverse().xform(point);
    Vec2 half = _config->normalized_size() * 0.5;
    switch (_config->shape_kind) {
        case KWHitZoneConfig::ShapeKind::RECTANGLE: return std::abs(p.x) <= half.x && std::abs(p.y) <= half.y;
        case KWHitZoneConfig::ShapeKind::CIRCLE: {
            double r = std::min(half.x, half.y);
            return p.length_squared() <= r * r;
        }
        case KWHitZoneConfig::ShapeKind::ELLIPSE: {
            double u = p.x / half.x, v = p.y / half.y;
            return u * u + v * v <= 1.0;
        }
    }
    return false;
}

void KWHitZoneComponent::preview_activate() {
    if (!_config || !_config->is_valid()) return;
    preview_selected.emit(_config->zone_id, _config->points, _config->priority);
}

void KWHitZoneComponent::_on_body_entered(PhysicsBody2D* body) {
    if (!body || !_config || !_config->is_valid()) return;
    body_entered_zone.emit(_config->zone_id, _config->points, _config->priority, body);
}
