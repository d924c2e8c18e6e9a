/*
 * Turns a layer's draw callback into cached Cairo pixels and works out which of them must be
 * drawn, passed through the kernel and uploaded again. Setters and the queue_redraw calls only
 * raise flags or collect rectangles; rasterise() acts on them in a fixed order: geometry and
 * surface, then the callback clipped to the dirty pixels, then the kernel. Drawn areas are passed
 * on as upload rectangles or as _upload_all. The size, phase and scale of the last full drawing
 * stay in _geom and _raster_scale, and partial redraws rely on them.
 */
#include "platform/render/layer.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/render/canvas.h"
#include "platform/render/compositor.h"
#include "platform/render/image.h"
#include "platform/render/pixel_kernel.h"

namespace {
// Below this a coordinate counts as whole: float noise must not add a pixel column.
constexpr double SNAP = 1e-6;

double phase_of(double d) {
    double f = d - std::floor(d);
    return (f < SNAP || f > 1 - SNAP) ? 0.0 : f;
}

}  // namespace

Layer::Layer() = default;

Layer::Layer(DrawCallback draw) : _draw(std::move(draw)) {}

Layer::~Layer() {
    release_texture();
    free_surface();
}

void Layer::set_draw(DrawCallback draw) {
    _draw = std::move(draw);
    queue_redraw();
}

void Layer::set_rect(const Rect2& rect) {
    // A rectangle with a NaN or infinite value is dropped and the previous one stays in force.
    if (!rect.is_finite()) return;
    if (rect.size != _rect.size) _full_redraw = true;
    _rect = rect;
}

void Layer::set_blend(LayerBlend blend) {
    // Going between Normal and Add raises no flag, since neither the drawn pixels nor the uploaded
    // ones depend on it.
    if (blend == _blend) return;
    // A multiplying layer's texture holds other pixels (premultiplied), so it goes up again.
    bool reupload = (blend == LayerBlend::Multiply) != (_blend == LayerBlend::Multiply);
    _blend = blend;
    if (reupload) _upload_all = true;
}

void Layer::set_opaque(bool opaque) {
    if (opaque == _opaque) return;
    _opaque = opaque;
    _full_redraw = true;
}

void Layer::set_kernel(std::shared_ptr<PixelKernel> kernel) {
    if (kernel == _kernel) return;
    _kernel = std::move(kernel);
    // Revisions start at 1 and only grow, so 0 matches no kernel and the new one is sure to run.
    _kernel_revision = 0;
    _kernel_dirty = true;
    _upload_all = true;
    // Swapping one kernel for another keeps the output surface, which still has the right size;
    // only removal frees it, and surface() then answers the plain drawing again.
    if (!_kernel && _kernel_out) {
        cairo_surface_destroy(_kernel_out);
        _kernel_out = nullptr;
    }
}

void Layer::queue_redraw() {
    _full_redraw = true;
    // The full redraw covers whatever parts were waiting.
    _dirty_count = 0;
}

void Layer::queue_redraw_rect(const Rect2& local) {
    // With a full redraw pending the part is covered anyway, and _geom may no longer fit the new
    // size. Without a surface there is no mapping to pixels yet.
    if (_full_redraw || !_surface || !local.is_finite() || local.empty()) return;
    add_dirty(to_pixels(local));
}

bool Layer::needs_redraw() const {
    return _full_redraw || _dirty_count > 0 || (_kernel && (_kernel_dirty || _kernel->revision() != _kernel_revision));
}

Layer::Geometry Layer::geometry_for(const Viewport& vp) const {
    Geometry g;
    double s = vp.scale;
    if (_opaque) {
        // Whole pixels on every edge: an opaque copy has no antialiased border to blend.
        g.w = std::max(1, static_cast<int>(std::lround(_rect.size.x * s)));
        g.h = std::max(1, static_cast<int>(std::lround(_rect.size.y * s)));
        // The scale is taken back from the rounded size so that the drawing reaches both edges
        // exactly: 33 units at scale 1.5 are 49.5 pixels, rounded to 50, drawn at 50 / 33 pixels
        // per unit.
        g.sx = g.w / _rect.size.x;
        g.sy = g.h / _rect.size.y;
        return g;
    }
    // The surface begins at the whole pixel at or before the layer's device position, and the
    // phase is what remains. At scale 1.5 with no offset, a layer at x = 10.5 and 20 wide starts
    // at 15.75: phase 0.75, and ceil(0.75 + 30) = 31 columns.
    Vec2 d = vp.offset + _rect.position * s;
    g.phase_x = phase_of(d.x);
    g.phase_y = phase_of(d.y);
    g.w = std::max(1, static_cast<int>(std::ceil(g.phase_x + _rect.size.x * s - SNAP)));
    g.h = std::max(1, static_cast<int>(std::ceil(g.phase_y + _rect.size.y * s - SNAP)));
    g.sx = g.sy = s;
    return g;
}

