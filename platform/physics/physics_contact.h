#pragma once
// One contact that began between two collision objects, as one of them sees it.
#include "platform/core/geometry.h"

class CollisionObject2D;
class CollisionShape2D;

struct PhysicsContact {
    CollisionObject2D* collider = nullptr;      // the other object
    CollisionShape2D* collider_shape = nullptr;
    CollisionShape2D* local_shape = nullptr;    // this object's shape that was touched
    Vec2 normal;             // unit, pointing from the collider toward this object
    Vec2 point;              // global px; the first touching point
    Vec2 velocity;           // this object's velocity (px/s) just before the contact was solved
    Vec2 collider_velocity;  // the collider's velocity at the same moment
    double angular_velocity = 0;  // this object's spin (rad/s, clockwise) at the same moment
};
