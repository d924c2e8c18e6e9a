#pragma once
// Runs a node's fixed-step work on the physics frames of the world above it; with no world, in
// fixed steps of its own frames, so the work gives the same result either way. Like processing,
// it holds while its node may not run (a disabled subtree, or the stop).
#include <functional>

#include "platform/core/signal.h"

class Node;
class PhysicsWorld;

class PhysicsTicker : public Trackable {
public:
    using Tick = std::function<void(double step)>;
    static constexpr double FALLBACK_STEP = 1.0 / 60;
    static constexpr int MAX_FALLBACK_STEPS = 8;

    explicit PhysicsTicker(Tick tick);
    ~PhysicsTicker();
    PhysicsTicker(const PhysicsTicker&) = delete;
    PhysicsTicker& operator=(const PhysicsTicker&) = delete;

    // The owner calls these from its _enter_tree, _exit_tree and _process.
    void enter(const Node& owner);
    void exit();
    void frame(double delta);

    PhysicsWorld* world() const { return _world; }

private:
    void _on_physics_frame(double step);

    Tick _tick;
    Connection _connection;
    PhysicsWorld* _world = nullptr;
    const Node* _owner = nullptr;
    double _accumulated = 0;
};
