#pragma once
// A steady wind with random gusts, written into an air component. Each wait between gusts is
// drawn from `random` between half and one and a half times `gust_every` (so `gust_every` on
// average), counted from the end of the last gust; a gust swells and fades over `gust_duration`
// as sin² of its progress. Time left over in a step that starts or ends a gust carries on, so the
// wind is the same at any step size.
//
// It moves on by the physics frames of the world above it, or by its own frames without one, and
// a host may call advance() itself. A gust_every or gust_duration that is not positive makes the
// wind steady.
#include "addons/keelwork/modules/motion/kw_air_component.h"
#include "platform/core/random.h"
#include "platform/physics/physics_ticker.h"
#include "platform/scene/node.h"

class KWWindGusts : public Node {
public:
    // At most this many gusts start within one advance, however long.
    static constexpr int MAX_GUSTS_PER_ADVANCE = 64;

    KWWindGusts();
    const char* kind() const override { return "KWWindGusts"; }

    Vec2 base;                  // px/s
    double gust_strength = 0.5; // share of base added at the top of a gust
    double gust_every = 4.0;    // s, the average wait
    double gust_duration = 1.5; // s
    Handle<KWAirComponent> air;
    Rng random;

    void advance(double delta);
    Vec2 get_wind() const;
    double get_gust() const;
    bool is_gusting() const { return _gusting; }

    Signal<> gust_started;

protected:
    void _ready() override;
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    void _start();
    void _draw_wait();
    bool _gusts_possible() const;

    PhysicsTicker _ticker;
    bool _started = false;
    bool _gusting = false;
    double _wait = 0;
    double _clock = 0;
};
