#include "platform/render/compositor.h"

#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "platform/core/log.h"
#include "platform/render/image.h"
#include "platform/render/layer.h"

namespace {
// 65536 * 255 / a, rounded: straight = premultiplied * INV[a] >> 16.
constexpr std::array<uint32_t, 256> make_inverse() {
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
    auto c = [inv](uint32_t v) { return std::min<uint32_t>(255, (v * inv + 32768) >> 16); };
    return (a << 24) | (c((p >> 16) & 0xFF) << 16) | (c((p >> 8) & 0xFF) << 8) | c(p & 0xFF);
}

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

Uint8 byte_of(double v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0, 1.0) * 255)); }

SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    int l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    int r = std::min(a.x + a.w, b.x + b.w), bt = std::min(a.y + a.h, b.y + b.h);
    if (r <= l || bt <= t) return {0, 0, 0, 0};
    return {l, t, r - l, bt - t};
}
}  // namespace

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
    SDL_Rect clip{0, 0, 0, 0};
    Uint8 r = 255, g = 255, b = 255, a = 255;
    bool blend = true;
    LayerBlend mode = LayerBlend::Normal;

    bool same_as(const Placed& o) const {
        return layer == o.layer && texture == o.texture && z == o.z && src.w == o.src.w && src.h == o.src.h &&
               dst.x == o.dst.x && dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h &&
               center.x == o.center.x && center.y == o.center.y && angle == o.angle && flip == o.flip &&
               transformed == o.transformed && clip.x == o.clip.x && clip.y == o.clip.y && clip.w == o.clip.w &&
               clip.h == o.clip.h && r == o.r && g == o.g && b == o.b && a == o.a && blend == o.blend &&
               mode == o.mode;
    }
};

Compositor::Compositor(SDL_Renderer* renderer) : _renderer(renderer) {
    _frame.reserve(256);
    _previous.reserve(256);
    _retired.reserve(64);
}

Compositor::~Compositor() {
    _previous.clear();
    while (_layers) forget(*_layers);
    destroy_retired();
}

void Compositor::destroy_retired() {
    for (SDL_Texture* t : _retired) SDL_DestroyTexture(t);
    _retired.clear();
}

void Compositor::set_background(const Color& color) {
    if (color == _background) return;
    _background = color;
    _force = true;
}

Viewport Compositor::viewport() const {
    int w = 0, h = 0;
    if (!_renderer || SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) return Viewport::fit({0, 0});
    return Viewport::fit({w, h});
}

void Compositor::adopt(Layer& layer) {
    layer._owner = this;
    layer._owner_prev = nullptr;
    layer._owner_next = _layers;
    if (_layers) _layers->_owner_prev = &layer;
    _layers = &layer;
}

