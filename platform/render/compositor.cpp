/*
 * Shows a list of layers in an SDL window and redraws only what changed since the last frame.
 * composite() places each layer, lets it rasterise, uploads its changed pixels to its texture,
 * sorts the copies from bottom to top and compares them with the frame on screen to find damage.
 * It then draws the whole frame or just the damaged rectangles, and presents. Two lists carry the
 * state: _frame is being built, _previous is what the window shows, and a layer's _shown_at is its
 * index in _previous. When nothing changed, nothing is drawn or presented.
 */
#include "platform/render/compositor.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

#include "platform/core/log.h"
#include "platform/render/image.h"
#include "platform/render/layer.h"

namespace {
// 65536 * 255 / a, rounded: straight = premultiplied * INV[a] >> 16.
constexpr std::array<uint32_t, 256> make_inverse() {
    // Entry 0 stays 0, so there is no division by zero; unpremultiply() returns before it would
    // look that entry up.
    std::array<uint32_t, 256> t{};
    for (uint32_t a = 1; a < 256; ++a) t[a] = (255u * 65536u + a / 2) / a;
    return t;
}
constexpr std::array<uint32_t, 256> INV = make_inverse();

inline uint32_t unpremultiply(uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    uint32_t inv = INV[a];
    // Adding 32768 rounds to nearest: a channel of 64 at alpha 128 uses INV 130560 and gives 128.
    // The largest product, 255 * INV[1] + 32768, still fits 32 bits. The min catches a channel
    // greater than its alpha, which would otherwise spill into the neighbouring byte.
    auto c = [inv](uint32_t v) { return std::min<uint32_t>(255, (v * inv + 32768) >> 16); };
    return (a << 24) | (c((p >> 16) & 0xFF) << 16) | (c((p >> 8) & 0xFF) << 8) | c(p & 0xFF);
}

// `r` offsets the source only. The destination pointer already stands at the rectangle's first
// pixel, as a locked texture area or the packed scratch buffer does.
void copy_straight(const unsigned char* src, int src_stride, unsigned char* dst, int dst_stride, const PixelRect& r) {
    for (int y = 0; y < r.h; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(src + static_cast<long>(r.y + y) * src_stride) + r.x;
        auto* out = reinterpret_cast<uint32_t*>(dst + static_cast<long>(y) * dst_stride);
        for (int x = 0; x < r.w; ++x) out[x] = unpremultiply(in[x]);
    }
}

// A multiplying layer keeps Cairo's premultiplied pixels: SDL's multiply blend takes
// dst * (src + 1 - src alpha), which is multiplying by the pixel laid over white.
void copy_premultiplied(const unsigned char* src, int src_stride, unsigned char* dst, int dst_stride, const PixelRect& r) {
    for (int y = 0; y < r.h; ++y)
        std::memcpy(dst + static_cast<long>(y) * dst_stride,
                    src + static_cast<long>(r.y + y) * src_stride + static_cast<long>(r.x) * 4, static_cast<size_t>(r.w) * 4);
}

// Clamps before rounding, so values outside 0..1 cannot wrap in the byte; 0.5 becomes 128.
Uint8 byte_of(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

SDL_Rect to_sdl(const PixelRect& r) { return {r.x, r.y, r.w, r.h}; }

// How far SDL's scaled and turned copies may reach past the exact box: the destination is
// rounded to whole pixels and the turned picture's box is taken at pixel centres.
constexpr int TRANSFORM_MARGIN = 3;

// Whole pixels covering [left, right) x [top, bottom), grown by `margin`.
PixelRect covering(double left, double top, double right, double bottom, int margin) {
    // Floor on the near sides and ceil on the far ones never lose a partly covered pixel: 10.2 to
    // 20.1 with margin 3 gives x 7 and width 17.
    int x0 = static_cast<int>(std::floor(left)) - margin, y0 = static_cast<int>(std::floor(top)) - margin;
    int x1 = static_cast<int>(std::ceil(right)) + margin, y1 = static_cast<int>(std::ceil(bottom)) + margin;
    return {x0, y0, x1 - x0, y1 - y0};
}
}  // namespace

// One layer's copy as a frame draws it. The values are copied out of the layer, so the frame can
// be compared or drawn again after the layer has moved or gone. `layer` turns null once the layer
// is forgotten, while `texture` may live on until the next present.
struct Compositor::Placed {
    Layer* layer = nullptr;
    SDL_Texture* texture = nullptr;
    int z = 0, order = 0;
    SDL_Rect src{0, 0, 0, 0};
    SDL_FRect dst{0, 0, 0, 0};
    SDL_FPoint center{0, 0};
    double angle = 0;
    int flip = SDL_FLIP_NONE;
    bool transformed = false;
    PixelRect clip;
    PixelRect bounds;  // every window pixel the copy may touch, inside the clip
    Uint8 r = 255, g = 255, b = 255, a = 255;
    bool blend = true;
    LayerBlend mode = LayerBlend::Normal;
    bool matched = false;  // found again in the next frame

