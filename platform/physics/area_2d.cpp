/*
 * Turns the world's contacts between single shapes into one enter and one exit per body, by
 * counting contacts for each body in _overlaps. The list is updated before a signal goes out, so
 * receivers see the new state.
 */
#include "platform/physics/area_2d.h"

#include <algorithm>

#include "platform/physics/physics_body_2d.h"

Area2D::Area2D(std::string name) : CollisionObject2D(std::move(name)) {}

void Area2D::set_monitoring(bool on) {
    if (on == _monitoring) return;
    _monitoring = on;
    // Bodies inside are forgotten without a body_exited.
    _overlaps.clear();
    // Fresh fixtures make the world report again what already overlaps.
    if (on) _rebuild_all_shapes();
}

std::vector<PhysicsBody2D*> Area2D::overlapping_bodies() const {
    std::vector<PhysicsBody2D*> out;
    for (const Overlap& o : _overlaps)
        if (PhysicsBody2D* b = o.body.get()) out.push_back(b);
    return out;
}

bool Area2D::overlaps_body(const PhysicsBody2D* body) const {
    return body && std::any_of(_overlaps.begin(), _overlaps.end(),
                               [&](const Overlap& o) { return o.body.get() == body; });
}

void Area2D::_contact_began(const PhysicsContact& contact) {
    if (!_monitoring) return;
    auto* body = dynamic_cast<PhysicsBody2D*>(contact.collider);
    if (!body) return;
    const void* key = contact.collider;
    for (Overlap& o : _overlaps)
        if (o.key == key) {
            // A body with two shapes inside has a count of 2; it exits when both contacts have
            // ended.
            ++o.count;
            return;
        }
    _overlaps.push_back({key, Handle<PhysicsBody2D>(body), 1});
    body_entered.emit(body);
}

void Area2D::_contact_ended(const void* collider_key, CollisionObject2D* collider, const void*, const void*) {
    auto it = std::find_if(_overlaps.begin(), _overlaps.end(), [&](const Overlap& o) { return o.key == collider_key; });
    // An end without a recorded start is ignored, such as one arriving after the list was cleared.
    if (it == _overlaps.end()) return;
    if (--it->count > 0) return;
    _overlaps.erase(it);
    if (auto* body = dynamic_cast<PhysicsBody2D*>(collider)) body_exited.emit(body);
}

void Area2D::_exit_tree() {
    _overlaps.clear();
    CollisionObject2D::_exit_tree();
}
