#pragma once
// How a body's surfaces meet others: bounce and friction, mixed per contact as the larger bounce
// and the geometric mean of the two frictions.
struct PhysicsMaterial {
    double bounce = 0.0;     // share of the speed into a contact given back, 0 to 1
    double friction = 0.5;   // 0 is ice
    // Impacts slower than this (px/s along the normal) do not bounce at all, so resting bodies settle.
    double bounce_threshold = 100.0;

    constexpr bool operator==(const PhysicsMaterial&) const = default;
};
