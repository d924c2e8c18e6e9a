/*
 * Drives a tick callback from one of two clocks. With a world, its physics_frame signal calls
 * _on_physics_frame; without one, frame() saves up time and spends it in fixed steps.
 */
#include "platform/physics/physics_ticker.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"
#include "platform/scene/node.h"

PhysicsTicker::PhysicsTicker(Tick tick) : _tick(std::move(tick)) {}

PhysicsTicker::~PhysicsTicker() { exit(); }

void PhysicsTicker::enter(const Node& owner) {
    // Entering again must not leave two connections.
    exit();
    _owner = &owner;
    _world = PhysicsWorld::find_for(&owner);
    if (_world) _connection = _world->physics_frame.connect(sigc::mem_fun(*this, &PhysicsTicker::_on_physics_frame));
}

void PhysicsTicker::exit() {
    _connection.disconnect();
    _world = nullptr;
    _owner = nullptr;
    _accumulated = 0;
}

void PhysicsTicker::frame(double delta) {
    // Written as !(delta > 0) so that NaN is rejected too.
    if (_world || !(delta > 0) || !std::isfinite(delta)) return;
    _accumulated += delta;
    int ran = 0;
    while (_accumulated >= FALLBACK_STEP - 1e-9 && ran < MAX_FALLBACK_STEPS) {
        _accumulated -= FALLBACK_STEP;
        ++ran;
        if (_tick) _tick(FALLBACK_STEP);
    }
    // Backlog beyond one step is dropped: a 0.5 s frame runs 8 of 30 steps and keeps 1/60 s.
    _accumulated = std::clamp(_accumulated, 0.0, FALLBACK_STEP);
}

void PhysicsTicker::_on_physics_frame(double step) {
    if (_owner && !_owner->can_process()) return;
    if (_tick) _tick(step);
}
