/*
 * Paints a tile once into an image of its own and copies that image on later draws. draw asks
 * sprite for the image, which finds it by its rounded key or paints it, and then places it on
 * whole device pixels. A full cache is emptied as a whole before the new sprite is added.
 */
#include "game/scripts/ui/tile_sprite_cache.h"

#include <cmath>

#include "game/scripts/ui/merge_tile.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"

namespace {
// Rounding to whole steps lets nearly equal values share a sprite: at 1024 steps, sides of 100 and
// 100.0004 both become 102400.
int64_t quantised(double v, double steps) { return static_cast<int64_t>(std::llround(v * steps)); }

uint64_t pack(const Color& c) {
    auto q = [](double v) { return static_cast<uint64_t>(std::lround(std::clamp(v, 0.0, 1.0) * 65535.0)); };
    return q(c.r) << 48 | q(c.g) << 32 | q(c.b) << 16 | q(c.a);
}

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
    return h;
}
}  // namespace

std::size_t TileSpriteCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = reinterpret_cast<uintptr_t>(k.art);
    h = mix(h, k.tint);
    h = mix(h, static_cast<uint64_t>(k.alpha));
    h = mix(h, static_cast<uint64_t>(k.side));
    h = mix(h, static_cast<uint64_t>(k.scale));
    return static_cast<std::size_t>(h);
}

const TileSpriteCache::Sprite* TileSpriteCache::sprite(const Picture& art, const Color& tint, double alpha,
                                                       double side, double pixel_scale) {
    // Written as !(x > 0) so that NaN is refused along with zero and negative values.
    if (!(side > 0) || !(pixel_scale > 0) || !std::isfinite(side * pixel_scale)) return nullptr;
    const Key key{art.data(), pack(tint), static_cast<int32_t>(quantised(alpha, 4096)), quantised(side, 1024),
                  quantised(pixel_scale, 1024)};
    if (auto it = _sprites.find(key); it != _sprites.end()) return &it->second;
    // Emptying the map destroys the sprites handed out before, so a returned pointer must not be
    // kept across another call of sprite.
    if (_sprites.size() >= MAX_SPRITES) _sprites.clear();
    const double side_px = side * pixel_scale;
    // Room for the card's shadow beyond the square, and a pixel of antialiasing.
    const int margin = static_cast<int>(std::ceil(std::max(1.0, side * MergeTile::CARD_SHADOW_SHARE + 1) * pixel_scale)) + 1;
    const int extent = static_cast<int>(std::ceil(side_px)) + 2 * margin;
    Sprite s;
    s.margin = margin;
    s.image = Image::create(extent, extent);
    if (!s.image) return nullptr;
    {
        Canvas canvas(*s.image, pixel_scale);
        const double m = margin / pixel_scale;
        MergeTile::paint(canvas, {m, m, side, side}, art, tint, alpha);
    }
    ++_made;
    return &_sprites.emplace(key, std::move(s)).first->second;
}

void TileSpriteCache::draw(Canvas& canvas, const Rect2& square, const Picture& art, const Color& tint, double alpha,
                           Vec2 device_phase) {
    const double k = canvas.pixel_scale();
    const Sprite* s = sprite(art, tint, alpha, square.size.x, k);
    if (!s) return;
    // The square's corner in the surface's pixels, snapped; then back to canvas units.
    const Vec2 base = canvas.to_base(square.position);
    // With scale 1.5, position 10, phase 0.3 and margin 12, 15.3 rounds to 15, less 12 is 3.
    // Taking the phase off again gives 1.8 units, which lands on pixel 3 once the phase is added.
    const double px = std::round(device_phase.x + base.x * k) - s->margin;
    const double py = std::round(device_phase.y + base.y * k) - s->margin;
    const Vec2 at = canvas.from_base({(px - device_phase.x) / k, (py - device_phase.y) / k});
    canvas.draw_image(*s->image, {at, {s->image->width() / k, s->image->height() / k}});
}

// Only the sprites go; the count behind made() carries on.
void TileSpriteCache::clear() { _sprites.clear(); }
