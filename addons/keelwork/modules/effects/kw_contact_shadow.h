#pragma once
// A soft blob shadow that a sphere throws away from the light onto whatever lies beside it. It is
// added as a child of the sphere, draws behind it and multiplies what lies beneath (white leaves it
// unchanged), so it darkens the glass of neighbouring spheres rather than laying a grey patch over
// the background, and it undoes the sphere's turn every frame so the shadow keeps pointing away
// from the light while the sphere rolls.
//
// The light is two constants shared with the glass-sphere look (KWGlassSphereKernel), so the
// highlight on a sphere and the shadow beside it always agree.
#include "addons/keelwork/modules/effects/kw_drawn_node_2d.h"
#include "platform/core/picture.h"

class PixelKernel;

class KWContactShadow : public KWDrawnNode2D {
public:
    // From a sphere toward the light, in screen axes (y down): above and to the left.
    static constexpr Vec2 LIGHT_DIRECTION{-0.36, -0.62};
    // How high the light stands above the board, in units of the direction's length.
    static constexpr double LIGHT_HEIGHT = 1.25;
    static constexpr double DEFAULT_RADIUS = 30;
    static constexpr double DEFAULT_SLIDE = 0.55;
    static constexpr double DEFAULT_STRENGTH = 0.32;
    // The blob picture's side in pixels, and its drawn side per unit of radius.
    static constexpr int BLOB_PIXELS = 64;
    static constexpr double BLOB_SPAN = 2.5;

    KWContactShadow();
    const char* kind() const override { return "KWContactShadow"; }

    // The unit vector opposite the direction toward the light; (0, 0) for no direction.
    static Vec2 fall_direction_of(Vec2 light_direction);
    static Vec2 fall_direction();
    // How far a sphere's shadow sits from its centre: the fall times |d| / h times radius times
    // slide; (0, 0) for a height that is not above 0.
    static Vec2 offset_of(Vec2 light_direction, double light_height, double radius, double slide);
    static Vec2 offset_for(double radius, double slide);
    // Gives a glass-sphere material the shared light; nothing for no material.
    static void apply_light(PixelKernel* material);
    // The blob picture of a strength (0 to 1, how dark its middle is): white at its corners,
    // darker toward the middle. One picture per strength for the whole process.
    static Picture blob_texture(double strength);

    // The sphere's radius in pixels; a negative radius is held at 0.
    void set_radius(double radius);
    double get_radius() const { return _radius; }
    // The share of the full reach by which the shadow moves away from the sphere.
    void set_slide(double slide);
    double get_slide() const { return _slide; }
    void set_strength(double strength);
    double get_strength() const { return _strength; }
    // offset_for(radius, slide): where the blob's centre lies, in the shadow's (screen-aligned) frame.
    Vec2 get_offset() const { return offset_for(_radius, _slide); }

protected:
    void _process(double delta) override;
    void _before_draw() override;
    void _draw(Canvas& canvas) override;

private:
    void _follow_sphere();
    void _place();

    double _radius = DEFAULT_RADIUS;
    double _slide = DEFAULT_SLIDE;
    double _strength = DEFAULT_STRENGTH;
    Picture _blob;
};
