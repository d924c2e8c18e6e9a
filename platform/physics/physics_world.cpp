/*
 * Advances a Box2D world in fixed frames and passes its contacts on once the solver has returned.
 * Time comes in through _process and step, which pay it out in calls to run_frame. While Box2D
 * works, the Listener filters pairs and copies contacts into _pending; _dispatch then swaps that
 * queue out and calls the objects on both sides. Objects join and leave through _register and
 * _unregister, and since the world keeps plain pointers to them, an object must leave before it
 * dies.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/box2d_bridge.h"
#include "platform/physics/collision_object_2d.h"
#include "platform/physics/collision_shape_2d.h"

using namespace box2d_bridge;

// A contact as Box2D reported it, kept until the step is over. The keys name the objects even
// after they are gone, so an ending contact still finds what it ends.
struct PhysicsWorld::PendingContact {
    bool began = false;
    Handle<CollisionObject2D> object_a, object_b;
    Handle<CollisionShape2D> shape_a, shape_b;
    // Held as const void* because they are for comparing, not for following: the object behind a
    // key may already be destroyed.
    const void* key_a = nullptr;
    const void* key_b = nullptr;
    const void* shape_key_a = nullptr;
    const void* shape_key_b = nullptr;
    Vec2 normal;  // from A toward B
    Vec2 point;
    Vec2 velocity_a, velocity_b;
    double spin_a = 0, spin_b = 0;
};

namespace {
CollisionShape2D* shape_of(b2Fixture* f) { return reinterpret_cast<CollisionShape2D*>(f->GetUserData().pointer); }
CollisionObject2D* object_of(b2Fixture* f) {
    return reinterpret_cast<CollisionObject2D*>(f->GetBody()->GetUserData().pointer);
}
}  // namespace

class PhysicsWorld::Listener : public b2ContactListener, public b2ContactFilter {
public:
    explicit Listener(PhysicsWorld& world) : _world(world) {}

    // One side's interest is enough: if A's mask holds B's layer, the pair collides even when B's
    // mask is 0. Fixtures without an object behind them, or two of the same object, never collide.
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        CollisionObject2D* oa = object_of(a);
        CollisionObject2D* ob = object_of(b);
        if (!oa || !ob || oa == ob) return false;
        return (oa->collision_mask() & ob->collision_layer()) != 0 || (ob->collision_mask() & oa->collision_layer()) != 0;
    }

    void BeginContact(b2Contact* contact) override { _queue(contact, true); }
    void EndContact(b2Contact* contact) override { _queue(contact, false); }

private:
    void _queue(b2Contact* contact, bool began) {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        PendingContact p;
        p.began = began;
        CollisionObject2D* oa = object_of(fa);
        CollisionObject2D* ob = object_of(fb);
        CollisionShape2D* sa = shape_of(fa);
        CollisionShape2D* sb = shape_of(fb);
        p.key_a = oa;
        p.key_b = ob;
        p.shape_key_a = sa;
        p.shape_key_b = sb;
        if (began) {
            p.object_a = Handle<CollisionObject2D>(oa);
            p.object_b = Handle<CollisionObject2D>(ob);
            p.shape_a = Handle<CollisionShape2D>(sa);
            p.shape_b = Handle<CollisionShape2D>(sb);
            b2Body* ba = fa->GetBody();
            b2Body* bb = fb->GetBody();
            // Motion is copied here because the solver changes it before the contact is handed
            // out; a handler reading the bodies later would see the speeds after the bounce.
            p.velocity_a = from_b2(ba->GetLinearVelocity());
            p.velocity_b = from_b2(bb->GetLinearVelocity());
            p.spin_a = ba->GetAngularVelocity();
            p.spin_b = bb->GetAngularVelocity();
            // A sensor contact has no manifold points, so its normal and point stay at zero.
            if (!fa->IsSensor() && !fb->IsSensor()) {
                b2WorldManifold m;
                contact->GetWorldManifold(&m);
                p.normal = Vec2{m.normal.x, m.normal.y}.normalized();
                p.point = contact->GetManifold()->pointCount > 0 ? from_b2(m.points[0]) : Vec2{};
            }
        } else {
            // An ending contact may come while its objects are being taken apart: no handles then.
            p.object_a = _alive(oa) ? Handle<CollisionObject2D>(oa) : Handle<CollisionObject2D>();
            p.object_b = _alive(ob) ? Handle<CollisionObject2D>(ob) : Handle<CollisionObject2D>();
        }
        _world._pending.push_back(std::move(p));
    }

    // An object lets go of its body before destroying it, so one still holding it is whole.
    static bool _alive(CollisionObject2D* o) { return o && o->is_in_physics(); }

    PhysicsWorld& _world;
};

PhysicsWorld::PhysicsWorld(std::string name)
    : Node(std::move(name)),
      _world(std::make_unique<b2World>(b2Vec2{0, 0})),
      _listener(std::make_unique<Listener>(*this)) {
    // Gravity is set here and not in the initializer list because _gravity is declared after
    // _world and has no value yet when the world is built. The default of 980 px/s² becomes 9.8
    // m/s² inside.
    _world->SetGravity(to_b2(_gravity));
    _world->SetContactListener(_listener.get());
    _world->SetContactFilter(_listener.get());
    _world->SetAllowSleeping(true);
    _world->SetContinuousPhysics(true);
    _pending.reserve(64);
    _dispatching.reserve(64);
    set_process(true);
}

PhysicsWorld::~PhysicsWorld() {
    // Bodies still standing (never in a tree exit) let go of the world before it goes.
    auto objects = _objects;
    // The loop walks a copy, so an object that unregisters itself while letting go cannot disturb
    // it.
    for (CollisionObject2D* o : objects) o->_destroy_body();
    _world->SetContactListener(nullptr);
    // Members are destroyed in reverse order of declaration, which would free the listener before
    // the world that points at it; the explicit reset puts the world first.
    _world.reset();
}

void PhysicsWorld::set_gravity(Vec2 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) return;
    _gravity = gravity;
    _world->SetGravity(to_b2(gravity));
    // Box2D does not integrate sleeping bodies, so without waking them they would ignore the new
    // gravity.
    for (CollisionObject2D* o : _objects)
        if (b2Body* b = o->_b2_body()) b->SetAwake(true);
}

bool PhysicsWorld::set_frames_per_second(int rate) {
    if (rate < 1 || rate > 1000) return false;
    _frames_per_second = rate;
    return true;
}

void PhysicsWorld::set_auto_step(bool on) { _auto_step = on; }

void PhysicsWorld::_process(double delta) {
    if (_auto_step) step(delta);
}

int PhysicsWorld::step(double delta) {
    // Written as a negated comparison so that NaN is refused along with zero and negative times.
    if (!(delta > 0) || !std::isfinite(delta)) return 0;
    double frame = frame_step();
    _accumulated += delta;
    int ran = 0;
    // A hair of slack so that 60 steps of 1/60 s make 60 frames despite rounding.
    while (_accumulated >= frame - 1e-9 && ran < MAX_FRAMES_PER_STEP) {
        _accumulated -= frame;
        run_frame();
        ++ran;
    }
    // At 60 frames per second a delta of 0.2 s owes 12 frames: 8 run, and of the 0.067 s left only
    // one frame's worth, 0.0167 s, is carried to the next call.
    if (ran == MAX_FRAMES_PER_STEP) _accumulated = std::min(_accumulated, frame);
    // The slack can let a frame start slightly early and leave a tiny negative remainder.
    _accumulated = std::max(0.0, _accumulated);
    return ran;
}

void PhysicsWorld::run_frame() {
    if (_in_frame) return;  // a handler asking for a frame inside a frame
    _in_frame = true;
    Handle<Node> self(this);
    double frame = frame_step();
    physics_frame.emit(frame);
    if (!self) return;
    _world->Step(static_cast<float>(frame), 8, 3);
    ++_frame_count;
    // Runs before _dispatch so that contact handlers find the nodes where the solver put their
    // bodies. Indexing and rereading the size keep the loop valid if the list changes under it.
    for (std::size_t i = 0; i < _objects.size(); ++i) {
        CollisionObject2D* o = _objects[i];
        b2Body* b = o->_b2_body();
        if (b && b->GetType() != b2_staticBody && b->IsAwake()) o->_sync_from_physics();
    }
    _dispatch();
    if (!self) return;
    // Cleared only after the contacts are out, so their handlers cannot start a nested frame,
    // while a physics_frame_done handler can run another one.
    _in_frame = false;
    physics_frame_done.emit(frame);
}

void PhysicsWorld::_dispatch() {
    // Handlers that remove bodies make Box2D report ended contacts at once. These land in
    // _pending, not in the list being walked, and wait for the next frame.
    _dispatching.swap(_pending);
    Handle<Node> self(this);
    for (const PendingContact& p : _dispatching) {
        if (!self) return;
        if (p.began) {
            CollisionObject2D* a = p.object_a.get();
            CollisionObject2D* b = p.object_b.get();
            CollisionShape2D* sa = p.shape_a.get();
            CollisionShape2D* sb = p.shape_b.get();
            if (!a || !b || !sa || !sb || !a->is_in_physics() || !b->is_in_physics()) continue;
            // Each side gets the contact from its own view: the other object as collider, its own
            // velocity first, and a normal pointing from the collider toward itself.
            PhysicsContact for_a{b, sb, sa, -p.normal, p.point, p.velocity_a, p.velocity_b, p.spin_a};
            PhysicsContact for_b{a, sa, sb, p.normal, p.point, p.velocity_b, p.velocity_a, p.spin_b};
            a->_contact_began(for_a);
            // The first handler may have removed the second object.
            if (p.object_a.get() && p.object_b.get() && p.shape_a.get() && p.shape_b.get() && a->is_in_physics() &&
                b->is_in_physics())
                b->_contact_began(for_b);
        } else {
            // The other object may be gone, leaving a null pointer, yet its key still lets the
            // receiver find the contact it recorded.
            if (CollisionObject2D* a = p.object_a.get()) a->_contact_ended(p.key_b, p.object_b.get(), p.shape_key_a, p.shape_key_b);
            if (CollisionObject2D* b = p.object_b.get()) b->_contact_ended(p.key_a, p.object_a.get(), p.shape_key_b, p.shape_key_a);
        }
    }
    _dispatching.clear();
}

void PhysicsWorld::_register(CollisionObject2D* object) { _objects.push_back(object); }

void PhysicsWorld::_unregister(CollisionObject2D* object) {
    // The last entry fills the gap, so order is not kept: removing B from A, B, C, D leaves A, D,
    // C. An unknown object is ignored.
    auto it = std::find(_objects.begin(), _objects.end(), object);
    if (it == _objects.end()) return;
    *it = _objects.back();
    _objects.pop_back();
}

PhysicsWorld* PhysicsWorld::find_for(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (auto* w = dynamic_cast<const PhysicsWorld*>(n)) return const_cast<PhysicsWorld*>(w);
    return nullptr;
}
