/*
 * Draws shapes, paths, pictures and text through a Cairo context that is either made for an Image
 * or borrowed. A typical shape call checks its numbers, builds a path and hands it to fill_current
 * or stroke_current, which set the source and use the path up. Pictures, box shadows and
 * draw_cached go through a sprite cache shared by the whole process when the transform has no
 * turn, skew or mirroring, and are drawn directly otherwise. Calls to save and restore, and to
 * begin_group and end_group, must pair up.
 */
#include "platform/render/canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/core/log.h"
#include "platform/render/gradient_impl.h"
#include "platform/render/image.h"
#include "platform/render/text_layout.h"

namespace {
// A device coordinate as a whole pixel. Whatever a caller draws at (a point far off the surface,
// not a number), the cast and a margin added to it stay in range.
int to_pixel(double v) {
    // The limit is 2^28 on either side, so even the distance between both extremes, 2^29 plus a
    // margin, fits an int. Not-a-number is tested first because clamp would hand it on to the
    // cast.
    constexpr double LIMIT = 1 << 28;
    return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -LIMIT, LIMIT));
}
constexpr double TAU = 6.283185307179586;

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// The gate for rectangles: one that is empty or holds an infinity or not-a-number is never turned
// into a path. Drawing calls then do nothing, while the clip calls clip everything away.
bool usable(const Rect2& r) { return finite(r.position) && finite(r.size) && !r.empty(); }

// Adds the outline to the current path without clearing it, so draw_box can put an outer and an
// inner outline into one path. Callers that want the outline alone call cairo_new_path first.
// Negative radii count as zero.
void rounded_path(cairo_t* cr, const Rect2& r, const CornerRadii& c) {
    double w = r.size.x, h = r.size.y;
    double tl = std::max(0.0, c.top_left), tr = std::max(0.0, c.top_right);
    double br = std::max(0.0, c.bottom_right), bl = std::max(0.0, c.bottom_left);
    if (tl + tr + br + bl <= 0) {
        cairo_rectangle(cr, r.position.x, r.position.y, w, h);
        return;
    }
    // Radii that do not fit shrink together, as a box with round ends.
    double f = 1.0;
    // The tightest side sets one factor for all four corners, which keeps their proportions. A box
    // of 100 by 40 with radii of 30 fits across (60 of 100) but not down (60 of 40), so f is 40 /
    // 60 and each radius becomes 20, giving round ends.
    auto fit = [&f](double side, double sum) {
        if (sum > side && sum > 0) f = std::min(f, side / sum);
    };
    fit(w, tl + tr);
    fit(w, bl + br);
    fit(h, tl + bl);
    fit(h, tr + br);
    tl *= f, tr *= f, br *= f, bl *= f;
    double x = r.position.x, y = r.position.y;
    // Without a new sub-path, Cairo would draw a line from the last point to the first arc. The
    // four arcs then run clockwise on screen from the top right, and Cairo joins each to the one
    // before with a straight line, which makes the sides. A corner with radius zero becomes a
    // plain point.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - tr, y + tr, tr, -TAU / 4, 0);
    cairo_arc(cr, x + w - br, y + h - br, br, 0, TAU / 4);
    cairo_arc(cr, x + bl, y + h - bl, bl, TAU / 4, TAU / 2);
    cairo_arc(cr, x + tl, y + tl, tl, TAU / 2, TAU * 3 / 4);
    cairo_close_path(cr);
}

cairo_operator_t to_cairo(BlendMode m) {
    switch (m) {
        case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::Add: return CAIRO_OPERATOR_ADD;
        case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
        case BlendMode::Normal: break;
    }
    return CAIRO_OPERATOR_OVER;
}

// Tinted copies of pictures, for modulate colours other than white and black.
class TintCache {
public:
    // Returns a copy of the picture with its colours multiplied by the tint; the tint's alpha is
    // ignored. The cache keeps ownership, so callers must not destroy the surface, and a later
    // call may drop it. Null means the copy could not be created.
    cairo_surface_t* get(const Image& image, const Color& tint) {
        // Tints are compared after rounding to 8 bits per channel, so near-equal colours share one
        // copy: 0.5 becomes 128, and so does 0.501.
        auto q = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
        uint32_t key = (q(tint.r) << 16) | (q(tint.g) << 8) | q(tint.b);
        ++_clock;
        for (auto& e : _entries)
            if (e.serial == image.serial() && e.revision == image.revision() && e.key == key) {
                e.used = _clock;
                return e.surface;
            }
        int w = image.width(), h = image.height();
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return nullptr;
        }
        // Pending drawing has to reach memory before the pixels are read directly.
        image.flush();
        uint32_t tr = key >> 16, tg = (key >> 8) & 0xFF, tb = key & 0xFF;
        const unsigned char* src = image.data();
        unsigned char* dst = cairo_image_surface_get_data(s);
        int ss = image.stride(), ds = cairo_image_surface_get_stride(s);
        for (int y = 0; y < h; ++y) {
            const auto* in = reinterpret_cast<const uint32_t*>(src + static_cast<long>(y) * ss);
            auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<long>(y) * ds);
            for (int x = 0; x < w; ++x) {
                uint32_t p = in[x];
                // ARGB32 pixels hold colour already multiplied by alpha, so scaling the colour and
                // keeping the alpha stays valid. Adding 127 rounds to nearest: 150 tinted by 200
                // gives 30127 / 255 = 118, where plain division would give 117.
                uint32_t r = (((p >> 16) & 0xFF) * tr + 127) / 255;
                uint32_t g = (((p >> 8) & 0xFF) * tg + 127) / 255;
                uint32_t b = ((p & 0xFF) * tb + 127) / 255;
                out[x] = (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
            }
        }
        // Cairo must be told that the pixels were written behind its back, before the surface is
        // used as a source.
        cairo_surface_mark_dirty(s);
        // Room is made before the new entry goes in, so the cache never holds more than LIMIT
        // copies. The smallest clock value marks the copy that has gone unused the longest.
        if (_entries.size() >= LIMIT) {
            auto oldest = std::min_element(_entries.begin(), _entries.end(),
                                           [](const auto& a, const auto& b) { return a.used < b.used; });
            cairo_surface_destroy(oldest->surface);
            _entries.erase(oldest);
        }
        _entries.push_back({image.serial(), image.revision(), key, s, _clock});
        return s;
    }
    ~TintCache() {
        for (auto& e : _entries) cairo_surface_destroy(e.surface);
    }

