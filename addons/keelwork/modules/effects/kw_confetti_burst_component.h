#pragma once
// A reusable burst of confetti fired at a point: ribbons, discs and stars thrown upward, fluttering
// down and gone once `lifetime` has passed. A new burst replaces what is still in the air. The
// particles are drawn into the component's one layer, redrawn only where they were or are; the
// layer covers everywhere the burst can fly within its lifetime, as far as the screen shows it.
// At rest the component does no per-frame work and is left out of the frame.
#include <vector>

#include "addons/keelwork/modules/effects/kw_drawn_node_2d.h"
#include "platform/core/random.h"

class KWConfettiBurstComponent : public KWDrawnNode2D {
public:
    static constexpr int DEFAULT_PARTICLE_COUNT = 48;
    static constexpr double DEFAULT_LIFETIME = 2.4;
    enum class Shape { Ribbon, Disc, Star };
    static constexpr int SHAPE_KINDS = 3;

    KWConfettiBurstComponent();
    const char* kind() const override { return "KWConfettiBurstComponent"; }

    // Seeding it makes the bursts repeat exactly.
    Rng random;

    void set_particle_count(int count);
    int get_particle_count() const { return _particle_count; }
    // Seconds; 0, below or not a number is refused.
    void set_lifetime(double seconds);
    double get_lifetime() const { return _lifetime; }

    // Moves the component to `origin` (global coordinates) and throws a new burst from there.
    void burst(Vec2 origin);
    int get_active_particle_count() const { return static_cast<int>(_particles.size()); }
    // How many of the three shape kinds are among the particles alive.
    int get_active_shape_count() const;

protected:
    void _process(double delta) override;
    void _draw(Canvas& canvas) override;

private:
    struct Particle {
        Vec2 position, velocity;
        double angle = 0, spin = 0, flutter = 0, flutter_rate = 0, size = 12;
        Shape shape = Shape::Disc;
        Color color;
    };
    Rect2 _bounds() const;
    // Everywhere the pieces in the air can be drawn from now until the lifetime ends.
    Rect2 _flight_reach() const;

    std::vector<Particle> _particles;
    int _particle_count = DEFAULT_PARTICLE_COUNT;
    double _lifetime = DEFAULT_LIFETIME;
    double _age = 0;
};
