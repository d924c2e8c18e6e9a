/*
 * Keeps a collision shape in step with a config record, reports the bodies that enter it and
 * answers point queries. set_config() stores the record and _rebuild() makes the shape from it,
 * while contains_global_point() and the outline read the record afresh, so a record edited in
 * place changes them at once but the physics shape only after another set_config(). _usable()
 * decides whether the zone collides, contains points or is drawn. For the outline,
 * collect_layers() has _trace_outline() refresh the cached corners and then places the layer, and
 * _draw_outline() paints from that cache.
 */
#include "addons/keelwork/modules/motion/kw_hit_zone_component.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/circle_shape_2d.h"
#include "platform/physics/collision_shape_2d.h"
#include "platform/physics/convex_polygon_shape_2d.h"
#include "platform/physics/rectangle_shape_2d.h"
#include "platform/render/canvas.h"
#include "platform/render/layer.h"
#include "platform/ui/ui_root.h"

namespace {
constexpr double OUTLINE_WIDTH = 3;
constexpr double CROSS_ARM = 10;
constexpr double MAX_OUTLINE_EXTENT = 8192;  // a larger zone is not drawn: its layer would be huge
}  // namespace

// The shape node has to exist before _rebuild() runs, which at this point only disables it because
// there is no record yet.
KWHitZoneComponent::KWHitZoneComponent()
    : Area2D("KWHitZoneComponent"), _layer(std::make_unique<Layer>([this](Canvas& c) { _draw_outline(c); })) {
    _shape_node = make_child<CollisionShape2D>();
    _shape_node->set_name("CollisionShape");
    body_entered.connect(sigc::mem_fun(*this, &KWHitZoneComponent::_on_body_entered));
    _rebuild();
}

// Defined here, where Layer is a complete type: the header only forward declares it, and
// unique_ptr needs the full type to delete it.
KWHitZoneComponent::~KWHitZoneComponent() = default;

void KWHitZoneComponent::_enter_tree() {
    Area2D::_enter_tree();
    UiRoot::sources_changed(tree());
}

void KWHitZoneComponent::_exit_tree() {
    UiRoot::sources_changed(tree());
    Area2D::_exit_tree();
}

void KWHitZoneComponent::set_config(std::shared_ptr<KWHitZoneConfig> config) {
    _config = std::move(config);
    _rebuild();
}

// Stricter than is_valid(): a record with an id but a side of 0, or one that is not finite, is
// valid and still not usable.
bool KWHitZoneComponent::_usable() const {
    if (!_config || !_config->is_valid()) return false;
    Vec2 s = _config->normalized_size();
    return std::isfinite(s.x) && std::isfinite(s.y) && s.x > 0 && s.y > 0;
}