private:
    // A count of pictures, not of bytes; it also bounds the linear search in get().
    static constexpr size_t LIMIT = 32;
    struct Entry {
        // Together these name one state of one picture. After a revision change the old copy no
        // longer matches and stays until it is the oldest.
        uint64_t serial, revision;
        uint32_t key;
        cairo_surface_t* surface;
        uint64_t used;
    };
    std::vector<Entry> _entries;
    uint64_t _clock = 0;
};

TintCache& tint_cache() {
    // Built on first use and shared by every canvas in the process.
    static TintCache cache;
    return cache;
}

// Drawings kept as pictures of their exact pixel size and sub-pixel position, so a copy gives
// the same pixels as drawing again: filtered picture downscales, box shadows, draw_cached.
struct SpriteKey {
    // Names what is drawn; the other fields name how it falls on the pixel grid. All of them must
    // match before a sprite is reused.
    uint64_t key;
    // The same content at device x 10.25 and 37.25 has phase 64 both times and shares a sprite,
    // while at 10.5 it has phase 128 and gets its own.
    int32_t phase_x, phase_y;  // 1/256 px
    int32_t size_x, size_y;    // 1/256 px
    bool operator==(const SpriteKey&) const = default;
};

// Keeps sprites under a hash of their key and drops the least recently used when the byte budget
// would be passed. It owns the surfaces handed to add().
class SpriteCache {
public:
    // 64 MiB of pixels. A single sprite larger than this is still stored, after all the others
    // have been dropped.
    static constexpr size_t BUDGET_BYTES = 64u << 20;

    // Entries with the same hash are told apart by the full key, so two keys that collide do not
    // get each other's picture. A hit also refreshes the entry's age. The surface stays the
    // cache's own.
    cairo_surface_t* find(const SpriteKey& key) {
        auto [first, last] = _entries.equal_range(hash(key));
        for (auto it = first; it != last; ++it)
            if (it->second.key == key) {
                it->second.used = ++_clock;
                return it->second.surface;
            }
        return nullptr;
    }
    // Takes over the caller's reference to the surface. Eviction runs before the insertion, so the
    // new sprite survives it and the caller can go on to draw it. Call this only after find()
    // missed: a key added twice would be stored twice.
    void add(const SpriteKey& key, cairo_surface_t* surface) {
        size_t bytes = static_cast<size_t>(cairo_image_surface_get_stride(surface)) * cairo_image_surface_get_height(surface);
        if (_bytes + bytes > BUDGET_BYTES) evict(bytes);
        _entries.emplace(hash(key), Entry{key, surface, bytes, ++_clock});
        _bytes += bytes;
    }
    ~SpriteCache() {
        for (auto& [h, e] : _entries) cairo_surface_destroy(e.surface);
    }

private:
    struct Entry {
        SpriteKey key;
        cairo_surface_t* surface;
        size_t bytes;
        uint64_t used;
    };
    // Signed fields are widened through uint32_t, so a negative value does not smear its sign over
    // the upper half of the hash.
    static uint64_t hash(const SpriteKey& k) {
        uint64_t h = k.key * 0x9E3779B97F4A7C15ull;
        for (int32_t v : {k.phase_x, k.phase_y, k.size_x, k.size_y})
            h = (h ^ static_cast<uint32_t>(v)) * 0x100000001B3ull;
        return h;
    }
    // Drops the least recently used until a quarter of the budget is free besides `need`.
    void evict(size_t need) {
        // Ages are gathered and sorted first, since the map has no order by use. Clock values are
        // unique, so one cutoff separates the entries to drop from those to keep.
        std::vector<std::pair<uint64_t, size_t>> ages;
        ages.reserve(_entries.size());
        for (const auto& [h, e] : _entries) ages.emplace_back(e.used, e.bytes);
        std::sort(ages.begin(), ages.end());
        // The number of bytes that may stay. For a need of 4 MiB it is 64 - (4 + 16) = 44 MiB.
        // From a need of 48 MiB upward the min() makes it zero, where the unsigned subtraction
        // would otherwise wrap around. Freeing more than needed keeps the next few additions from
        // evicting again.
        size_t goal = BUDGET_BYTES - std::min(BUDGET_BYTES, need + BUDGET_BYTES / 4), freed = 0;
        uint64_t cutoff = 0;
        for (const auto& [used, bytes] : ages) {
            if (_bytes - freed <= goal) break;
            freed += bytes;
            cutoff = used;
        }
        // The iterator comes from erase() or from the increment, never both, because erasing
        // invalidates the one it was given.
        for (auto it = _entries.begin(); it != _entries.end();) {
            if (it->second.used <= cutoff) {
                _bytes -= it->second.bytes;
                cairo_surface_destroy(it->second.surface);
                it = _entries.erase(it);
            } else {
                ++it;
            }
        }
    }
    // A multimap, because different keys may share a hash.
    std::unordered_multimap<uint64_t, Entry> _entries;
    size_t _bytes = 0;
    uint64_t _clock = 0;
};

SpriteCache& sprite_cache() {
    static SpriteCache cache;
    return cache;
}

// Where a rectangle falls on the pixel grid under an unturned transform.
struct Placement {
    double x0 = 0, y0 = 0;          // the whole pixel the sprite starts on
    double phase_x = 0, phase_y = 0;  // the rectangle's offset into that pixel
    int w = 0, h = 0;               // sprite pixels
    SpriteKey key{};
};