    // Compares placement and look, not content: composite() adds uploaded pixels to the damage
    // itself. The source corner is left out because place() sets it to 0, and `order` because
    // find_damage() looks at stacking separately.
    bool same_as(const Placed& o) const {
        return layer == o.layer && texture == o.texture && z == o.z && src.w == o.src.w && src.h == o.src.h &&
               dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h &&
               center.x == o.center.x && center.y == o.center.y && angle == o.angle && flip == o.flip &&
               transformed == o.transformed && clip == o.clip && r == o.r && g == o.g && b == o.b && a == o.a &&
               blend == o.blend && mode == o.mode;
    }
};

// The event watch keeps a pointer to this object, so the object must stay at its address until the
// destructor removes the watch.
Compositor::Compositor(SDL_Renderer* renderer) : _renderer(renderer) {
    _frame.reserve(256);
    _previous.reserve(256);
    _retired.reserve(64);
    // With an id of 0 watch_events() accepts the events of every window.
    if (SDL_Window* window = _renderer ? SDL_RenderGetWindow(_renderer) : nullptr) _window_id = SDL_GetWindowID(window);
    SDL_AddEventWatch(&Compositor::watch_events, this);
    set_frame_store(FrameStore::Window);
}

Compositor::~Compositor() {
    SDL_DelEventWatch(&Compositor::watch_events, this);
    // With _previous empty, forget() finds no texture on screen and destroys each at once instead
    // of retiring it. Those retired earlier go next.
    _previous.clear();
    while (_layers) forget(*_layers);
    destroy_retired();
    drop_store_texture();
}

// SDL runs a watch on whichever thread adds the event, so this only raises flags and makes no
// render calls. composite() takes the flags with exchange() at its next call. SDL ignores a
// watch's return value.
int Compositor::watch_events(void* self, SDL_Event* event) {
    auto* c = static_cast<Compositor*>(self);
    switch (event->type) {
    // Here render targets lost their content but the textures are still valid, so a whole redraw
    // is enough. After a device reset the textures themselves must be made again.
    case SDL_RENDER_TARGETS_RESET: c->_frame_lost = true; break;
    case SDL_RENDER_DEVICE_RESET: c->_textures_lost = true; break;
    case SDL_WINDOWEVENT:
        // The window's pixels (or the software renderer's surface) may be gone.
        if ((event->window.event == SDL_WINDOWEVENT_EXPOSED || event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED) &&
            (c->_window_id == 0 || event->window.windowID == c->_window_id))
            c->_frame_lost = true;
        break;
    default: break;
    }
    return 0;
}

// Takes the wanted store or the next one the renderer can do: Window, then Texture, then None. The
// kept frame is dropped either way, so the next composite() draws everything.
void Compositor::set_frame_store(FrameStore store) {
    drop_store_texture();
    SDL_RendererInfo info{};
    bool known = _renderer && SDL_GetRendererInfo(_renderer, &info) == 0;
    // Only the software renderer draws straight into pixels that stay after a present.
    if (store == FrameStore::Window && !(known && (info.flags & SDL_RENDERER_SOFTWARE))) store = FrameStore::Texture;
    // Tests the result of the line above, so Window on a renderer with neither ability falls
    // through to None, as does a missing renderer.
    if (store == FrameStore::Texture && !(known && (info.flags & SDL_RENDERER_TARGETTEXTURE))) store = FrameStore::None;
    _store = store;
    _force = true;
}

void Compositor::drop_store_texture() {
    if (_store_texture) SDL_DestroyTexture(_store_texture);
    _store_texture = nullptr;
    _store_size = {0, 0};
}

void Compositor::destroy_retired() {
    // Runs after a present or at destruction, when no entry that will be drawn again still uses
    // these textures.
    for (SDL_Texture* t : _retired) SDL_DestroyTexture(t);
    _retired.clear();
}

void Compositor::set_background(const Color& color) {
    if (color == _background) return;
    _background = color;
    _force = true;
}

// When the output size cannot be had, the answer is a viewport fitted to 0 x 0.
Viewport Compositor::viewport() const {
    int w = 0, h = 0;
    if (!_renderer || SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) return Viewport::fit({0, 0});
    return Viewport::fit({w, h});
}

// Links the layer in at the head of the list. It must not be on a list already, since its old
// links are overwritten.
void Compositor::adopt(Layer& layer) {
    layer._owner = this;
    layer._owner_prev = nullptr;
    layer._owner_next = _layers;
    if (_layers) _layers->_owner_prev = &layer;
    _layers = &layer;
}

// Takes the layer off the list and resets its texture state, so that it can be adopted again
// later. A layer owned by another compositor, or by none, is left alone.
void Compositor::forget(Layer& layer) {
    if (layer._owner != this) return;
    if (layer._texture) {
        // A texture on screen stays until the next present, so the frame shown can still be drawn
        // again for a capture.
        bool shown = false;
        for (const auto& p : _previous) shown = shown || p.texture == layer._texture;
        if (shown) _retired.push_back(layer._texture);
        else SDL_DestroyTexture(layer._texture);
    }
    if (layer._owner_prev) layer._owner_prev->_owner_next = layer._owner_next;
    else _layers = layer._owner_next;
    if (layer._owner_next) layer._owner_next->_owner_prev = layer._owner_prev;
    layer._owner = nullptr;
    layer._owner_prev = layer._owner_next = nullptr;
    layer._texture = nullptr;
    layer._tex_w = layer._tex_h = 0;
    // The next texture starts without content, so it needs every pixel, not just the pending
    // rectangles.
    layer._upload_all = true;
    layer._shown_at = -1;
    for (auto& p : _frame)
        if (p.layer == &layer) {
            p.layer = nullptr;
            // The texture may just have been destroyed, so the entry must not keep it. Entries in
            // _previous do keep theirs, because a texture found there was retired instead.
            p.texture = nullptr;
        }
    // What the window shows of it is damage for the next frame.
    for (auto& p : _previous)
        if (p.layer == &layer) p.layer = nullptr;
}

// Works out where the layer's picture lands in window pixels and fills `p`; false means nothing of
// it would show and `p` is only partly filled. composite() calls it before rasterising to test
// visibility, and again with `final_geometry` to use the geometry the pixels were really drawn
// with.
bool Compositor::place(const Layer& l, const Viewport& vp, bool final_geometry, Placed& p) const {
    double s = vp.scale;
    // A layer that will keep its pixels keeps the phase it was drawn with.
    bool reuse = final_geometry || (l._surface && l._raster_scale == s && !l._full_redraw);
    Layer::Geometry g = reuse ? l._geom : l.geometry_for(vp);
    Vec2 d = vp.offset + l._rect.position * s;
    // Taking the phase off first puts the picture's corner on a whole pixel: a layer at 50.15
    // drawn with phase 0.15 lands at 50. If it moves to 50.4 and keeps that phase, 50.25 still
    // rounds to 50.
    double ox = std::round(d.x - g.phase_x), oy = std::round(d.y - g.phase_y);
    p.src = {0, 0, g.w, g.h};
    double left, top, right, bottom;
    if (l._scale.x == 1 && l._scale.y == 1 && l._rotation == 0) {
        p.transformed = false;
        p.dst = {static_cast<float>(ox), static_cast<float>(oy), static_cast<float>(g.w), static_cast<float>(g.h)};
        p.angle = 0;
        p.center = {0, 0};
        p.flip = SDL_FLIP_NONE;
        left = ox, top = oy, right = ox + g.w, bottom = oy + g.h;
        p.bounds = {static_cast<int>(ox), static_cast<int>(oy), g.w, g.h};
    } else {
        p.transformed = true;
        // The pivot in picture pixels, unscaled; the phase counts because the layer's corner lies
        // that far inside the picture.
        double ax = g.phase_x + l._pivot.x * g.sx, ay = g.phase_y + l._pivot.y * g.sy;
        double kx = std::abs(l._scale.x), ky = std::abs(l._scale.y);
        bool fx = l._scale.x < 0, fy = l._scale.y < 0;
        double px = ox + ax, py = oy + ay;
        // A flip mirrors the picture within its destination, so the pivot is then measured from
        // the opposite edge. With width 100, pivot at 30 and scale -2 it lies (100 - 30) * 2 = 140
        // from the left of a 200 pixel wide copy.
        double cx = (fx ? g.w - ax : ax) * kx, cy = (fy ? g.h - ay : ay) * ky;
        p.dst = {static_cast<float>(px - cx), static_cast<float>(py - cy), static_cast<float>(g.w * kx),
                 static_cast<float>(g.h * ky)};
        p.center = {static_cast<float>(cx), static_cast<float>(cy)};
        p.angle = l._rotation * 180.0 / std::numbers::pi;
        p.flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
        double c = std::cos(l._rotation), sn = std::sin(l._rotation);
        // The box's edges relative to the pivot; turning all four corners about it gives the
        // upright box around the turned copy.
        double xs[2] = {p.dst.x - px, p.dst.x + p.dst.w - px}, ys[2] = {p.dst.y - py, p.dst.y + p.dst.h - py};
        left = top = 1e300;
        right = bottom = -1e300;
        for (double x : xs)
            for (double y : ys) {
                double rx = px + x * c - y * sn, ry = py + x * sn + y * c;
                left = std::min(left, rx), right = std::max(right, rx);
                top = std::min(top, ry), bottom = std::max(bottom, ry);
            }
        p.bounds = covering(left, top, right, bottom, TRANSFORM_MARGIN);
    }
    Rect2 lr = vp.layout_rect();
    PixelRect clip{static_cast<int>(std::lround(lr.left())), static_cast<int>(std::lround(lr.top())),
                   static_cast<int>(std::lround(lr.size.x)), static_cast<int>(std::lround(lr.size.y))};
    if (l._has_clip) {
        // Each edge is rounded by itself and the size taken from the difference, so two clips that
        // share an edge meet without gap or overlap: at scale 0.5 and offset 0, an edge at 101 is
        // pixel 51 for both.
        int x0 = static_cast<int>(std::lround(vp.offset.x + l._clip.left() * s));
        int y0 = static_cast<int>(std::lround(vp.offset.y + l._clip.top() * s));
        int x1 = static_cast<int>(std::lround(vp.offset.x + l._clip.right() * s));
        int y1 = static_cast<int>(std::lround(vp.offset.y + l._clip.bottom() * s));
        clip = clip.intersection({x0, y0, x1 - x0, y1 - y0});
    }
    p.clip = clip;
    p.bounds = p.bounds.intersection(clip);
    if (clip.empty()) return false;
    // Tests the exact box, not `bounds`, so a copy whose extra margin alone reaches into the clip
    // does not count as visible.
    if (right <= clip.x || bottom <= clip.y || left >= clip.right() || top >= clip.bottom()) return false;
    const Color& m = l._modulate;
    p.mode = l._blend;
    // A multiplying layer fades toward white: its premultiplied colour and its alpha both scale.
    double fade = p.mode == LayerBlend::Multiply ? m.a : 1.0;
    // With a white modulate at alpha 0.5, colour and alpha both become 128. A white pixel then
    // leaves the destination as it is, and a black one halves it instead of blackening it.
    p.r = byte_of(m.r * fade);
    p.g = byte_of(m.g * fade);
    p.b = byte_of(m.b * fade);
    p.a = byte_of(m.a);
    // Blending is off only for an opaque, untransformed Normal layer whose alpha rounds to 255.
    // base_covers_layout() relies on this to skip the clear.
    p.blend = p.mode != LayerBlend::Normal || !(l._opaque && p.a == 255 && !p.transformed);
    p.z = l._z;
    return true;
}

// Brings the layer's texture up to date and leaves in _sent, or as _sent_all, what was sent, for
// composite() to turn into damage. On false the layer is left out of the frame and its pending
// rectangles stay pending.
bool Compositor::upload(Layer& l, FrameStats& stats) {
    _sent_count = 0;
    _sent_all = false;
    cairo_surface_t* surface = l.surface();
    if (!surface) return false;
    if (!l._texture || l._tex_w != l._px_w || l._tex_h != l._px_h) {
        l.release_texture();
        l._texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, l._px_w, l._px_h);
        if (!l._texture) {
            // Said once per size: the layer is offered again every frame it is shown.
            if (l._px_w != l._untextured_w || l._px_h != l._untextured_h)
                log_error("A layer of %d x %d pixels could not get a texture: %s", l._px_w, l._px_h, SDL_GetError());
            l._untextured_w = l._px_w;
            l._untextured_h = l._px_h;
            return false;
        }
        l._untextured_w = l._untextured_h = 0;
        SDL_SetTextureScaleMode(l._texture, SDL_ScaleModeLinear);
        l._tex_w = l._px_w;
        l._tex_h = l._px_h;
        adopt(l);
        // A new texture's content is undefined, so it is filled whole.
        l._upload_all = true;
    }
    PixelRect whole{0, 0, l._px_w, l._px_h};
    const PixelRect* rects = l._upload_all ? &whole : l._upload;
    int count = l._upload_all ? 1 : l._upload_count;
    _sent_all = l._upload_all;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int i = 0; i < count; ++i) {
        const PixelRect& r = rects[i];
        SDL_Rect area = to_sdl(r);
        void* pixels = nullptr;
        int pitch = 0;
        // SDL blends straight alpha; Cairo keeps premultiplied pixels.
        auto copy = l._blend == LayerBlend::Multiply ? copy_premultiplied : copy_straight;
        // Locked memory is for writing only and need not hold the old pixels, so every pixel of
        // the area must be written. Its pitch is SDL's and can differ from the surface's stride.
        if (SDL_LockTexture(l._texture, &area, &pixels, &pitch) == 0) {
            copy(data, stride, static_cast<unsigned char*>(pixels), pitch, r);
            SDL_UnlockTexture(l._texture);
        } else {
            // When locking fails, the pixels go through a tightly packed buffer that grows to the
            // largest rectangle met and is kept for reuse.
            size_t need = static_cast<size_t>(r.w) * 4 * static_cast<size_t>(r.h);
            if (_scratch.size() < need) _scratch.resize(need);
            copy(data, stride, _scratch.data(), r.w * 4, r);
            SDL_UpdateTexture(l._texture, &area, _scratch.data(), r.w * 4);
        }
        stats.uploaded_pixels += r.area();
        // _sent must have room for as many rectangles as a layer can have pending.
        if (!_sent_all) _sent[_sent_count++] = r;
    }
    l._upload_all = false;
    l._upload_count = 0;
    return true;
}

