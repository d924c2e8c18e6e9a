/*
 * Turns a press, pull and release on a frozen body into an impulse request, and draws the aim
 * meanwhile. Platform events are translated into PointerInput, and unhandled_pointer_input passes
 * them to _try_begin, _update_aim and _finish_aim, letting through only the pointer that owns the
 * aim. The direction shown and the impulse sent both come from _shot_direction, so the guide
 * points where the shot will go. _update_aim stores what the layer should show, and _draw_aim
 * reads only that and the settings. The aim's state is cleared before the cancel or shot signal
 * goes out, so listeners find the component idle.
 */
#include "addons/keelwork/modules/motion/kw_drag_shot_component.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/physics/rigid_body_2d.h"
#include "platform/render/canvas.h"
#include "platform/render/layer.h"
#include "platform/ui/ui_root.h"

namespace {
constexpr double DEG = std::numbers::pi / 180.0;
constexpr Vec2 UP{0, -1};
// The look: widths and sizes in layout units.
constexpr double TRACK_WIDTH = 6;
constexpr double POWER_WIDTH = 12;
constexpr double DOT_RADIUS = 5;
constexpr double DOT_SPACING = 24;
constexpr double ARROW_LENGTH = 30;
constexpr double ARROW_HALF_WIDTH = 17;
constexpr double MAX_EXTENT = 4096;  // a layer no larger than this, whatever the settings

// Signed angle from `from` to `to`, positive clockwise on screen.
double signed_angle(Vec2 from, Vec2 to) {
    // The cross product over the dot product, so neither vector needs unit length. With y down the
    // screen, from (0, -1) to (1, 0) gives +90 degrees.
    return std::atan2(from.x * to.y - from.y * to.x, from.dot(to));
}
Vec2 rotated(Vec2 v, double radians) {
    double c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

KWDragShotComponent::KWDragShotComponent()
    : Node("KWDragShotComponent"), _layer(std::make_unique<Layer>([this](Canvas& c) { _draw_aim(c); })) {}

// Defined here, where Layer is a complete type, because the header only declares it and unique_ptr
// needs the whole type to delete it.
KWDragShotComponent::~KWDragShotComponent() = default;

void KWDragShotComponent::_enter_tree() { UiRoot::sources_changed(tree()); }

void KWDragShotComponent::_exit_tree() { UiRoot::sources_changed(tree()); }

Vec2 KWDragShotComponent::constrain_direction(Vec2 direction) const {
    Vec2 forward = forward_direction.normalized();
    if (direction == Vec2{} || forward == Vec2{}) return direction;
    // A limit that is not finite becomes 0, which holds every shot to exactly forward; 180 lets
    // any direction through.
    double limit = std::clamp(std::isfinite(max_aim_angle) ? max_aim_angle : 0.0, 0.0, 180.0) * DEG;
    double angle = signed_angle(forward, direction);
    if (std::abs(angle) <= limit) return direction;
    return rotated(forward, angle >= 0 ? limit : -limit);
}

Vec2 KWDragShotComponent::_shot_direction(Vec2 drag) const { return constrain_direction((-drag).normalized()); }

Vec2 KWDragShotComponent::calculate_impulse(Vec2 drag) const {
    double length = drag.length();
    // The test for 0 matters when min_drag_distance is 0 or less: a pull without length has no
    // direction to shoot in.
    if (!std::isfinite(length) || length < min_drag_distance || length == 0) return {};
    double span = max_drag_distance - min_drag_distance;
    // With the defaults a pull of 142 gives (142 - 24) / 236 = 0.5 and an impulse of 775. If the
    // two distances leave no span, any accepted pull shoots at full impulse.
    double t = span > 0 ? std::clamp((length - min_drag_distance) / span, 0.0, 1.0) : 1.0;
    double size = t >= 1.0 ? max_impulse : min_impulse + (max_impulse - min_impulse) * t;
    return _shot_direction(drag) * size;
}

double KWDragShotComponent::calculate_aim_offset_degrees(Vec2 drag) const {
    Vec2 dir = _shot_direction(drag);
    if (dir == Vec2{}) return 0.0;
    Vec2 forward = forward_direction.normalized();
    return signed_angle(forward == Vec2{} ? UP : forward, dir) / DEG;
}

RigidBody2D* KWDragShotComponent::get_projectile() const {
    return projectile_path.empty() ? nullptr : get_node_as<RigidBody2D>(projectile_path);
}

void KWDragShotComponent::set_enabled(bool on) {
    // The signal goes out before _enabled is written, so the value asked for here wins over one a
    // listener sets meanwhile.
    if (!on && _aiming) _end_cancelled();
    _enabled = on;
}

void KWDragShotComponent::cancel_aim() {
    if (_aiming) _end_cancelled();
}

void KWDragShotComponent::_end_aim() {
    _aiming = false;
    _owner = MOUSE_POINTER;
    _aimed.reset();
}

void KWDragShotComponent::_end_cancelled() {
    _end_aim();
    aim_cancelled.emit();
}

bool KWDragShotComponent::_try_begin(Vec2 position, int pointer) {
    if (!_enabled || _aiming) return false;
    RigidBody2D* projectile = get_projectile();
    // Only a frozen body can be aimed, so a press on one already in motion is left for others to
    // take.
    if (!projectile || !projectile->is_frozen()) return false;
    Vec2 centre = projectile->global_position();
    if (!(position.distance_to(centre) <= touch_radius)) return false;
    _aiming = true;
    _owner = pointer;
    _press = position;
    _contact_offset = position - centre;
    _aimed = Handle<RigidBody2D>(projectile);
    // Clears what the last aim showed, so the ring starts empty until the pointer moves.
    _shown_direction = {};
    _shown_strength = 0;
    _shown_armed = false;
    _layer->queue_redraw();
    aim_started.emit();
    return true;
}

void KWDragShotComponent::_update_aim(Vec2 position) {
    if (!_aiming) return;
    Vec2 pull = position - _press;
    // Measured from no pull at all, unlike the impulse, which starts at min_drag_distance: a pull
    // of 130 shows 0.5 while the impulse is about 0.45 of the way up.
    double strength = max_drag_distance > 0 ? std::min(1.0, pull.length() / max_drag_distance) : 1.0;
    Vec2 direction = _shot_direction(pull);
    bool armed = pull.length() >= min_drag_distance && pull != Vec2{};
    if (direction != _shown_direction || strength != _shown_strength || armed != _shown_armed) {
        _shown_direction = direction;
        _shown_strength = strength;
        _shown_armed = armed;
        _layer->queue_redraw();
    }
    // Sent for every move, even when nothing shown has changed, as when pulling further straight
    // back past max_drag_distance.
    aim_changed.emit(direction, strength);
}

void KWDragShotComponent::_finish_aim(Vec2 position) {
    if (!_aiming) return;
    Vec2 pull = position - _press;
    // The same test as for _shown_armed, so the ring's short-pull colour tells truly that a
    // release would cancel.
    if (!(pull.length() >= min_drag_distance) || pull == Vec2{}) {
        _end_cancelled();
        return;
    }
    _end_aim();
    // Switched off before the signal, so a listener that calls set_enabled(true) at once is not
    // overruled afterwards.
    _enabled = false;
    shot_requested.emit(calculate_impulse(pull));
}

bool KWDragShotComponent::unhandled_input(const InputEvent& event) {
    PointerInput input;
    input.pointer = event.pointer_index < 0 ? MOUSE_POINTER : event.pointer_index;
    input.position = event.position;
    switch (event.type) {
        case InputType::PointerPress: input.action = PointerAction::Press; break;
        case InputType::PointerMove:
            // A move with nothing pressed is hovering, not a drag, and stays available to others.
            if (!event.pressed) return false;
            input.action = PointerAction::Drag;
            break;
        case InputType::PointerRelease: input.action = PointerAction::Release; break;
        case InputType::PointerCancel: input.action = PointerAction::Cancel; break;
        default: return false;
    }
    return unhandled_pointer_input(input);
}

bool KWDragShotComponent::unhandled_pointer_input(const PointerInput& input) {
    bool mouse = input.pointer == MOUSE_POINTER;
    switch (input.action) {
        case PointerAction::Press:
            if (mouse && !input.primary_button) return false;
            return _try_begin(input.position, input.pointer);
        case PointerAction::Drag:
            if (!_aiming || input.pointer != _owner) return false;
            _update_aim(input.position);
            return true;
        case PointerAction::Release:
            if (!_aiming || input.pointer != _owner || (mouse && !input.primary_button)) return false;
            _finish_aim(input.position);
            return true;
        case PointerAction::Cancel:
            if (!_aiming || input.pointer != _owner) return false;
            cancel_aim();
            return true;
    }
    return false;
}

// --- The ring and the guide ---

double KWDragShotComponent::_aim_extent() const {
    // The larger of ring and guide sets half the layer's side. With the defaults that is 220 + 17
    // + 4 = 241, so the layer is 482 square.
    double ring = std::isfinite(touch_radius) ? std::abs(touch_radius) + POWER_WIDTH : 0;
    double guide = std::isfinite(direction_guide_length) ? std::abs(direction_guide_length) + ARROW_HALF_WIDTH : 0;
    return std::ceil(std::min(std::max(ring, guide) + 4, MAX_EXTENT));
}

bool KWDragShotComponent::collect_layers(std::vector<Layer*>& out) {
    RigidBody2D* projectile = _aimed.get();
    if (!show_aim_guides || !_aiming || !projectile) return true;
    double extent = _aim_extent();
    // Following the projectile moves the cached pixels; a new size draws them again.
    Vec2 centre = projectile->global_position();
    _layer->set_rect({centre - Vec2{extent, extent}, {2 * extent, 2 * extent}});
    out.push_back(_layer.get());
    return true;
}

void KWDragShotComponent::_draw_aim(Canvas& canvas) const {
    double extent = _aim_extent();
    Vec2 c{extent, extent};
    double radius = std::min(std::abs(touch_radius), MAX_EXTENT);
    if (radius > 0) {
        canvas.stroke_circle(c, radius, ring_track_color, Stroke(TRACK_WIDTH));
        if (_shown_strength > 0) {
            double s = _shown_strength;
            // Two blends meet at half strength: 0.25 is midway from weak to middle, 0.75 midway
            // from middle to full.
            Color power = !_shown_armed ? short_pull_color
                          : s < 0.5     ? weak_power_color.lerp(middle_power_color, s * 2)
                                        : middle_power_color.lerp(full_power_color, s * 2 - 1);
            // Angle 0 points right, so a quarter turn back starts the arc at the top.
            double start = -std::numbers::pi / 2;
            canvas.draw_arc(c, radius, start, start + 2 * std::numbers::pi * _shown_strength, power,
                            Stroke(POWER_WIDTH, LineCap::Round));
        }
    }
    double length = std::min(std::abs(direction_guide_length), MAX_EXTENT);
    if (!_shown_armed || _shown_direction == Vec2{} || !(length > 0)) return;
    Vec2 d = _shown_direction.normalized();
    Vec2 side{-d.y, d.x};
    // Dots out from the projectile, fading in toward the arrowhead at the guide's end.
    double dots_end = std::max(0.0, length - ARROW_LENGTH - DOT_SPACING / 2);
    // Dots stop short of the arrowhead: at the default length of 220 the end is 178, which gives
    // seven dots, the last at 168.
    for (double t = DOT_SPACING; t <= dots_end; t += DOT_SPACING) {
        Color dot = guide_color;
        dot.a *= 0.35 + 0.65 * (t / length);
        canvas.fill_circle(c + d * t, DOT_RADIUS, dot);
    }
    Vec2 tip = c + d * length;
    Vec2 base = tip - d * ARROW_LENGTH;
    const Vec2 arrow[] = {tip, base + side * ARROW_HALF_WIDTH, base - side * ARROW_HALF_WIDTH};
    canvas.fill_polygon(arrow, guide_color);
}