// Works out the whole pixel, phase, size and key for a sprite covering the rectangle. On false the
// caller has to draw directly and must not use `out`, which may be half filled.
bool place_sprite(cairo_t* cr, const Rect2& rect, uint64_t key, Placement& out) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // A sprite is copied without resampling, which works only with no rotation, skew or mirroring.
    // Written as a negation, the test also turns away a scale that is not a number.
    if (!(m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0)) return false;
    auto q = [](double v) { return static_cast<int32_t>(std::lround(v * 256)); };
    double dx = m.xx * rect.left() + m.x0, dy = m.yy * rect.top() + m.y0;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
    // Rounding down keeps the phase from being negative left of the surface too: -3.25 gives pixel
    // -4 and phase 0.75.
    out.x0 = std::floor(dx);
    out.y0 = std::floor(dy);
    // The sprite is drawn at the rounded phase, so that all positions sharing a key also share the
    // exact same pixels. An offset of 0.999 rounds up to a full 1.0.
    out.phase_x = q(dx - out.x0) / 256.0;
    out.phase_y = q(dy - out.y0) / 256.0;
    double dw = rect.size.x * m.xx, dh = rect.size.y * m.yy;
    // Counted from the phase, so a partly covered last pixel gets its column: phase 0.25 with
    // width 64 needs 65. The small subtraction keeps floating-point noise, such as 64.0000000001,
    // from adding an empty one.
    out.w = to_pixel(std::ceil(out.phase_x + dw - 1e-6));
    out.h = to_pixel(std::ceil(out.phase_y + dh - 1e-6));
    // Checked before the key is made, so only sizes bounded by MAX_SIDE are turned into 1/256
    // pixels. A size that is not a number arrives here as 0 and is turned away as well.
    if (out.w <= 0 || out.h <= 0 || out.w > Image::MAX_SIDE || out.h > Image::MAX_SIDE) return false;
    out.key = {key, q(out.phase_x), q(out.phase_y), q(dw), q(dh)};
    return true;
}

// A new sprite and a context that maps `rect` onto it as the canvas's transform would.
cairo_t* begin_sprite(const Placement& p, const Rect2& rect, cairo_t* like, cairo_surface_t*& surface) {
    surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.w, p.h);
    // Cairo reports failure through a surface in an error state, not through null. The caller then
    // gets null for both the context and the surface. On success it owns both: it destroys the
    // context and gives the surface to the cache.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        surface = nullptr;
        return nullptr;
    }
    cairo_matrix_t m;
    cairo_get_matrix(like, &m);
    cairo_t* cr = cairo_create(surface);
    // The last call applies first to a point: the rectangle's corner goes to zero, is scaled, then
    // moved by the phase. With the rectangle at 10, a scale of 2 and a phase of 0.25, x = 15
    // becomes 5, then 10, then 10.25.
    cairo_translate(cr, p.phase_x, p.phase_y);
    cairo_scale(cr, m.xx, m.yy);
    cairo_translate(cr, -rect.position.x, -rect.position.y);
    // Drawing is confined to the rectangle, as it is on the direct path of draw_cached_impl.
    cairo_rectangle(cr, rect.position.x, rect.position.y, rect.size.x, rect.size.y);
    cairo_clip(cr);
    return cr;
}

// Every input bit reaches every output bit (splitmix64's finaliser): a weaker mix gave pictures
// with nearby serials one key, and so one cached copy.
uint64_t mix(uint64_t h, double v) {
    // The bits of the double are copied out, so values that differ at all give different input.
    // The result also depends on the order of the calls, so a key must always be mixed in the same
    // order.
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    uint64_t x = h ^ (bits + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2));
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

// The picture's `src` part stretched over `dest` in the context's user space, with hard edges.
void paint_picture(cairo_t* cr, cairo_surface_t* surf, bool whole, const Rect2& src, const Rect2& dest, cairo_operator_t op) {
    // A part becomes a surface of its own, so the padding below repeats the part's edge and not
    // the pixels beside it.
    cairo_surface_t* part = whole ? surf
                                  : cairo_surface_create_for_rectangle(surf, src.position.x, src.position.y, src.size.x,
                                                                       src.size.y);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(part);
    // The pattern holds its own reference, so the part can be let go here. A whole picture belongs
    // to the caller and is not released.
    if (!whole) cairo_surface_destroy(part);
    // Pad, so a stretched picture keeps hard edges instead of fading into transparency.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, dest.position.x, dest.position.y, dest.size.x, dest.size.y);
    cairo_clip(cr);
    // The clip was set in the old space, before this change. Cairo ties a source to the transform
    // in force when it is set, so the translation and scale must come before cairo_set_source. A
    // part 32 wide shown 64 wide is scaled by 2.
    cairo_translate(cr, dest.position.x, dest.position.y);
    cairo_scale(cr, dest.size.x / src.size.x, dest.size.y / src.size.y);
    cairo_set_source(cr, pattern);
    cairo_set_operator(cr, op);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_pattern_destroy(pattern);
}

// Rounds the same way as TintCache::get, so the sprite key changes exactly when the tinted copy
// does.
uint32_t tint_key(const Color& c) {
    auto q = [](double v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); };
    return (q(c.r) << 16) | (q(c.g) << 8) | q(c.b);
}
}  // namespace

Canvas::Canvas(Image& target, double pixel_scale) : _owns(true), _pixel_scale(pixel_scale), _image(&target) {
    _cr = cairo_create(target.surface());
    // A zero scale would leave the context in an error state, so an unusable scale is replaced by
    // 1.
    if (std::isfinite(pixel_scale) && pixel_scale > 0) cairo_scale(_cr, pixel_scale, pixel_scale);
    else _pixel_scale = 1.0;
    // Taken after the scaling, so base space includes the pixel scale.
    store_base();
}

// The context is borrowed and not destroyed with the canvas. Whatever transform it already has
// becomes the base.
Canvas::Canvas(cairo_t* cr, double pixel_scale) : _cr(cr), _pixel_scale(pixel_scale) { store_base(); }

void Canvas::store_base() {
    cairo_matrix_t m;
    cairo_get_matrix(_cr, &m);
    _base = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
}

// Groups left open are painted at full alpha and saves left open are undone before the context is
// let go.
Canvas::~Canvas() {
    while (_groups > 0) end_group(1.0);
    while (_depth > 0) restore();
    if (_owns) {
        cairo_destroy(_cr);
        if (_image) _image->mark_dirty();
    }
}