// Damage is trimmed to the layout. The bars around it are painted only when the whole frame is
// drawn.
void Compositor::add_damage(const PixelRect& r) { add_merged(_damage, _damage_count, MAX_DAMAGE_RECTS, r.intersection(_layout)); }

// Compares the sorted new frame with the one on screen. A layer that changed damages both its old
// and its new place, so what it uncovers is repainted too.
void Compositor::find_damage() {
    for (Placed& q : _previous) q.matched = false;
    // The greatest old index met so far, going upwards. If A, B, C becomes B, A, C, the old
    // indices read 1, 0, 2: A falls below the highest, so it has risen above B and its bounds are
    // damage. This finds a new order among equal z, which same_as() cannot see.
    int highest = -1;
    for (const Placed& p : _frame) {
        int at = p.layer ? p.layer->_shown_at : -1;
        // The index is trusted only if it is in range and that entry still names this layer.
        if (at < 0 || at >= static_cast<int>(_previous.size()) || _previous[static_cast<size_t>(at)].layer != p.layer) {
            add_damage(p.bounds);  // shown anew
            continue;
        }
        Placed& before = _previous[static_cast<size_t>(at)];
        before.matched = true;
        if (!p.same_as(before)) {
            add_damage(before.bounds);
            add_damage(p.bounds);
        } else if (at < highest) {
            // Now above a layer that was above it: where they meet changes.
            add_damage(p.bounds);
        }
        highest = std::max(highest, at);
    }
    for (const Placed& q : _previous)
        if (!q.matched) add_damage(q.bounds);  // hidden, faded out, gone off screen or freed
}