PixelRect Layer::to_pixels(const Rect2& local) const {
    // Rounds outwards so that partly covered pixels are redrawn too. With phase 0.75 and scale
    // 1.5, units 2 to 5 span 3.75 to 8.25, which becomes columns 3 to 8. The result is cut to the
    // surface and may be empty.
    int x0 = static_cast<int>(std::floor(_geom.phase_x + local.left() * _geom.sx + SNAP));
    int y0 = static_cast<int>(std::floor(_geom.phase_y + local.top() * _geom.sy + SNAP));
    int x1 = static_cast<int>(std::ceil(_geom.phase_x + local.right() * _geom.sx - SNAP));
    int y1 = static_cast<int>(std::ceil(_geom.phase_y + local.bottom() * _geom.sy - SNAP));
    return PixelRect{x0, y0, x1 - x0, y1 - y0}.intersection({0, 0, _px_w, _px_h});
}

void Layer::add_dirty(const PixelRect& r) {
    if (r.empty()) return;
    if (r.contains({0, 0, _px_w, _px_h})) {
        queue_redraw();
        return;
    }
    add_merged(_dirty, _dirty_count, MAX_DIRTY_RECTS, r);
}

void Layer::add_upload(const PixelRect& r) {
    if (_upload_all || r.empty()) return;
    add_merged(_upload, _upload_count, MAX_DIRTY_RECTS, r);
}

// The kernel's output goes with the drawing because both must have the same pixel size. Zeroing
// _raster_scale and the size marks that no pixels are held.
void Layer::free_surface() {
    if (_cr) cairo_destroy(_cr);
    if (_surface) cairo_surface_destroy(_surface);
    if (_kernel_out) cairo_surface_destroy(_kernel_out);
    _cr = nullptr;
    _surface = nullptr;
    _kernel_out = nullptr;
    _px_w = _px_h = 0;
    _raster_scale = 0;
}

void Layer::release_texture() {
    if (_owner) _owner->forget(*this);
}

void Layer::release_resources() {
    release_texture();
    free_surface();
    _full_redraw = true;
    _dirty_count = 0;
    _upload_all = true;
    _upload_count = 0;
}