// The bounds of the current clip in user space, so they change with the transform. The rectangles
// given to set_dirty_pixels play no part.
Rect2 Canvas::dirty_rect() const {
    double x1, y1, x2, y2;
    cairo_clip_extents(_cr, &x1, &y1, &x2, &y2);
    return {x1, y1, x2 - x1, y2 - y1};
}

bool Canvas::needs_redraw(const Rect2& rect) const {
    if (rect.empty()) return false;
    // No list means that everything is to be redrawn.
    if (_dirty.empty()) return true;
    // All four corners are transformed, since under a rotation any of them can be the outermost.
    double xs[4] = {rect.left(), rect.right(), rect.left(), rect.right()};
    double ys[4] = {rect.top(), rect.top(), rect.bottom(), rect.bottom()};
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(_cr, &xs[i], &ys[i]);
        l = std::min(l, xs[i]), r = std::max(r, xs[i]);
        t = std::min(t, ys[i]), b = std::max(b, ys[i]);
    }
    // A pixel of margin for antialiased edges.
    PixelRect dev{to_pixel(std::floor(l)) - 1, to_pixel(std::floor(t)) - 1, 0, 0};
    // Device edges at 10.3 and 20.2 give x = 9 and a width of 21 + 1 - 9 = 13, so pixels 9 to 21
    // are tested.
    dev.w = to_pixel(std::ceil(r)) + 1 - dev.x;
    dev.h = to_pixel(std::ceil(b)) + 1 - dev.y;
    for (const auto& d : _dirty)
        if (d.intersects(dev)) return true;
    return false;
}

// These are device pixels, not user units; needs_redraw transforms its rectangle to match them.
void Canvas::set_dirty_pixels(std::span<const PixelRect> rects) { _dirty = rects; }

void Canvas::save() {
    cairo_save(_cr);
    ++_depth;
}

void Canvas::restore() {
    // An unmatched cairo_restore would put the context into a lasting error state, so the call is
    // logged and dropped.
    if (_depth <= 0) {
        log_error("Canvas::restore() was called without a matching save().");
        return;
    }
    cairo_restore(_cr);
    --_depth;
}

void Canvas::translate(Vec2 by) {
    if (finite(by)) cairo_translate(_cr, by.x, by.y);
}

void Canvas::scale(Vec2 by) {
    // A zero scale would put the Cairo context into a permanent error state.
    if (!finite(by) || by.x == 0 || by.y == 0) return;
    cairo_scale(_cr, by.x, by.y);
}

void Canvas::rotate(double radians) {
    if (std::isfinite(radians)) cairo_rotate(_cr, radians);
}

void Canvas::clip_rect(const Rect2& rect) {
    cairo_new_path(_cr);
    // An unusable rectangle leaves the path empty, and clipping to an empty path hides all later
    // drawing until the matching restore().
    if (usable(rect)) cairo_rectangle(_cr, rect.position.x, rect.position.y, rect.size.x, rect.size.y);
    cairo_clip(_cr);
}

void Canvas::clip_rounded_rect(const Rect2& rect, const CornerRadii& radii) {
    cairo_new_path(_cr);
    if (usable(rect)) rounded_path(_cr, rect, radii);
    cairo_clip(_cr);
}

// Goes through device space: out by the current transform, back by the inverse of the base. With a
// base scale of 2 and a later translate of 10, local x = 5 is device 30 and base 15. If the base
// has no inverse, the point comes back unchanged.
Vec2 Canvas::to_base(Vec2 local) const {
    double x = local.x, y = local.y;
    cairo_user_to_device(_cr, &x, &y);
    cairo_matrix_t inv{_base.xx, _base.yx, _base.xy, _base.yy, _base.x0, _base.y0};
    if (cairo_matrix_invert(&inv) != CAIRO_STATUS_SUCCESS) return local;
    cairo_matrix_transform_point(&inv, &x, &y);
    return {x, y};
}

// The reverse of to_base: the base transform leads to device space, and the current one is undone
// from there.
Vec2 Canvas::from_base(Vec2 base) const {
    double x = base.x, y = base.y;
    cairo_matrix_t m{_base.xx, _base.yx, _base.xy, _base.yy, _base.x0, _base.y0};
    cairo_matrix_transform_point(&m, &x, &y);
    cairo_device_to_user(_cr, &x, &y);
    return {x, y};
}

void Canvas::set_blend_mode(BlendMode mode) { cairo_set_operator(_cr, to_cairo(mode)); }

// Read back from Cairo instead of a field, so it stays right after restore(), which also brings
// back the operator.
BlendMode Canvas::blend_mode() const {
    switch (cairo_get_operator(_cr)) {
        case CAIRO_OPERATOR_MULTIPLY: return BlendMode::Multiply;
        case CAIRO_OPERATOR_ADD: return BlendMode::Add;
        case CAIRO_OPERATOR_SCREEN: return BlendMode::Screen;
        default: return BlendMode::Normal;
    }
}

// Drawing now goes to a temporary surface until end_group, so overlapping shapes fade as one
// picture. Cairo saves its state here and restores it on the pop, so transforms and clips set
// inside the group end with it.
void Canvas::begin_group() {
    cairo_push_group(_cr);
    ++_groups;
}

void Canvas::end_group(double alpha) {
    if (_groups <= 0) {
        log_error("Canvas::end_group() was called without a matching begin_group().");
        return;
    }
    --_groups;
    cairo_pop_group_to_source(_cr);
    cairo_paint_with_alpha(_cr, std::isfinite(alpha) ? std::clamp(alpha, 0.0, 1.0) : 1.0);
    // Replacing the source lets go of the group's surface now, not at the next draw.
    cairo_set_source_rgba(_cr, 0, 0, 0, 0);
}