void KWHitZoneComponent::_rebuild() {
    if (!_config) {
        // The node is switched off but keeps its last shape, so get_collision_shape() may return
        // one even without a record.
        _shape_node->set_disabled(true);
        return;
    }
    Vec2 s = _config->normalized_size();
    std::shared_ptr<Shape2D> shape;
    switch (_config->shape_kind) {
        case KWHitZoneConfig::ShapeKind::RECTANGLE: shape = std::make_shared<RectangleShape2D>(s); break;
        case KWHitZoneConfig::ShapeKind::CIRCLE:
            // The smaller side is the diameter, so the circle fits inside the box: 100 by 60 gives
            // a radius of 30.
            shape = std::make_shared<CircleShape2D>(std::min(s.x, s.y) / 2);
            break;
        case KWHitZoneConfig::ShapeKind::ELLIPSE: {
            std::vector<Vec2> corners;
            corners.reserve(ELLIPSE_CORNERS);
            for (int i = 0; i < ELLIPSE_CORNERS; ++i) {
                // The corners lie on the curve and the sides cut inside it, by up to about 0.5% of
                // the radius, so a point that contains_global_point() accepts can lie just outside
                // this polygon.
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
// Without a record the result is -1, below the 0 a record has by default.
int64_t KWHitZoneComponent::get_zone_priority() const { return _config ? _config->priority : -1; }
std::shared_ptr<Shape2D> KWHitZoneComponent::get_collision_shape() const { return _shape_node->shape(); }

bool KWHitZoneComponent::contains_global_point(Vec2 point) const {
    if (!_usable()) return false;
    const Transform2D& t = global_transform();
    // A transform squashed flat has no usable inverse. The negated comparison also turns away a
    // NaN determinant.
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
            // With a size of 200 by 100 the halves are 100 and 50: (60, 30) gives 0.36 + 0.36 =
            // 0.72 and is inside, (80, 40) gives 0.64 + 0.64 = 1.28 and is outside.
            double u = p.x / half.x, v = p.y / half.y;
            return u * u + v * v <= 1.0;
        }
    }
    return false;
}

void KWHitZoneComponent::preview_activate() {
    // Asks for is_valid() and not _usable(), so a zone with an id but no area can still announce
    // itself.
    if (!_config || !_config->is_valid()) return;
    preview_selected.emit(_config->zone_id, _config->points, _config->priority);
}

void KWHitZoneComponent::_on_body_entered(PhysicsBody2D* body) {
    if (!body || !_config || !_config->is_valid()) return;
    body_entered_zone.emit(_config->zone_id, _config->points, _config->priority, body);
}

// --- The debug outline ---

bool KWHitZoneComponent::_trace_outline(const Transform2D& g) {
    Vec2 size = _config->normalized_size();
    const double linear[4] = {g.a, g.b, g.c, g.d};
    bool same = _traced && std::equal(linear, linear + 4, _traced_linear) && _traced_kind == _config->shape_kind &&
                _traced_size == size && _traced_color == debug_color;
    // A refusal is remembered too: an outline found too large was left empty, so the same input
    // returns false here without being traced again.
    if (same) return !_outline.empty();
    _traced = true;
    std::copy(linear, linear + 4, _traced_linear);
    _traced_kind = _config->shape_kind;
    _traced_size = size;
    _traced_color = debug_color;
    _outline.clear();
    Vec2 half = size * 0.5;
    // The corners are turned and scaled here, before any stroke is applied, which is why the line
    // width does not scale with the zone.
    if (_traced_kind == KWHitZoneConfig::ShapeKind::RECTANGLE) {
        for (Vec2 corner : {Vec2{-half.x, -half.y}, Vec2{half.x, -half.y}, Vec2{half.x, half.y}, Vec2{-half.x, half.y}})
            _outline.push_back(g.basis_xform(corner));
    } else {
        Vec2 radii = _traced_kind == KWHitZoneConfig::ShapeKind::CIRCLE ? Vec2{1, 1} * std::min(half.x, half.y) : half;
        for (int i = 0; i < OUTLINE_CORNERS; ++i) {
            double t = 2 * std::numbers::pi * i / OUTLINE_CORNERS;
            _outline.push_back(g.basis_xform({radii.x * std::cos(t), radii.y * std::sin(t)}));
        }
    }
    // The bounds start from the cross, so a zone smaller than the cross still gets a layer that
    // holds all of it.
    double l = -CROSS_ARM, t = -CROSS_ARM, r = CROSS_ARM, b = CROSS_ARM;
    for (Vec2 p : _outline) {
        l = std::min(l, p.x);
        t = std::min(t, p.y);
        r = std::max(r, p.x);
        b = std::max(b, p.y);
    }
    // Half the stroke plus 2 spare units. An unrotated 100 by 60 zone at scale 1 has l = -50 and t
    // = -30, so with a pad of 3.5 the bounds start at (-54, -34) and measure 108 by 68.
    double pad = OUTLINE_WIDTH / 2 + 2;
    _outline_bounds = Rect2(std::floor(l - pad), std::floor(t - pad), 0, 0);
    _outline_bounds.size = {std::ceil(r + pad) - _outline_bounds.position.x, std::ceil(b + pad) - _outline_bounds.position.y};
    if (!std::isfinite(_outline_bounds.size.x) || !std::isfinite(_outline_bounds.size.y) ||
        _outline_bounds.size.x > MAX_OUTLINE_EXTENT || _outline_bounds.size.y > MAX_OUTLINE_EXTENT) {
        _outline.clear();
        return false;
    }
    // Layer units count from the corner of the bounds, so the corners can be shifted only once the
    // bounds are final.
    for (Vec2& p : _outline) p -= _outline_bounds.position;
    _layer->queue_redraw();
    return true;
}

bool KWHitZoneComponent::collect_layers(std::vector<Layer*>& out) {
    if (!_debug_visible || !_usable()) return true;
    const Transform2D& g = global_transform();
    if (!_trace_outline(g)) return true;
    // Moving the zone moves the cached outline; turning or scaling it traced it again above.
    _layer->set_rect({g.origin() + _outline_bounds.position, _outline_bounds.size});
    out.push_back(_layer.get());
    return true;
}

void KWHitZoneComponent::_draw_outline(Canvas& canvas) const {
    if (_outline.empty()) return;
    Color fill = _traced_color;
    // The fill takes 18% of the colour's own alpha, so a translucent debug_color gives a fainter
    // fill as well.
    fill.a *= 0.18;
    canvas.fill_polygon(_outline, fill);
    canvas.draw_polyline(_outline, _traced_color, Stroke(OUTLINE_WIDTH, LineCap::Round, LineJoin::Round), true);
    // The zone's origin in layer units: (54, 34) for bounds that start at (-54, -34).
    Vec2 o = -_outline_bounds.position;
    Stroke cross(2, LineCap::Round);
    canvas.draw_line(o - Vec2{CROSS_ARM, 0}, o + Vec2{CROSS_ARM, 0}, _traced_color, cross);
    canvas.draw_line(o - Vec2{0, CROSS_ARM}, o + Vec2{0, CROSS_ARM}, _traced_color, cross);
}
