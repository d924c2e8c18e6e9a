/*
 * Paints a soft grey blob beside a sphere, shifted away from a fixed light, and multiplies it over
 * what lies below. The blob is a picture cached by strength and stretched over the draw area, so
 * radius and slide only move or resize that area, through _place(), while strength swaps the
 * picture. The node's rotation is set against its parent's at every process step and again just
 * before drawing, which keeps the offset in screen directions.
 */
#include "addons/keelwork/modules/effects/kw_contact_shadow.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/pixel_kernel.h"

KWContactShadow::KWContactShadow() : KWDrawnNode2D("ContactShadow") {
    set_blend(LayerBlend::Multiply);
    set_draws_behind_parent(true);
    _blob = blob_texture(_strength);
    _place();
    set_process(true);
}

Vec2 KWContactShadow::fall_direction_of(Vec2 light_direction) {
    double len = light_direction.length();
    // Also catches NaN and infinite lengths, so the division below cannot spread them.
    if (!(len > 0) || !std::isfinite(len)) return {};
    return -light_direction / len;
}

Vec2 KWContactShadow::fall_direction() { return fall_direction_of(LIGHT_DIRECTION); }

// With the default light, radius 30 and slide 0.55 the shift is 0.36 / 1.25 * 16.5 = 4.75 px right
// and 0.62 / 1.25 * 16.5 = 8.18 px down.
Vec2 KWContactShadow::offset_of(Vec2 light_direction, double light_height, double radius, double slide) {
    if (!(light_height > 0) || !std::isfinite(light_height)) return {};
    double reach = light_direction.length() / light_height * radius * slide;
    if (!std::isfinite(reach)) return {};
    return fall_direction_of(light_direction) * reach;
}

Vec2 KWContactShadow::offset_for(double radius, double slide) {
    return offset_of(LIGHT_DIRECTION, LIGHT_HEIGHT, radius, slide);
}

void KWContactShadow::apply_light(PixelKernel* material) {
    if (!material) return;
    material->set_param("light_direction", LIGHT_DIRECTION);
    material->set_param("light_height", LIGHT_HEIGHT);
}

Picture KWContactShadow::blob_texture(double strength) {
    static std::map<double, Picture> cache;
    // Must come before the lookup: NaN has no order, so it cannot serve as a key in the map.
    if (!std::isfinite(strength)) strength = DEFAULT_STRENGTH;
    auto it = cache.find(strength);
    if (it != cache.end()) return it->second;
    auto image = Image::create(BLOB_PIXELS, BLOB_PIXELS);
    double dark = std::clamp(strength, 0.0, 1.0);
    image->flush();
    const double half = BLOB_PIXELS / 2.0;
    for (int y = 0; y < BLOB_PIXELS; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(image->data() + static_cast<long>(y) * image->stride());
        for (int x = 0; x < BLOB_PIXELS; ++x) {
            // A full core that fades out smoothly to white before the inscribed circle's edge.
            double r = std::hypot(x + 0.5 - half, y + 0.5 - half) / half;
            // A smoothstep from radius 0.42 to 0.96. At strength 0.32 the core is 0.68 * 255,
            // rounded to 173; halfway, at r = 0.69, cover is 0.5 and the grey is 214.
            double t = std::clamp((r - 0.42) / (0.96 - 0.42), 0.0, 1.0);
            double cover = 1 - t * t * (3 - 2 * t);
            auto v = static_cast<uint32_t>(std::lround((1 - dark * cover) * 255));
            row[x] = 0xFF000000u | (v << 16) | (v << 8) | v;
        }
    }
    image->mark_dirty();
    Picture picture = Picture::from_data(image, "contact_shadow_blob");
    cache.emplace(strength, picture);
    return picture;
}

void KWContactShadow::set_radius(double radius) {
    if (!std::isfinite(radius)) return;
    radius = std::max(0.0, radius);
    if (radius == _radius) return;
    _radius = radius;
    _place();
}

void KWContactShadow::set_slide(double slide) {
    if (!std::isfinite(slide) || slide == _slide) return;
    _slide = slide;
    _place();
}

void KWContactShadow::set_strength(double strength) {
    if (!std::isfinite(strength)) return;
    strength = std::clamp(strength, 0.0, 1.0);
    if (strength == _strength) return;
    _strength = strength;
    _blob = blob_texture(strength);
    queue_redraw();
}

void KWContactShadow::_place() {
    // Radius 30 gives a half side of 37.5, so the blob is drawn 75 px wide around the offset.
    double half = _radius * BLOB_SPAN / 2;
    Vec2 at = get_offset();
    // The layer only holds the blob; a sphere of radius 0 throws nothing worth a layer.
    set_draw_area({at.x - half, at.y - half, std::max(2 * half, 1.0), std::max(2 * half, 1.0)});
    queue_redraw();
}

void KWContactShadow::_follow_sphere() {
    // Undo the turn of everything above, not only the sphere's, so the shadow keeps its screen
    // direction inside a turned container too.
    Node2D* sphere = parent_2d();
    // A sphere turned 1.2 rad in a container turned 0.3 has a global rotation of 1.5, so the
    // shadow takes -1.5 and ends up unturned on screen.
    double turn = sphere ? -sphere->global_rotation() : 0.0;
    if (turn != rotation()) set_rotation(turn);
}

void KWContactShadow::_process(double) { _follow_sphere(); }

// The sphere may have moved or turned after our process step (physics runs its own step).
void KWContactShadow::_before_draw() { _follow_sphere(); }

void KWContactShadow::_draw(Canvas& canvas) {
    // The area is kept at least 1 px wide, so radius 0 has to be caught here or a dot would show.
    if (_radius <= 0) return;
    canvas.draw_picture(_blob, get_draw_area());
}