void Canvas::clear(const Color& color) {
    cairo_save(_cr);
    // SOURCE replaces pixels where the default would blend, so a transparent colour really erases.
    // The current clip still limits it.
    cairo_set_operator(_cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(_cr, color.r, color.g, color.b, color.a);
    cairo_paint(_cr);
    cairo_restore(_cr);
}

// The length in device pixels of one user unit along x. Rotation does not change it, and under an
// uneven scale such as (2, 3) the result is 2.
double Canvas::device_scale() const {
    double dx = 1, dy = 0;
    cairo_user_to_device_distance(_cr, &dx, &dy);
    return std::hypot(dx, dy);
}

void Canvas::set_source(const Paint& paint) {
    if (!paint.is_gradient()) {
        const Color& c = paint.color();
        cairo_set_source_rgba(_cr, c.r, c.g, c.b, c.a);
        return;
    }
    Gradient::Impl* g = paint.gradient().impl();
    // The diameter along the larger radius in device pixels: radii of 50 and 30 at a scale of 2
    // give 200. It depends on the current transform, so the source is set at the moment of
    // drawing. Other kinds pass 0.
    double side = g->kind == Gradient::Kind::Radial ? 2 * std::max(g->radii.x, g->radii.y) * device_scale() : 0;
    cairo_set_source(_cr, g->pattern_for(side));
}

// Returns false when the width cannot be drawn; stroke_current then drops the path.
bool Canvas::apply_stroke(const Stroke& stroke) {
    if (!std::isfinite(stroke.width) || stroke.width <= 0) return false;
    cairo_set_line_width(_cr, stroke.width);
    cairo_set_line_cap(_cr, stroke.cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                            : stroke.cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                            : CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(_cr, stroke.join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                             : stroke.join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                              : CAIRO_LINE_JOIN_MITER);
    // Cairo refuses (and stays broken after) a pattern with a negative or only zero lengths.
    bool dashed = !stroke.dashes.empty() && stroke.dashes.size() <= 64;
    double total = 0;
    for (double d : stroke.dashes) {
        if (!std::isfinite(d) || d < 0) dashed = false;
        else total += d;
    }
    if (dashed && total > 0)
        cairo_set_dash(_cr, stroke.dashes.data(), static_cast<int>(stroke.dashes.size()),
                       std::isfinite(stroke.dash_offset) ? stroke.dash_offset : 0);
    else
        cairo_set_dash(_cr, nullptr, 0, 0);
    return true;
}

void Canvas::fill_current(const Paint& paint, FillRule rule) {
    // The path is dropped here just as cairo_fill would use it up, so it cannot leak into the next
    // shape.
    if (paint.is_invisible()) {
        cairo_new_path(_cr);
        return;
    }
    set_source(paint);
    cairo_set_fill_rule(_cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_fill(_cr);
}

void Canvas::stroke_current(const Paint& paint, const Stroke& stroke) {
    if (paint.is_invisible() || !apply_stroke(stroke)) {
        cairo_new_path(_cr);
        return;
    }
    set_source(paint);
    cairo_stroke(_cr);
    // The dash pattern is cleared so that it does not stay behind in the context.
    cairo_set_dash(_cr, nullptr, 0, 0);
}

void Canvas::fill_rect(const Rect2& rect, const Paint& paint) {
    if (!usable(rect)) return;
    // This discards a path still being built with begin_path, as the other shape calls here do
    // too.
    cairo_new_path(_cr);
    cairo_rectangle(_cr, rect.position.x, rect.position.y, rect.size.x, rect.size.y);
    fill_current(paint, FillRule::Winding);
}

// The line is centred on the edge, so a width of 2 reaches 1 unit outside the rectangle. The
// border of draw_box stays inside.
void Canvas::stroke_rect(const Rect2& rect, const Paint& paint, double width) {
    if (!usable(rect)) return;
    cairo_new_path(_cr);
    cairo_rectangle(_cr, rect.position.x, rect.position.y, rect.size.x, rect.size.y);
    stroke_current(paint, Stroke(width));
}

void Canvas::fill_rounded_rect(const Rect2& rect, const CornerRadii& radii, const Paint& paint) {
    if (!usable(rect)) return;
    cairo_new_path(_cr);
    rounded_path(_cr, rect, radii);
    fill_current(paint, FillRule::Winding);
}

void Canvas::stroke_rounded_rect(const Rect2& rect, const CornerRadii& radii, const Paint& paint, double width) {
    if (!usable(rect)) return;
    cairo_new_path(_cr);
    rounded_path(_cr, rect, radii);
    stroke_current(paint, Stroke(width));
}

void Canvas::draw_box(const Rect2& rect, const BoxStyle& style) {
    if (!usable(rect)) return;
    const CornerRadii& c = style.corners;
    if (style.shadow_size > 0 && std::isfinite(style.shadow_size) && style.shadow_color.a > 0 && finite(style.shadow_offset)) {
        // Stacked shells that fade outward (the box itself gets the full shadow alpha), drawn
        // once per size and look: a board of tiles shares one picture.
        Rect2 area = rect.grow(style.shadow_size);
        area.position += style.shadow_offset;
        // Shadows and pictures share one cache, so each kind starts from its own seed. The offset
        // is left out of the key because it moves the shadow without changing it; the sub-pixel
        // part is covered by the sprite's phase.
        uint64_t key = 0x5AD0'0000'0000'0000ull;
        for (double v : {rect.size.x, rect.size.y, c.top_left, c.top_right, c.bottom_right, c.bottom_left,
                         style.shadow_size, style.shadow_color.r, style.shadow_color.g, style.shadow_color.b,
                         style.shadow_color.a})
            key = mix(key, v);
        Vec2 origin = area.position;
        // The lambda is skipped when the sprite is already cached, so everything that affects its
        // look must be in the key. It draws on `sc`, which may be a sprite's canvas or this one.
        draw_cached(key, area, [&](Canvas& sc) {
            // About one shell per device pixel of spread: a size of 6 at scale 2 gives 12, and the
            // cap is 16.
            int steps = std::clamp(static_cast<int>(std::lround(style.shadow_size * sc.device_scale())), 1, 16);
            double a = std::clamp(style.shadow_color.a, 0.0, 1.0);
            // The alpha that stacks up to `a` after all the layers. For a = 0.5 and two steps it
            // is about 0.293, and 1 - 0.707 * 0.707 is 0.5 again.
            double each = 1.0 - std::pow(1.0 - a, 1.0 / steps);
            Color shade = style.shadow_color.with_alpha(each);
            for (int k = steps; k >= 1; --k) {
                double grow = style.shadow_size * k / steps;
                // Each shell is centred in the area. With size 8 and 4 steps the shells grow by 8,
                // 6, 4 and 2; the first fills the area and the last starts 6 in from its corner.
                Rect2 r(origin + Vec2(style.shadow_size - grow, style.shadow_size - grow), rect.size + Vec2(2 * grow, 2 * grow));
                CornerRadii rc(c.top_left + grow, c.top_right + grow, c.bottom_right + grow, c.bottom_left + grow);
                cairo_new_path(sc._cr);
                rounded_path(sc._cr, r, rc);
                sc.fill_current(shade, FillRule::Winding);
            }
        });
    }
    if (!style.fill.is_invisible()) fill_rounded_rect(rect, c, style.fill);
    const BorderWidths& b = style.border;
    if (!b.is_zero() && style.border_color.a > 0) {
        // The outer and inner outlines share one path, and the even-odd rule fills only the ring
        // between them.
        cairo_new_path(_cr);
        rounded_path(_cr, rect, c);
        double l = std::max(0.0, b.left), t = std::max(0.0, b.top), r = std::max(0.0, b.right), bt = std::max(0.0, b.bottom);
        Rect2 inner(rect.position.x + l, rect.position.y + t, rect.size.x - l - r, rect.size.y - t - bt);
        // When the borders use up the whole box there is no inner outline, and the border colour
        // fills everything.
        if (!inner.empty()) {
            // An inner corner is rounder by the thicker of its two borders less: radius 10 with
            // borders of 2 and 4 leaves 6, and it never goes below zero.
            CornerRadii ic(std::max(0.0, c.top_left - std::max(l, t)), std::max(0.0, c.top_right - std::max(r, t)),
                           std::max(0.0, c.bottom_right - std::max(r, bt)), std::max(0.0, c.bottom_left - std::max(l, bt)));
            rounded_path(_cr, inner, ic);
        }
        fill_current(style.border_color, FillRule::EvenOdd);
    }
}

void Canvas::draw_line(Vec2 from, Vec2 to, const Paint& paint, const Stroke& stroke) {
    if (!finite(from) || !finite(to)) return;
    cairo_new_path(_cr);
    cairo_move_to(_cr, from.x, from.y);
    cairo_line_to(_cr, to.x, to.y);
    stroke_current(paint, stroke);
}

void Canvas::draw_polyline(std::span<const Vec2> points, const Paint& paint, const Stroke& stroke, bool closed) {
    if (points.size() < 2) return;
    cairo_new_path(_cr);
    cairo_move_to(_cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(_cr, points[i].x, points[i].y);
    if (closed) cairo_close_path(_cr);
    stroke_current(paint, stroke);
}

void Canvas::fill_polygon(std::span<const Vec2> points, const Paint& paint, FillRule rule) {
    if (points.size() < 3) return;
    cairo_new_path(_cr);
    cairo_move_to(_cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(_cr, points[i].x, points[i].y);
    cairo_close_path(_cr);
    fill_current(paint, rule);
}

void Canvas::fill_circle(Vec2 center, double radius, const Paint& paint) {
    // Written as a negation so that a radius that is not a number is turned away too.
    if (!finite(center) || !(radius > 0) || !std::isfinite(radius)) return;
    cairo_new_path(_cr);
    cairo_arc(_cr, center.x, center.y, radius, 0, TAU);
    fill_current(paint, FillRule::Winding);
}

void Canvas::stroke_circle(Vec2 center, double radius, const Paint& paint, const Stroke& stroke) {
    if (!finite(center) || !(radius > 0) || !std::isfinite(radius)) return;
    cairo_new_path(_cr);
    if (stroke.dashes.empty() && std::isfinite(stroke.width) && stroke.width > 0) {
        // A solid ring is an annulus: filling it costs a fraction of stroking the circle.
        double outer = radius + stroke.width / 2, inner = radius - stroke.width / 2;
        cairo_arc(_cr, center.x, center.y, outer, 0, TAU);
        cairo_close_path(_cr);
        // Radius 10 with width 4 gives circles of 12 and 8. When the width reaches the centre
        // there is no hole, and the ring is a full disc.
        if (inner > 0) {
            cairo_new_sub_path(_cr);
            // Drawn the opposite way round, so under the winding rule the two circles cancel
            // inside the hole.
            cairo_arc_negative(_cr, center.x, center.y, inner, TAU, 0);
            cairo_close_path(_cr);
        }
        fill_current(paint, FillRule::Winding);
        return;
    }
    cairo_arc(_cr, center.x, center.y, radius, 0, TAU);
    cairo_close_path(_cr);
    stroke_current(paint, stroke);
}

void Canvas::fill_ellipse(Vec2 center, Vec2 radii, const Paint& paint) {
    if (!finite(center) || !finite(radii) || radii.x <= 0 || radii.y <= 0) return;
    cairo_new_path(_cr);
    cairo_save(_cr);
    cairo_translate(_cr, center.x, center.y);
    cairo_scale(_cr, radii.x, radii.y);
    cairo_arc(_cr, 0, 0, 1, 0, TAU);
    // The path keeps its shape after the restore, since Cairo does not save the path with the
    // state. Restoring before the fill keeps a gradient in the caller's space, not stretched by
    // the radii.
    cairo_restore(_cr);
    fill_current(paint, FillRule::Winding);
}

void Canvas::draw_arc(Vec2 center, double radius, double start, double end, const Paint& paint, const Stroke& stroke) {
    if (!finite(center) || !(radius > 0) || !std::isfinite(radius) || !std::isfinite(start) || !std::isfinite(end)) return;
    if (start == end) return;
    cairo_new_path(_cr);
    // A full turn or more is one closed circle, without line ends and without drawing over itself.
    if (std::abs(end - start) >= TAU) {
        cairo_arc(_cr, center.x, center.y, radius, start, start + TAU);
        cairo_close_path(_cr);
    } else if (end > start) {
        cairo_arc(_cr, center.x, center.y, radius, start, end);
    } else {
        // The sign of the difference sets the direction. From 1 to 0, cairo_arc would raise the
        // end by a full turn and draw the other 5.28 radians.
        cairo_arc_negative(_cr, center.x, center.y, radius, start, end);
    }
    stroke_current(paint, stroke);
}

void Canvas::fill_pie(Vec2 center, double radius, double start, double end, const Paint& paint) {
    if (!finite(center) || !(radius > 0) || !std::isfinite(radius) || !std::isfinite(start) || !std::isfinite(end)) return;
    if (start == end) return;
    cairo_new_path(_cr);
    if (std::abs(end - start) >= TAU) {
        cairo_arc(_cr, center.x, center.y, radius, 0, TAU);
    } else {
        cairo_move_to(_cr, center.x, center.y);
        if (end > start) cairo_arc(_cr, center.x, center.y, radius, start, end);
        else cairo_arc_negative(_cr, center.x, center.y, radius, start, end);
        cairo_close_path(_cr);
    }
    fill_current(paint, FillRule::Winding);
}

void Canvas::draw_bezier(Vec2 p0, Vec2 c0, Vec2 c1, Vec2 p1, const Paint& paint, const Stroke& stroke) {
    if (!finite(p0) || !finite(c0) || !finite(c1) || !finite(p1)) return;
    cairo_new_path(_cr);
    cairo_move_to(_cr, p0.x, p0.y);
    cairo_curve_to(_cr, c0.x, c0.y, c1.x, c1.y, p1.x, p1.y);
    stroke_current(paint, stroke);
}

void Canvas::begin_path() { cairo_new_path(_cr); }
void Canvas::move_to(Vec2 p) { cairo_move_to(_cr, p.x, p.y); }
void Canvas::line_to(Vec2 p) { cairo_line_to(_cr, p.x, p.y); }
void Canvas::curve_to(Vec2 c0, Vec2 c1, Vec2 p) { cairo_curve_to(_cr, c0.x, c0.y, c1.x, c1.y, p.x, p.y); }

// Without a current point the curve starts at the control point. From (0, 0) with control (3, 3)
// to (6, 0), the cubic's control points are (2, 2) and (4, 2).
void Canvas::quad_to(Vec2 c, Vec2 p) {
    double x0, y0;
    if (!cairo_has_current_point(_cr)) {
        cairo_move_to(_cr, c.x, c.y);
        x0 = c.x, y0 = c.y;
    } else {
        cairo_get_current_point(_cr, &x0, &y0);
    }
    // The cubic with the same curve: control points two thirds toward the quadratic's one.
    cairo_curve_to(_cr, x0 + 2.0 / 3 * (c.x - x0), y0 + 2.0 / 3 * (c.y - y0), p.x + 2.0 / 3 * (c.x - p.x),
                   p.y + 2.0 / 3 * (c.y - p.y), p.x, p.y);
}

// Unlike draw_arc, this extends the path being built: Cairo adds a straight line from the current
// point to the start of the arc.
void Canvas::arc_to(Vec2 center, double radius, double start, double end) {
    if (!(radius > 0) || !std::isfinite(radius)) return;
    if (end >= start) cairo_arc(_cr, center.x, center.y, radius, start, end);
    else cairo_arc_negative(_cr, center.x, center.y, radius, start, end);
}

void Canvas::close_path() { cairo_close_path(_cr); }

void Canvas::add_rect(const Rect2& rect) {
    if (usable(rect)) cairo_rectangle(_cr, rect.position.x, rect.position.y, rect.size.x, rect.size.y);
}

void Canvas::add_rounded_rect(const Rect2& rect, const CornerRadii& radii) {
    if (usable(rect)) rounded_path(_cr, rect, radii);
}

void Canvas::add_circle(Vec2 center, double radius) {
    if (!(radius > 0) || !std::isfinite(radius)) return;
    // Keeps the circle from being joined to the path built so far.
    cairo_new_sub_path(_cr);
    cairo_arc(_cr, center.x, center.y, radius, 0, TAU);
    cairo_close_path(_cr);
}

void Canvas::fill_path(const Paint& paint, FillRule rule) { fill_current(paint, rule); }
void Canvas::stroke_path(const Paint& paint, const Stroke& stroke) { stroke_current(paint, stroke); }

void Canvas::clip_path(FillRule rule) {
    cairo_set_fill_rule(_cr, rule == FillRule::EvenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    // Uses the path up; an empty one hides all later drawing until the matching restore().
    cairo_clip(_cr);
}

void Canvas::draw_picture(const Picture& picture, const Rect2& dest, const Color& modulate) {
    // The cast gives null for a picture without data or of another type, and then nothing is
    // drawn.
    if (const auto* img = dynamic_cast<const Image*>(picture.data())) draw_image_part(*img, dest, nullptr, modulate);
}

void Canvas::draw_picture(const Picture& picture, const Rect2& dest, const Rect2& source, const Color& modulate) {
    if (const auto* img = dynamic_cast<const Image*>(picture.data())) draw_image_part(*img, dest, &source, modulate);
}

void Canvas::draw_image(const Image& image, const Rect2& dest, const Color& modulate) {
    draw_image_part(image, dest, nullptr, modulate);
}

void Canvas::draw_image(const Image& image, const Rect2& dest, const Rect2& source, const Color& modulate) {
    draw_image_part(image, dest, &source, modulate);
}

void Canvas::draw_image_part(const Image& image, const Rect2& dest, const Rect2* source, const Color& modulate) {
    if (!usable(dest) || !(modulate.a > 0)) return;
    Rect2 full(0, 0, image.width(), image.height());
    // The source is trimmed to the picture, and what remains is stretched over all of `dest`.
    Rect2 src = source ? source->intersection(full) : full;
    if (src.empty()) return;
    double alpha = std::min(1.0, modulate.a);
    bool white = modulate.r >= 0.999 && modulate.g >= 0.999 && modulate.b >= 0.999;
    bool black = modulate.r <= 0.001 && modulate.g <= 0.001 && modulate.b <= 0.001;
    // Black is drawn later as a mask that uses only the picture's alpha, so it needs no tinted
    // copy and shares a sprite with white.
    uint32_t tint = white || black ? 0xFFFFFFu : tint_key(modulate);
    cairo_surface_t* surf = image.surface();
    if (tint != 0xFFFFFFu) {
        surf = tint_cache().get(image, modulate);
        if (!surf) return;
    }
    bool whole = src == full;

    // Unturned, the filtered picture is kept at its shown size and copied: a filtered downscale
    // costs about a millisecond per tile-sized picture, a copy a few microseconds.
    Placement at;
    // The revision is part of the key, so a changed picture misses its old sprite. Alpha and black
    // are left out because they are applied while copying, so a fade reuses one sprite.
    uint64_t key = 0x91C7'0000'0000'0000ull ^ image.serial();
    for (double v : {static_cast<double>(image.revision()), static_cast<double>(tint), src.position.x, src.position.y,
                     src.size.x, src.size.y})
        key = mix(key, v);
    if (place_sprite(_cr, dest, key, at)) {
        cairo_surface_t* shown = sprite_cache().find(at.key);
        if (!shown) {
            cairo_t* cr = begin_sprite(at, dest, _cr, shown);
            if (!cr) return;
            paint_picture(cr, surf, whole, src, dest, CAIRO_OPERATOR_SOURCE);
            cairo_destroy(cr);
            cairo_surface_flush(shown);
            // From here on the cache owns the sprite; it stays usable for the copy below.
            sprite_cache().add(at.key, shown);
        }
        cairo_save(_cr);
        // The placement is in whole device pixels, so the copy is made without the transform and
        // needs no resampling. The clip stays in force.
        cairo_identity_matrix(_cr);
        cairo_new_path(_cr);
        if (black) {
            cairo_set_source_rgba(_cr, 0, 0, 0, alpha);
            cairo_mask_surface(_cr, shown, at.x0, at.y0);
        } else {
            cairo_set_source_surface(_cr, shown, at.x0, at.y0);
            cairo_paint_with_alpha(_cr, alpha);
        }
        cairo_restore(_cr);
        return;
    }

    // Turned pictures are drawn afresh through a group. paint_picture uses plain OVER inside it,
    // and the canvas's alpha and blend mode apply once, when the group is painted back.
    cairo_save(_cr);
    if (black) {
        cairo_push_group(_cr);
        paint_picture(_cr, surf, whole, src, dest, CAIRO_OPERATOR_OVER);
        cairo_pattern_t* group = cairo_pop_group(_cr);
        cairo_set_source_rgba(_cr, 0, 0, 0, alpha);
        cairo_mask(_cr, group);
        // cairo_pop_group hands over a reference that has to be released here;
        // cairo_pop_group_to_source does not.
        cairo_pattern_destroy(group);
    } else {
        cairo_push_group(_cr);
        paint_picture(_cr, surf, whole, src, dest, CAIRO_OPERATOR_OVER);
        cairo_pop_group_to_source(_cr);
        cairo_paint_with_alpha(_cr, alpha);
    }
    cairo_restore(_cr);
}

void Canvas::draw_text(const TextLayout& layout, Vec2 at, const Paint& paint) {
    if (!finite(at) || paint.is_invisible() || layout.text().empty()) return;
    cairo_save(_cr);
    set_source(paint);
    if (layout._clip_height > 0) {
        cairo_new_path(_cr);
        Rect2 box = layout.logical_rect();
        // The clip is meant to cut by height only, so it reaches far past both sides. A box at 0
        // that is 100 wide and 20 high is clipped from -4116 to 4216.
        cairo_rectangle(_cr, at.x + box.position.x - box.size.y - 4096, at.y, box.size.x + 2 * (box.size.y + 4096),
                        layout._clip_height);
        cairo_clip(_cr);
    }
    cairo_new_path(_cr);
    cairo_move_to(_cr, at.x + layout._draw_dx, at.y);
    pango_cairo_show_layout(_cr, layout.pango_layout());
    // Showing a layout leaves a current point that would join the next shape.
    cairo_new_path(_cr);
    cairo_restore(_cr);
}

Vec2 Canvas::draw_text(std::string_view text, const TextStyle& style, Vec2 at, const Paint& paint, double width) {
    auto layout = TextLayout::make(text, style, width);
    if (!layout) return {};
    draw_text(*layout, at, paint);
    return layout->size();
}

// Draws through `call` once, then copies the sprite while key, size and phase stay the same. The
// callback does not run on a hit, so the key must cover everything its drawing depends on.
void Canvas::draw_cached_impl(uint64_t key, const Rect2& rect, void* fn, void (*call)(void*, Canvas&)) {
    if (!usable(rect)) return;
    Placement at;
    if (!place_sprite(_cr, rect, key, at)) {
        // The direct path clips to the rectangle as a sprite would, so both show the same extent.
        save();
        clip_rect(rect);
        call(fn, *this);
        restore();
        return;
    }
    cairo_surface_t* sprite = sprite_cache().find(at.key);
    if (!sprite) {
        cairo_t* cr = begin_sprite(at, rect, _cr, sprite);
        if (!cr) return;
        {
            // The scope ends the inner canvas, closing what the callback left open, before the
            // context it borrows is destroyed.
            Canvas inner(cr, _pixel_scale);
            call(fn, inner);
        }
        cairo_destroy(cr);
        cairo_surface_flush(sprite);
        sprite_cache().add(at.key, sprite);
    }
    cairo_save(_cr);
    cairo_identity_matrix(_cr);
    cairo_new_path(_cr);
    cairo_set_source_surface(_cr, sprite, at.x0, at.y0);
    // The sprite is transferred as one picture, so the canvas's blend mode applies to the finished
    // drawing as a whole.
    cairo_paint(_cr);
    cairo_restore(_cr);
}