long long Layer::rasterise(const Viewport& viewport) {
    // Written as !(scale > 0) so that NaN is refused along with zero and negative scales. The
    // empty check also keeps geometry_for from dividing by a zero size.
    if (_rect.empty() || !(viewport.scale > 0) || !std::isfinite(viewport.scale)) return 0;
    long long pixels = 0;
    // Drawn pixels stay valid until the size, the scale or the content changes: a move, even by
    // a fraction of a pixel, keeps them (and the phase they were drawn at).
    if (!_surface || _raster_scale != viewport.scale) _full_redraw = true;
    if (_full_redraw) {
        Geometry g = geometry_for(viewport);
        if (g.w > Image::MAX_SIDE || g.h > Image::MAX_SIDE) {
            // Said once per size: the layer asks again every frame it is shown.
            if (g.w != _refused_w || g.h != _refused_h)
                log_error("A layer of %d x %d pixels is too large to draw.", g.w, g.h);
            _refused_w = g.w;
            _refused_h = g.h;
            // _full_redraw stays set on this path, so a later call tries again.
            free_surface();  // the pixels of another size must not stand in for it
            return 0;
        }
        // A redraw at the same pixel size reuses the surface and its context, even when the scale
        // has changed.
        if (!_surface || g.w != _px_w || g.h != _px_h) {
            free_surface();
            _surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, g.w, g.h);
            if (cairo_surface_status(_surface) != CAIRO_STATUS_SUCCESS) {
                // No memory for the pixels: nothing is drawn or handed out until a size fits.
                if (g.w != _refused_w || g.h != _refused_h)
                    log_error("A layer of %d x %d pixels could not be drawn: %s.", g.w, g.h,
                              cairo_status_to_string(cairo_surface_status(_surface)));
                _refused_w = g.w;
                _refused_h = g.h;
                cairo_surface_destroy(_surface);
                _surface = nullptr;
                return 0;
            }
            _cr = cairo_create(_surface);
            _px_w = g.w;
            _px_h = g.h;
            _upload_all = true;
        }
        // A size fits again, so a later refusal is logged even if it is the same size as before.
        _refused_w = _refused_h = 0;
        // Stored only on a full redraw: partial ones must use the phase and scale of the pixels
        // around them, or the redrawn part would not line up.
        _geom = g;
    }
    if (_full_redraw || _dirty_count > 0) {
        // Taken before drawing, so a callback that asks for another redraw keeps its request.
        PixelRect rects[MAX_DIRTY_RECTS];
        int count = 0;
        if (_full_redraw) rects[count++] = {0, 0, _px_w, _px_h};
        else
            for (int i = 0; i < _dirty_count; ++i) rects[count++] = _dirty[i];
        bool full = _full_redraw;
        _full_redraw = false;
        _dirty_count = 0;
        _raster_scale = viewport.scale;
        ++_rasterise_count;

        cairo_save(_cr);
        cairo_identity_matrix(_cr);
        // Cairo's current path is not part of the saved state, so anything the last callback left
        // behind is dropped before the clip is built.
        cairo_new_path(_cr);
        for (int i = 0; i < count; ++i) cairo_rectangle(_cr, rects[i].x, rects[i].y, rects[i].w, rects[i].h);
        cairo_clip(_cr);
        // Erases the old pixels inside the clip first; otherwise translucent drawing would build
        // up on top of itself at each redraw.
        cairo_set_operator(_cr, CAIRO_OPERATOR_CLEAR);
        cairo_paint(_cr);
        cairo_set_operator(_cr, CAIRO_OPERATOR_OVER);
        // The translation comes before the scale because the phase is in device pixels, not layer
        // units.
        cairo_translate(_cr, _geom.phase_x, _geom.phase_y);
        cairo_scale(_cr, _geom.sx, _geom.sy);
        if (_draw) {
            Canvas canvas(_cr, viewport.scale);
            canvas.set_dirty_pixels(std::span<const PixelRect>(rects, static_cast<size_t>(count)));
            _draw(canvas);
        }
        cairo_restore(_cr);
        if (cairo_status(_cr) != CAIRO_STATUS_SUCCESS) {
            // A broken context stays broken: start a fresh one for the next drawing.
            log_error("A layer's drawing failed: %s.", cairo_status_to_string(cairo_status(_cr)));
            cairo_destroy(_cr);
            _cr = cairo_create(_surface);
        }
        // Finishes Cairo's pending drawing before the pixels are read directly, as the kernel does
        // below.
        cairo_surface_flush(_surface);
        for (int i = 0; i < count; ++i) pixels += rects[i].area();
        // A kernel may spread a change beyond the dirty rectangles, so it runs over the whole
        // surface and everything is uploaded. Without one, a partial redraw uploads only its own
        // rectangles.
        if (_kernel) _kernel_dirty = true;
        else if (full) _upload_all = true;
        else
            for (int i = 0; i < count; ++i) add_upload(rects[i]);
    }
    if (_kernel && (_kernel_dirty || _kernel->revision() != _kernel_revision)) {
        if (!_kernel_out) _kernel_out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, _px_w, _px_h);
        PixelBuffer src{cairo_image_surface_get_data(_surface), _px_w, _px_h, cairo_image_surface_get_stride(_surface)};
        cairo_surface_flush(_kernel_out);
        PixelBuffer dst{cairo_image_surface_get_data(_kernel_out), _px_w, _px_h,
                        cairo_image_surface_get_stride(_kernel_out)};
        _kernel->apply(src, dst, KernelContext{viewport.scale});
        // Tells Cairo that the pixels were written behind its back.
        cairo_surface_mark_dirty(_kernel_out);
        // The kernel pass counts as a whole surface: redrawing 10 x 10 pixels of a 100 x 50 layer
        // with a kernel answers 100 + 5000.
        pixels += static_cast<long long>(_px_w) * _px_h;
        _kernel_revision = _kernel->revision();
        _kernel_dirty = false;
        _upload_all = true;
    }
    return pixels;
}

cairo_surface_t* Layer::surface() const { return _kernel && _kernel_out ? _kernel_out : _surface; }

std::shared_ptr<Image> Layer::snapshot() const {
    cairo_surface_t* s = surface();
    if (!s) return nullptr;
    auto img = Image::create(_px_w, _px_h);
    if (!img) return nullptr;
    cairo_surface_flush(s);
    const unsigned char* src = cairo_image_surface_get_data(s);
    int ss = cairo_image_surface_get_stride(s);
    // Copied row by row, since the two images may pad their rows differently; only the 4 bytes of
    // each visible pixel are taken.
    for (int y = 0; y < _px_h; ++y)
        std::memcpy(img->data() + static_cast<long>(y) * img->stride(), src + static_cast<long>(y) * ss,
                    static_cast<size_t>(_px_w) * 4);
    img->mark_dirty();
    return img;
}
