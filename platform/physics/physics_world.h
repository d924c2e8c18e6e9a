#pragma once
// One Box2D world for every collision object below this node: the physics root of a scene.
//
// Units are px, px/s and px/s² on our side, at a fixed PIXELS_PER_METRE inside the world; masses
// are the world's own unit. The world moves on in fixed physics frames: `step(delta)` (called by
// the node itself every frame while it processes, so the tree-wide stop halts it) runs as many
// frames as the time owes, at most MAX_FRAMES_PER_STEP at once. Each frame announces
// `physics_frame` (apply forces here), solves, moves the nodes of moving bodies, hands out the
// contacts that began or ended, and announces `physics_frame_done`. Nothing of ours runs inside
// the solver, so handlers may add, move and remove bodies freely.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/scene/node.h"

class b2World;
class CollisionObject2D;

class PhysicsWorld : public Node {
public:
    static constexpr double PIXELS_PER_METRE = 100.0;
    static constexpr int DEFAULT_FRAMES_PER_SECOND = 60;
    static constexpr int MAX_FRAMES_PER_STEP = 8;
    // Box2D moves a body at most 2 m per solver step, whatever its velocity.
    static constexpr double MAX_TRAVEL_PER_FRAME = 2.0 * PIXELS_PER_METRE;

    explicit PhysicsWorld(std::string name = "PhysicsWorld");
    ~PhysicsWorld() override;
    const char* kind() const override { return "PhysicsWorld"; }

    Vec2 gravity() const { return _gravity; }
    void set_gravity(Vec2 gravity);

    int frames_per_second() const { return _frames_per_second; }
    // Refuses rates outside 1 to 1000.
    bool set_frames_per_second(int rate);
    double frame_step() const { return 1.0 / _frames_per_second; }
    // The fastest a body can move here (px/s).
    double max_speed() const { return MAX_TRAVEL_PER_FRAME * _frames_per_second; }

    // Runs the physics frames that `delta` seconds owe; answers how many ran. Time beyond
    // MAX_FRAMES_PER_STEP frames is dropped rather than owed, so a stall cannot snowball.
    int step(double delta);
    // Exactly one physics frame.
    void run_frame();
    uint64_t frame_count() const { return _frame_count; }

    // Whether the node steps the world itself on every tree frame (on by default).
    bool auto_step() const { return _auto_step; }
    void set_auto_step(bool on);

    Signal<double> physics_frame;       // before the solve, with the frame step
    Signal<double> physics_frame_done;  // after the solve, the node moves and the contacts

    // The nearest world at or above `node`; none when there is none.
    static PhysicsWorld* find_for(const Node* node);

    // Internal, for collision objects and the contact listener.
    b2World* _b2() const { return _world.get(); }
    void _register(CollisionObject2D* object);
    void _unregister(CollisionObject2D* object);

protected:
    void _process(double delta) override;

private:
    class Listener;
    struct PendingContact;
    void _dispatch();

    std::unique_ptr<b2World> _world;
    std::unique_ptr<Listener> _listener;
    std::vector<CollisionObject2D*> _objects;
    std::vector<PendingContact> _pending;
    std::vector<PendingContact> _dispatching;
    Vec2 _gravity{0, 980};
    int _frames_per_second = DEFAULT_FRAMES_PER_SECOND;
    double _accumulated = 0;
    uint64_t _frame_count = 0;
    bool _auto_step = true;
    bool _in_frame = false;
};