// Works on _previous, so it must run after the swap in composite(), when that list is the new
// frame.
void Compositor::grow_damage() {
    // A scaled or turned copy filters differently under a clip: it is drawn whole or not at all.
    bool grew = true;
    // A rectangle that grew may now touch another transformed copy, so the pass repeats until none
    // grows. It ends because the bounds lie inside the layout, and the trim in add_damage()
    // therefore never undoes growth.
    while (grew) {
        grew = false;
        for (int i = 0; i < _damage_count; ++i)
            for (const Placed& p : _previous)
                if (p.transformed && p.texture && p.bounds.intersects(_damage[i]) && !_damage[i].contains(p.bounds)) {
                    _damage[i] = _damage[i].merge(p.bounds);
                    grew = true;
                }
        if (!grew) break;
        // Grown rectangles may overlap, so the list is built again through add_damage(). That
        // writes into _damage, hence the copy.
        PixelRect rects[MAX_DAMAGE_RECTS];
        int count = _damage_count;
        std::copy(_damage, _damage + count, rects);
        _damage_count = 0;
        for (int i = 0; i < count; ++i) add_damage(rects[i]);
    }
}

void Compositor::composite(std::span<Layer* const> layers) {
    FrameStats stats;
    Viewport vp = viewport();
    // Written as a negation so that a NaN scale stops here as well.
    if (!(vp.scale > 0)) {
        _last = stats;
        return;
    }
    if (_textures_lost.exchange(false)) {
        // Every texture must be made and filled again.
        while (_layers) forget(*_layers);
        drop_store_texture();
        _force = true;
    }
    if (_frame_lost.exchange(false)) _force = true;
    if (!(vp == _last_viewport)) {
        _last_viewport = vp;
        Rect2 lr = vp.layout_rect();
        _layout = {static_cast<int>(std::lround(lr.left())), static_cast<int>(std::lround(lr.top())),
                   static_cast<int>(std::lround(lr.size.x)), static_cast<int>(std::lround(lr.size.y))};
        _force = true;
    }
    _frame.clear();
    _damage_count = 0;
    int order = 0;
    for (Layer* l : layers) {
        // A layer skipped here or below is missing from _frame, so find_damage() repaints the
        // place where it was.
        if (!l || !l->_visible || l->_rect.empty() || !(l->_modulate.a > 0)) continue;
        if (l->_scale.x == 0 || l->_scale.y == 0 || !std::isfinite(l->_scale.x) || !std::isfinite(l->_scale.y) ||
            !std::isfinite(l->_rotation))
            continue;
        Placed p;
        // Whatever lies off screen stays pending until it shows.
        if (!place(*l, vp, false, p)) continue;
        long long drawn = l->rasterise(vp);
        if (drawn > 0) {
            stats.rasterised_pixels += drawn;
            ++stats.layers_rasterised;
        }
        if (!upload(*l, stats)) continue;
        place(*l, vp, true, p);
        p.layer = l;
        p.texture = l->_texture;
        // Counts in the order of the caller's list, so of two layers with equal z the later one
        // lies on top. It also makes the sort's result unique, which std::sort would not ensure
        // for ties.
        p.order = order++;
        // What was uploaded shows where the layer lies now; a transformed copy is damage whole.
        if (_sent_all || (p.transformed && _sent_count > 0)) {
            add_damage(p.bounds);
        } else {
            for (int i = 0; i < _sent_count; ++i) {
                const PixelRect& r = _sent[i];
                // Texture pixels map one to one here: a rectangle at (4, 6) in a layer placed at
                // (50, 20) is damage at (54, 26).
                add_damage(PixelRect{static_cast<int>(p.dst.x) + r.x, static_cast<int>(p.dst.y) + r.y, r.w, r.h}.intersection(p.bounds));
            }
        }
        _frame.push_back(p);
    }
    std::sort(_frame.begin(), _frame.end(),
              [](const Placed& a, const Placed& b) { return a.z != b.z ? a.z < b.z : a.order < b.order; });
    find_damage();

    // Otherwise _previous and every _shown_at stay as they are, still describing what the window
    // shows.
    if (_force || _damage_count > 0) {
        // From here _previous is the new frame, which the drawing methods and capture() read. The
        // indices stored next must match its sorted order.
        std::swap(_frame, _previous);
        for (size_t i = 0; i < _previous.size(); ++i)
            if (Layer* l = _previous[i].layer) l->_shown_at = static_cast<int>(i);
        // Must come before the test of _force, because bind_store() sets it when it makes a new
        // texture. After a failure the store stays None until set_frame_store() is called again.
        if (_store == FrameStore::Texture && !bind_store()) _store = FrameStore::None;
        if (_force || _store == FrameStore::None) {
            draw_all();
            stats.composed_pixels = static_cast<long long>(vp.output_size.x) * vp.output_size.y;
            for (const Placed& p : _previous) stats.layers_drawn += p.texture ? 1 : 0;
        } else {
            grow_damage();
            draw_damage(stats);
        }
        present_store();
        SDL_RenderPresent(_renderer);
        // Only now is the old frame off the screen, so its retired textures are no longer needed
        // for a capture.
        destroy_retired();
        stats.presents = 1;
        _force = false;
        _has_frame = true;
    }
    _last = stats;
    _totals += stats;
}

