#pragma once
// A simulated height above the flat ground of a top-down game. It throws its thing up, bounces
// it on the ground by a bounce profile, lands it once it has no bounce left, lifts the artwork on
// screen by the height while the thing itself stays put, and tells how the shadow shrinks and
// fades. It has no mass: how high a thing goes depends on its launch speed, the gravity and the
// profile alone.
//
// The flight moves in fixed steps of INTEGRATION_STEP on the physics frames of the world above
// (or on its own frames without one), so it gives the same result at any frame rate.
#include <memory>
#include <string>

#include "addons/keelwork/modules/motion/kw_bounce_profile.h"
#include "platform/physics/node_2d.h"
#include "platform/physics/physics_ticker.h"
#include "platform/scene/node.h"

class KWHeightComponent : public Node {
public:
    static constexpr double INTEGRATION_STEP = 1.0 / 60;

    KWHeightComponent();
    const char* kind() const override { return "KWHeightComponent"; }

    // Refused while it is not a positive number: the flight then holds where it is.
    double gravity = 980.0;
    // With none the thing is dead: it lands without bouncing.
    std::shared_ptr<KWBounceProfile> bounce_profile;
    double surface_restitution_multiplier = 1.0;
    // While off, the height stays where it is set; the artwork still follows it.
    bool enabled = true;
    double height_scale = 1.0;
    // The artwork to lift, relative to this component ("../Sprite"). The thing itself, or
    // anything above it, is never lifted.
    std::string visual_path;
    double shadow_fade_height = 400.0;
    double shadow_minimum_scale = 0.5;
    double shadow_minimum_alpha = 0.35;

    // Height above the ground and upward speed. A height set above 0 on the ground makes the
    // thing fall from there once enabled.
    double height = 0.0;
    double vertical_velocity = 0.0;

    // Throws the thing straight up; refuses a speed that is not positive. A throw from the
    // ground starts a new bounce count and announces took_off; one in the air only speeds it.
    bool launch(double speed);
    bool is_airborne() const { return _airborne; }
    bool clears(double bar_height) const { return height > bar_height; }
    Vec2 visual_offset() const { return {0, -height * height_scale}; }
    double shadow_scale() const;
    double shadow_alpha() const;
    int get_bounce_count() const { return _bounce_count; }
    // Back on the ground, still, with no signal.
    void reset();
    // Moves the flight on by `delta` seconds.
    void advance(double delta);

    Signal<> took_off;
    Signal<int, double, double> bounced;  // (index from 1, impact speed, rebound speed)
    Signal<double> landed;                // the last impact speed

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

private:
    void _step(double dt);
    void _land(double impact);
    double _shadow_t() const;
    void _place_visual();

    PhysicsTicker _ticker;
    double _accumulated = 0;
    bool _airborne = false;
    int _bounce_count = 0;
    Handle<Node2D> _visual;
    Vec2 _rest;
    Vec2 _placed;
};
