#pragma once
// The drawing surface a layer's draw callback gets. Coordinates are layout units (the 1080 x 1920
// reference) in the canvas's current transform; the pixels underneath are at the window's scale,
// so what is drawn stays sharp at every window size. Cairo and Pango do the work. Main thread
// only: text and the picture caches are shared.
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "platform/core/geometry.h"
#include "platform/core/picture.h"
#include "platform/render/box_style.h"
#include "platform/render/paint.h"
#include "platform/render/pixel_rect.h"
#include "platform/render/stroke.h"
#include "platform/render/text_style.h"

typedef struct _cairo cairo_t;
class Image;
class TextLayout;

enum class FillRule { Winding, EvenOdd };
// How later drawing combines with what is there already.
enum class BlendMode { Normal, Multiply, Add, Screen };

class Canvas {
public:
    // Draws into an image; `pixel_scale` image pixels per canvas unit.
    explicit Canvas(Image& target, double pixel_scale = 1.0);
    // Draws through an existing Cairo context (not owned) whose transform already maps canvas
    // units to pixels at `pixel_scale`.
    Canvas(cairo_t* cr, double pixel_scale);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Pixels per canvas unit of the surface underneath (0.5 in a 540 x 960 window).
    double pixel_scale() const { return _pixel_scale; }
    // The area being redrawn, in current coordinates: the whole surface after queue_redraw(), or
    // the bounds of the rectangles named with queue_redraw_rect(). Nothing outside it changes.
    Rect2 dirty_rect() const;
    // Whether anything drawn inside `rect` (current coordinates) can show in this redraw; lets a
    // callback skip what lies outside every dirty rectangle.
    bool needs_redraw(const Rect2& rect) const;

    // Transform and clip state; every save needs its restore (or use Canvas::Saved).
    void save();
    void restore();
    void translate(Vec2 by);
    void scale(Vec2 by);
    void scale(double by) { scale(Vec2(by, by)); }
    void rotate(double radians);  // positive turns clockwise on screen
    // Narrows the clip; it widens again only at restore().
    void clip_rect(const Rect2& rect);
    void clip_rounded_rect(const Rect2& rect, const CornerRadii& radii);
    // Maps a point of the current coordinates to the canvas's base coordinates and back.
    Vec2 to_base(Vec2 local) const;
    Vec2 from_base(Vec2 base) const;

    void set_blend_mode(BlendMode mode);
    BlendMode blend_mode() const;
    // Everything drawn until end_group() is composited as one picture at `alpha` (a faded
    // drag ghost whose parts must not show through one another).
    void begin_group();
    void end_group(double alpha);

    // Replaces every pixel inside the clip, alpha included.
    void clear(const Color& color = Color(0, 0, 0, 0));

    void fill_rect(const Rect2& rect, const Paint& paint);
    // The outline is centred on the rectangle's edge.
    void stroke_rect(const Rect2& rect, const Paint& paint, double width);
    void fill_rounded_rect(const Rect2& rect, const CornerRadii& radii, const Paint& paint);
    void stroke_rounded_rect(const Rect2& rect, const CornerRadii& radii, const Paint& paint, double width);
    // Shadow, fill and inner border of a rounded box.
    void draw_box(const Rect2& rect, const BoxStyle& style);

    void draw_line(Vec2 from, Vec2 to, const Paint& paint, const Stroke& stroke);
    void draw_polyline(std::span<const Vec2> points, const Paint& paint, const Stroke& stroke, bool closed = false);
    void fill_polygon(std::span<const Vec2> points, const Paint& paint, FillRule rule = FillRule::Winding);
    void fill_circle(Vec2 center, double radius, const Paint& paint);
    void stroke_circle(Vec2 center, double radius, const Paint& paint, const Stroke& stroke);
    void fill_ellipse(Vec2 center, Vec2 radii, const Paint& paint);
    // An arc of a circle from `start` to `end` radians (0 at 3 o'clock, growing clockwise on
    // screen); a full turn or more draws the whole circle.
    void draw_arc(Vec2 center, double radius, double start, double end, const Paint& paint, const Stroke& stroke);
    // A filled wedge from the centre, same angles.
    void fill_pie(Vec2 center, double radius, double start, double end, const Paint& paint);
    void draw_bezier(Vec2 p0, Vec2 c0, Vec2 c1, Vec2 p1, const Paint& paint, const Stroke& stroke);