void Compositor::forget(Layer& layer) {
    if (layer._owner != this) return;
    if (layer._texture) {
        // A texture on screen stays until the next present, so the frame shown can still be read back.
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
    layer._upload_all = true;
    for (auto& p : _frame)
        if (p.layer == &layer) {
            p.layer = nullptr;
            p.texture = nullptr;
        }
    for (auto& p : _previous)
        if (p.layer == &layer) p.layer = nullptr;
    // What is on screen still shows the layer; the next frame must present without it.
    _force = true;
}

bool Compositor::place(const Layer& l, const Viewport& vp, bool final_geometry, Placed& p) const {
    double s = vp.scale;
    // A layer that will keep its pixels keeps the phase it was drawn with.
    bool reuse = final_geometry || (l._surface && l._raster_scale == s && !l._full_redraw);
    Layer::Geometry g = reuse ? l._geom : l.geometry_for(vp);
    Vec2 d = vp.offset + l._rect.position * s;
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
    } else {
        p.transformed = true;
        double ax = g.phase_x + l._pivot.x * g.sx, ay = g.phase_y + l._pivot.y * g.sy;
        double kx = std::abs(l._scale.x), ky = std::abs(l._scale.y);
        bool fx = l._scale.x < 0, fy = l._scale.y < 0;
        double px = ox + ax, py = oy + ay;
        double cx = (fx ? g.w - ax : ax) * kx, cy = (fy ? g.h - ay : ay) * ky;
        p.dst = {static_cast<float>(px - cx), static_cast<float>(py - cy), static_cast<float>(g.w * kx),
                 static_cast<float>(g.h * ky)};
        p.center = {static_cast<float>(cx), static_cast<float>(cy)};
        p.angle = l._rotation * 180.0 / std::numbers::pi;
        p.flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
        double c = std::cos(l._rotation), sn = std::sin(l._rotation);
        double xs[2] = {p.dst.x - px, p.dst.x + p.dst.w - px}, ys[2] = {p.dst.y - py, p.dst.y + p.dst.h - py};
        left = top = 1e300;
        right = bottom = -1e300;
        for (double x : xs)
            for (double y : ys) {
                double rx = px + x * c - y * sn, ry = py + x * sn + y * c;
                left = std::min(left, rx), right = std::max(right, rx);
                top = std::min(top, ry), bottom = std::max(bottom, ry);
            }
    }
    Rect2 lr = vp.layout_rect();
    SDL_Rect clip{static_cast<int>(std::lround(lr.left())), static_cast<int>(std::lround(lr.top())),
                  static_cast<int>(std::lround(lr.size.x)), static_cast<int>(std::lround(lr.size.y))};
    if (l._has_clip) {
        int x0 = static_cast<int>(std::lround(vp.offset.x + l._clip.left() * s));
        int y0 = static_cast<int>(std::lround(vp.offset.y + l._clip.top() * s));
        int x1 = static_cast<int>(std::lround(vp.offset.x + l._clip.right() * s));
        int y1 = static_cast<int>(std::lround(vp.offset.y + l._clip.bottom() * s));
        clip = intersect(clip, {x0, y0, x1 - x0, y1 - y0});
    }
    p.clip = clip;
    if (clip.w <= 0 || clip.h <= 0) return false;
    if (right <= clip.x || bottom <= clip.y || left >= clip.x + clip.w || top >= clip.y + clip.h) return false;
    const Color& m = l._modulate;
    p.mode = l._blend;
    // A multiplying layer fades toward white: its premultiplied colour and its alpha both scale.
    double fade = p.mode == LayerBlend::Multiply ? m.a : 1.0;
    p.r = byte_of(m.r * fade);
    p.g = byte_of(m.g * fade);
    p.b = byte_of(m.b * fade);
    p.a = byte_of(m.a);
    p.blend = p.mode != LayerBlend::Normal || !(l._opaque && p.a == 255 && !p.transformed);
    p.z = l._z;
    return true;
}

bool Compositor::upload(Layer& l, FrameStats& stats) {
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
        l._upload_all = true;
    }
    PixelRect whole{0, 0, l._px_w, l._px_h};
    const PixelRect* rects = l._upload_all ? &whole : l._upload;
    int count = l._upload_all ? 1 : l._upload_count;
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int i = 0; i < count; ++i) {
        const PixelRect& r = rects[i];
        SDL_Rect area{r.x, r.y, r.w, r.h};
        void* pixels = nullptr;
        int pitch = 0;
        // SDL blends straight alpha; Cairo keeps premultiplied pixels.
        auto copy = l._blend == LayerBlend::Multiply ? copy_premultiplied : copy_straight;
        if (SDL_LockTexture(l._texture, &area, &pixels, &pitch) == 0) {
            copy(data, stride, static_cast<unsigned char*>(pixels), pitch, r);
            SDL_UnlockTexture(l._texture);
        } else {
            size_t need = static_cast<size_t>(r.w) * 4 * static_cast<size_t>(r.h);
            if (_scratch.size() < need) _scratch.resize(need);
            copy(data, stride, _scratch.data(), r.w * 4, r);
            SDL_UpdateTexture(l._texture, &area, _scratch.data(), r.w * 4);
        }
        stats.uploaded_pixels += r.area();
    }
    l._upload_all = false;
    l._upload_count = 0;
    return true;
}

