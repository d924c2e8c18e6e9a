#pragma once
// One accepted bounce, as measured along the surface normal.
struct KWBounceEvent {
    double impact_speed = 0;           // speed into the surface before the bounce
    double rebound_speed = 0;          // speed away from it after; 0 for one that did not leave
    double rebound_ratio = 0;          // rebound / impact
    double energy_retained_ratio = 0;  // rebound_ratio squared
    bool high_bounce = false;
};
