#pragma once
// A cached picture of one drawing element. Its draw callback runs only after queue_redraw()
// (the whole layer) or queue_redraw_rect() (a part, clipped to it), or when its size or the
// window's pixel scale changes; between those the compositor reuses the pixels, and moving,
// fading, tinting, scaling or turning the layer costs no drawing at all.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/render/pixel_rect.h"
#include "platform/render/viewport.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;
struct SDL_Texture;
class Canvas;
class Compositor;
class Image;
class PixelKernel;

// How a layer meets what lies beneath it: painted over it, multiplying it (white leaves it as it
// is, grey darkens it; a transparent pixel counts as white), or added to it (light).
enum class LayerBlend { Normal, Multiply, Add };

class Layer {
public:
    using DrawCallback = std::function<void(Canvas&)>;
    // More separate dirty rectangles than this are merged into their bounds.
    static constexpr int MAX_DIRTY_RECTS = 8;

    Layer();
    explicit Layer(DrawCallback draw);
    ~Layer();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // What to draw, in the layer's own layout units with (0, 0) at its top-left corner.
    void set_draw(DrawCallback draw);

    // Where the layer lies on the layout, before scale and rotation. A new size redraws it.
    void set_rect(const Rect2& rect);
    const Rect2& rect() const { return _rect; }
    void set_position(Vec2 position) { set_rect({position, _rect.size}); }

    // An opaque layer promises to cover every pixel of its rectangle; it is copied without
    // blending, snapped to whole pixels.
    void set_opaque(bool opaque);
    bool is_opaque() const { return _opaque; }

    void set_blend(LayerBlend blend);
    LayerBlend blend() const { return _blend; }

    // Multiplies every pixel at compositing time (a fade is only the alpha).
    void set_modulate(const Color& modulate) { _modulate = modulate; }
    const Color& modulate() const { return _modulate; }
    // Scale and rotation (radians, clockwise) about the pivot, in the layer's own units.
    void set_scale(Vec2 scale) { _scale = scale; }
    Vec2 scale() const { return _scale; }
    void set_rotation(double radians) { _rotation = radians; }
    double rotation() const { return _rotation; }
    void set_pivot(Vec2 pivot) { _pivot = pivot; }
    Vec2 pivot() const { return _pivot; }
    // A layout rectangle (screen space) outside which nothing of the layer shows.
    void set_clip(const Rect2& clip) { _clip = clip; _has_clip = true; }
    void clear_clip() { _has_clip = false; }
    bool has_clip() const { return _has_clip; }
    const Rect2& clip() const { return _clip; }
    // Higher z draws later; equal z keeps the order given to the compositor.
    void set_z(int z) { _z = z; }
    int z() const { return _z; }
    void set_visible(bool visible) { _visible = visible; }
    bool is_visible() const { return _visible; }

    // A CPU effect applied to the drawn pixels before they are shown; it is applied again only
    // when a parameter changes or the layer is redrawn. Null removes it.
    void set_kernel(std::shared_ptr<PixelKernel> kernel);
    const std::shared_ptr<PixelKernel>& kernel() const { return _kernel; }

    void queue_redraw();
    // Redraws only this part (layer units) at the next frame; parts add up until then.
    void queue_redraw_rect(const Rect2& local);
    bool needs_redraw() const;

    // Draws what is pending at this pixel scale (the compositor calls it); answers the number of
    // pixels drawn. Also usable without a window (tests, tools).
    long long rasterise(const Viewport& viewport);
    // The drawn pixels (premultiplied), after the kernel if any; null before the first drawing.
    cairo_surface_t* surface() const;
    // A copy of the drawn pixels.
    std::shared_ptr<Image> snapshot() const;
    // The pixel size of the drawn surface.
    Vec2i pixel_size() const { return {_px_w, _px_h}; }
    // Frees the pixels and the texture; the next frame draws everything again.
    void release_resources();

    uint64_t rasterise_count() const { return _rasterise_count; }

private:
    friend class Compositor;
    struct Geometry {
        int w = 0, h = 0;
        double sx = 1, sy = 1;        // device pixels per layer unit
        double phase_x = 0, phase_y = 0;  // device offset of the layer's origin in its surface
    };
    Geometry geometry_for(const Viewport& viewport) const;
    PixelRect to_pixels(const Rect2& local) const;
    void add_dirty(const PixelRect& r);
    void add_upload(const PixelRect& r);
    void ensure_surface();
    void free_surface();
    void release_texture();

    DrawCallback _draw;
    Rect2 _rect;
    bool _opaque = false;
    LayerBlend _blend = LayerBlend::Normal;
    Color _modulate{1, 1, 1, 1};
    Vec2 _scale{1, 1};
    double _rotation = 0;
    Vec2 _pivot;
    Rect2 _clip;
    bool _has_clip = false;
    int _z = 0;
    bool _visible = true;
    std::shared_ptr<PixelKernel> _kernel;
    uint64_t _kernel_revision = 0;
    bool _kernel_dirty = false;

    // The drawn pixels and how they map onto the layout.
    cairo_surface_t* _surface = nullptr;
    cairo_t* _cr = nullptr;
    cairo_surface_t* _kernel_out = nullptr;
    int _px_w = 0, _px_h = 0;
    Geometry _geom;
    double _raster_scale = 0;  // viewport scale the pixels were drawn at; 0 when none
    bool _full_redraw = true;
    PixelRect _dirty[MAX_DIRTY_RECTS];
    int _dirty_count = 0;
    PixelRect _upload[MAX_DIRTY_RECTS];
    int _upload_count = 0;
    bool _upload_all = true;
    uint64_t _rasterise_count = 0;
    int _refused_w = 0, _refused_h = 0;  // the too-large size last refused, said once

    // The texture, owned through the compositor that made it.
    Compositor* _owner = nullptr;
    SDL_Texture* _texture = nullptr;
    int _tex_w = 0, _tex_h = 0;
    int _untextured_w = 0, _untextured_h = 0;  // the size no texture could be made for, said once
    Layer* _owner_prev = nullptr;
    Layer* _owner_next = nullptr;
    int _shown_at = -1;  // its place in the compositor's last frame
};