void Compositor::composite(std::span<Layer* const> layers) {
    FrameStats stats;
    Viewport vp = viewport();
    if (!(vp.scale > 0)) {
        _last = stats;
        return;
    }
    if (!(vp == _last_viewport)) {
        _last_viewport = vp;
        _force = true;
    }
    _frame.clear();
    int order = 0;
    for (Layer* l : layers) {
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
        p.order = order++;
        _frame.push_back(p);
    }
    std::sort(_frame.begin(), _frame.end(),
              [](const Placed& a, const Placed& b) { return a.z != b.z ? a.z < b.z : a.order < b.order; });

    bool changed = _force || stats.uploaded_pixels > 0 || _frame.size() != _previous.size();
    for (size_t i = 0; !changed && i < _frame.size(); ++i) changed = !_frame[i].same_as(_previous[i]);
    if (changed) {
        std::swap(_frame, _previous);
        draw_all();
        SDL_RenderPresent(_renderer);
        destroy_retired();
        stats.presents = 1;
        stats.layers_drawn = static_cast<int>(_previous.size());
        _force = false;
        _has_frame = true;
    }
    _last = stats;
    _totals += stats;
}

void Compositor::draw_all() {
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, byte_of(_background.r), byte_of(_background.g), byte_of(_background.b), 255);
    // An opaque layer over the whole layout (the usual backdrop) leaves only the bars to clear.
    const Placed* base = _previous.empty() ? nullptr : &_previous.front();
    Rect2 lr = _last_viewport.layout_rect();
    SDL_Rect layout{static_cast<int>(std::lround(lr.left())), static_cast<int>(std::lround(lr.top())),
                    static_cast<int>(std::lround(lr.size.x)), static_cast<int>(std::lround(lr.size.y))};
    bool covered = base && base->texture && !base->blend && !base->transformed && base->clip.x == layout.x &&
                   base->clip.y == layout.y && base->clip.w == layout.w && base->clip.h == layout.h &&
                   base->dst.x <= layout.x && base->dst.y <= layout.y && base->dst.x + base->dst.w >= layout.x + layout.w &&
                   base->dst.y + base->dst.h >= layout.y + layout.h;
    if (covered) {
        Vec2i out = _last_viewport.output_size;
        SDL_Rect bars[4] = {{0, 0, out.x, layout.y},
                            {0, layout.y + layout.h, out.x, out.y - layout.y - layout.h},
                            {0, layout.y, layout.x, layout.h},
                            {layout.x + layout.w, layout.y, out.x - layout.x - layout.w, layout.h}};
        for (const auto& b : bars)
            if (b.w > 0 && b.h > 0) SDL_RenderFillRect(_renderer, &b);
    } else {
        SDL_RenderClear(_renderer);
    }
    for (const Placed& p : _previous) {
        if (!p.texture) continue;
        SDL_BlendMode mode = !p.blend                          ? SDL_BLENDMODE_NONE
                             : p.mode == LayerBlend::Multiply ? SDL_BLENDMODE_MUL
                             : p.mode == LayerBlend::Add      ? SDL_BLENDMODE_ADD
                                                              : SDL_BLENDMODE_BLEND;
        SDL_SetTextureBlendMode(p.texture, mode);
        SDL_SetTextureColorMod(p.texture, p.r, p.g, p.b);
        SDL_SetTextureAlphaMod(p.texture, p.a);
        SDL_RenderSetClipRect(_renderer, &p.clip);
        if (p.transformed) {
            SDL_RenderCopyExF(_renderer, p.texture, &p.src, &p.dst, p.angle, &p.center,
                              static_cast<SDL_RendererFlip>(p.flip));
        } else {
            SDL_Rect d{static_cast<int>(p.dst.x), static_cast<int>(p.dst.y), static_cast<int>(p.dst.w),
                       static_cast<int>(p.dst.h)};
            SDL_RenderCopy(_renderer, p.texture, &p.src, &d);
        }
    }
    SDL_RenderSetClipRect(_renderer, nullptr);
}

std::shared_ptr<Image> Compositor::capture() {
    if (!_has_frame) return nullptr;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) return nullptr;
    auto img = Image::create(w, h);
    if (!img) return nullptr;
    // Draw the last frame again: after a present the back buffer's content is undefined on
    // some renderers.
    draw_all();
    img->flush();
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, img->data(), img->stride()) != 0) {
        log_warning("The frame could not be read back: %s", SDL_GetError());
        return nullptr;
    }
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(img->data() + static_cast<long>(y) * img->stride());
        for (int x = 0; x < w; ++x) row[x] |= 0xFF000000u;
    }
    img->mark_dirty();
    return img;
}