// Makes the kept frame the render target, creating it anew when the output size changed. On
// success drawing goes to the texture until present_store() switches back to the window.
bool Compositor::bind_store() {
    Vec2i out = _last_viewport.output_size;
    if (_store_texture && !(_store_size == out)) drop_store_texture();
    if (!_store_texture) {
        SDL_Window* window = SDL_RenderGetWindow(_renderer);
        Uint32 format = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
        // The window's own pixel format is tried first, and ARGB8888 if that gives no texture.
        if (format != Uint32{SDL_PIXELFORMAT_UNKNOWN})
            _store_texture = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_TARGET, out.x, out.y);
        if (!_store_texture)
            _store_texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, out.x, out.y);
        if (!_store_texture) {
            log_warning("The frame cannot be kept between frames, so each is composed whole: %s", SDL_GetError());
            return false;
        }
        _store_size = out;
        _force = true;  // nothing of it is composed yet
    }
    if (SDL_SetRenderTarget(_renderer, _store_texture) != 0) {
        log_warning("The frame cannot be kept between frames, so each is composed whole: %s", SDL_GetError());
        drop_store_texture();
        return false;
    }
    return true;
}

void Compositor::present_store() {
    if (_store != FrameStore::Texture || !_store_texture) return;
    SDL_SetRenderTarget(_renderer, nullptr);
    SDL_RenderSetClipRect(_renderer, nullptr);
    // The frame is copied as it is; with blending, its alpha could let old window content through.
    SDL_SetTextureBlendMode(_store_texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(_renderer, _store_texture, nullptr, nullptr);
}

bool Compositor::base_covers_layout() const {
    // An opaque layer over the whole layout (the usual backdrop) leaves only the bars to clear.
    if (_previous.empty()) return false;
    // The list is sorted from the bottom up, so the first entry is the lowest layer. Without
    // blending it overwrites whatever was there.
    const Placed& base = _previous.front();
    return base.texture && !base.blend && !base.transformed && base.clip == _layout && base.dst.x <= _layout.x &&
           base.dst.y <= _layout.y && base.dst.x + base.dst.w >= _layout.right() &&
           base.dst.y + base.dst.h >= _layout.bottom();
}

// Draws one copy inside `clip`, which is its own clip for a whole frame or the part within one
// damaged rectangle. Blend mode and modulation live in the texture, so they are set for each copy.
void Compositor::draw_placed(const Placed& p, const PixelRect& clip) {
    SDL_BlendMode mode = !p.blend                          ? SDL_BLENDMODE_NONE
                         : p.mode == LayerBlend::Multiply ? SDL_BLENDMODE_MUL
                         : p.mode == LayerBlend::Add      ? SDL_BLENDMODE_ADD
                                                          : SDL_BLENDMODE_BLEND;
    SDL_SetTextureBlendMode(p.texture, mode);
    SDL_SetTextureColorMod(p.texture, p.r, p.g, p.b);
    SDL_SetTextureAlphaMod(p.texture, p.a);
    SDL_Rect c = to_sdl(clip);
    SDL_RenderSetClipRect(_renderer, &c);
    if (p.transformed) {
        SDL_RenderCopyExF(_renderer, p.texture, &p.src, &p.dst, p.angle, &p.center, static_cast<SDL_RendererFlip>(p.flip));
    } else {
        // place() gave whole numbers here, so the casts lose nothing and the picture is copied
        // without scaling.
        SDL_Rect d{static_cast<int>(p.dst.x), static_cast<int>(p.dst.y), static_cast<int>(p.dst.w), static_cast<int>(p.dst.h)};
        SDL_RenderCopy(_renderer, p.texture, &p.src, &d);
    }
}

void Compositor::draw_all() {
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, byte_of(_background.r), byte_of(_background.g), byte_of(_background.b), 255);
    if (base_covers_layout()) {
        Vec2i out = _last_viewport.output_size;
        const PixelRect& l = _layout;
        // Top and bottom bars take the full width and the side bars just the layout's height, so
        // none overlap. A layout at y 120, 540 x 960, in a 540 x 1200 output gives two bars 120
        // high and side bars of width 0, which are skipped.
        SDL_Rect bars[4] = {{0, 0, out.x, l.y},
                            {0, l.bottom(), out.x, out.y - l.bottom()},
                            {0, l.y, l.x, l.h},
                            {l.right(), l.y, out.x - l.right(), l.h}};
        for (const auto& b : bars)
            if (b.w > 0 && b.h > 0) SDL_RenderFillRect(_renderer, &b);
    } else {
        SDL_RenderClear(_renderer);
    }
    for (const Placed& p : _previous)
        if (p.texture) draw_placed(p, p.clip);
    SDL_RenderSetClipRect(_renderer, nullptr);
}

