#pragma once
// Tiles painted once and kept as pictures, so a board frame copies pixels instead of painting 56
// cards, pictures and frames again. A sprite is made per picture, tint, alpha, side and pixel
// scale; the tile sits at a whole-pixel offset inside it, so it is copied without filtering.
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/core/geometry.h"
#include "platform/core/picture.h"

class Canvas;
class Image;

class TileSpriteCache {
public:
    // More sprites than this and the cache starts afresh (a board shows far fewer).
    static constexpr std::size_t MAX_SPRITES = 512;

    struct Sprite {
        std::shared_ptr<Image> image;
        int margin = 0;  // pixels between the image's edge and the tile's square
    };

    // Paints the tile MergeTile::paint would paint into `square` (a square, canvas units), from
    // the cache; the tile lands within half a pixel of where paint would put it.
    void draw(Canvas& canvas, const Rect2& square, const Picture& art, const Color& tint, double alpha,
              Vec2 device_phase);
    // The sprite for a tile of `side` canvas units at `pixel_scale` (made when missing).
    const Sprite* sprite(const Picture& art, const Color& tint, double alpha, double side, double pixel_scale);

    void clear();
    std::size_t size() const { return _sprites.size(); }
    uint64_t made() const { return _made; }

private:
    struct Key {
        const void* art;
        uint64_t tint;
        int32_t alpha;
        int64_t side;
        int64_t scale;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    std::unordered_map<Key, Sprite, KeyHash> _sprites;
    uint64_t _made = 0;
};