    // A path of one's own: begin_path, the pieces, then fill, stroke or clip (each clears it).
    void begin_path();
    void move_to(Vec2 p);
    void line_to(Vec2 p);
    void curve_to(Vec2 c0, Vec2 c1, Vec2 p);
    void quad_to(Vec2 c, Vec2 p);
    void arc_to(Vec2 center, double radius, double start, double end);  // joined to the path so far
    void close_path();
    void add_rect(const Rect2& rect);
    void add_rounded_rect(const Rect2& rect, const CornerRadii& radii);
    void add_circle(Vec2 center, double radius);
    void fill_path(const Paint& paint, FillRule rule = FillRule::Winding);
    void stroke_path(const Paint& paint, const Stroke& stroke);
    void clip_path(FillRule rule = FillRule::Winding);

    // A picture stretched over `dest`, multiplied by `modulate` (white keeps it; black at some
    // alpha gives its silhouette), optionally only the `source` part of it (picture pixels).
    // A picture without pixel data draws nothing.
    void draw_picture(const Picture& picture, const Rect2& dest, const Color& modulate = Color(1, 1, 1, 1));
    void draw_picture(const Picture& picture, const Rect2& dest, const Rect2& source, const Color& modulate);
    void draw_image(const Image& image, const Rect2& dest, const Color& modulate = Color(1, 1, 1, 1));
    void draw_image(const Image& image, const Rect2& dest, const Rect2& source, const Color& modulate);

    // A laid-out text with its top-left corner at `at`.
    void draw_text(const TextLayout& layout, Vec2 at, const Paint& paint);
    // Lays out (through the cache) and draws; answers the layout's logical size.
    Vec2 draw_text(std::string_view text, const TextStyle& style, Vec2 at, const Paint& paint, double width = -1);

    // Draws what `draw` draws inside `rect` (current coordinates) through a picture cached per
    // `key`, pixel size and sub-pixel position: the same pixels as drawing directly, for the cost
    // of a copy once cached. Drawings at the same place on the pixel grid share one picture (a
    // tile body on whole pixels serves every tile of its kind). `draw` sees `rect` in the same
    // coordinates; nothing outside it shows. Two different drawings must not share a key. Under a
    // turned transform it draws directly.
    template <class F>
    void draw_cached(uint64_t key, const Rect2& rect, F&& draw) {
        draw_cached_impl(key, rect, &draw, [](void* f, Canvas& c) { (*static_cast<std::remove_reference_t<F>*>(f))(c); });
    }

    cairo_t* cairo() const { return _cr; }

    // Restores what it saved when it goes out of scope.
    class Saved {
    public:
        explicit Saved(Canvas& canvas) : _canvas(canvas) { _canvas.save(); }
        ~Saved() { _canvas.restore(); }
        Saved(const Saved&) = delete;
        Saved& operator=(const Saved&) = delete;

    private:
        Canvas& _canvas;
    };

    // Internal: the dirty rectangles in device pixels (set by the layer before drawing).
    void set_dirty_pixels(std::span<const PixelRect> rects);

private:
    struct Matrix {
        double xx = 1, yx = 0, xy = 0, yy = 1, x0 = 0, y0 = 0;
    };
    void store_base();
    double device_scale() const;
    void set_source(const Paint& paint);
    bool apply_stroke(const Stroke& stroke);
    void fill_current(const Paint& paint, FillRule rule);
    void stroke_current(const Paint& paint, const Stroke& stroke);
    void draw_image_part(const Image& image, const Rect2& dest, const Rect2* source, const Color& modulate);
    void draw_cached_impl(uint64_t key, const Rect2& rect, void* fn, void (*call)(void*, Canvas&));

    cairo_t* _cr = nullptr;
    bool _owns = false;
    double _pixel_scale = 1.0;
    Image* _image = nullptr;
    Matrix _base;  // the transform at construction: the canvas's base coordinates
    int _depth = 0;
    int _groups = 0;
    std::span<const PixelRect> _dirty;
};