// Repaints each damaged rectangle from the background up and leaves all other pixels as the last
// frame left them. It needs grow_damage() first, so that no transformed copy is cut by a
// rectangle's edge.
void Compositor::draw_damage(FrameStats& stats) {
    bool covered = base_covers_layout();
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, byte_of(_background.r), byte_of(_background.g), byte_of(_background.b), 255);
    for (int i = 0; i < _damage_count; ++i) {
        const PixelRect& r = _damage[i];
        if (!covered) {
            // The clear of a whole frame, here only.
            SDL_Rect c = to_sdl(r);
            SDL_RenderSetClipRect(_renderer, &c);
            SDL_RenderFillRect(_renderer, &c);
        }
        // Every layer touching the rectangle is drawn, changed or not, because blended layers need
        // the ones beneath them repainted.
        for (const Placed& p : _previous) {
            if (!p.texture || !p.bounds.intersects(r)) continue;
            draw_placed(p, p.clip.intersection(r));
            ++stats.layers_drawn;
        }
        stats.composed_pixels += r.area();
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

// Reads the last composed frame back as an opaque image. Null means that no frame was composed
// yet, or that the size, the image or the pixels could not be had.
std::shared_ptr<Image> Compositor::capture() {
    if (!_has_frame) return nullptr;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) return nullptr;
    bool from_store = _store == FrameStore::Texture && _store_texture;
    if (from_store) {
        // The kept frame has the size it was composed at, which can differ from the window's after
        // a resize.
        w = _store_size.x;
        h = _store_size.y;
    }
    auto img = Image::create(w, h);
    if (!img) return nullptr;
    // Pixels are about to be written behind Cairo's back, which takes a flush before and a
    // mark_dirty after.
    img->flush();
    if (from_store) {
        SDL_SetRenderTarget(_renderer, _store_texture);
    } else if (_store == FrameStore::None || !(Vec2i{w, h} == _last_viewport.output_size)) {
        // Draw the last frame again: after a present the back buffer's content is undefined on
        // some renderers, and a new window surface holds nothing yet.
        draw_all();
    }
    int read = SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, img->data(), img->stride());
    // Comes before the result is checked, so a failed read does not leave later drawing going to
    // the texture.
    if (from_store) SDL_SetRenderTarget(_renderer, nullptr);
    if (read != 0) {
        log_warning("The frame could not be read back: %s", SDL_GetError());
        return nullptr;
    }
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(img->data() + static_cast<long>(y) * img->stride());
        // The alpha read back need not mean anything, so it is set to full: 0x00204060 becomes
        // 0xFF204060. At full alpha straight and premultiplied pixels are the same, so no
        // conversion is needed.
        for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
    img->mark_dirty();
    return img;
}
