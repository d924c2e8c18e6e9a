#pragma once
// A 2D node that draws itself into one cached layer which follows the node's global transform:
// moving, turning or fading the node costs no drawing, and the layer is rasterised again only
// inside the parts named by queue_redraw_rect (or all of it after queue_redraw). The kit's drawn
// 2D effects stand on it, and a host can use it for its own art.
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/node_2d.h"
#include "platform/render/layer.h"
#include "platform/render/layer_source.h"

class Canvas;
class PixelKernel;

class KWDrawnNode2D : public Node2D, public LayerSource {
public:
    explicit KWDrawnNode2D(std::string name = "Drawn2D");
    ~KWDrawnNode2D() override;
    const char* kind() const override { return "KWDrawnNode2D"; }

    // The part of the node's own plane the layer holds, in local units; what is drawn outside it
    // does not show. A new size draws everything again.
    void set_draw_area(const Rect2& area);
    const Rect2& get_draw_area() const { return _area; }

    void set_visible(bool visible);
    bool is_visible() const { return _visible; }
    // Tints and fades the drawing at compositing time.
    void set_modulate(const Color& modulate);
    const Color& get_modulate() const { return _modulate; }
    void set_blend(LayerBlend blend) { _layer->set_blend(blend); }
    LayerBlend get_blend() const { return _layer->blend(); }
    void set_draws_behind_parent(bool behind);
    bool draws_behind_parent() const override { return _behind; }
    // A CPU effect applied to what is drawn (a shader material); null removes it.
    void set_kernel(std::shared_ptr<PixelKernel> kernel) { _layer->set_kernel(std::move(kernel)); }
    const std::shared_ptr<PixelKernel>& get_kernel() const { return _layer->kernel(); }

    void queue_redraw() { _layer->queue_redraw(); }
    void queue_redraw_rect(const Rect2& local);
    Layer& layer() const { return *_layer; }

    bool collect_layers(std::vector<Layer*>& out) override;

protected:
    // Draws in local units (the draw area's coordinates).
    virtual void _draw(Canvas& /*canvas*/) {}
    // Runs each frame just before the layer is placed.
    virtual void _before_draw() {}
    // For drawings of moving things: redraws where the content was and where it is now, and
    // keeps the layer out of the frame while it holds nothing.
    void _content_moved(const Rect2& now);
    // Only says where the content lies now (for keeping an empty layer out of the frame); the
    // caller names what to redraw itself.
    void _set_content(const Rect2& now);
    const Rect2& _content_bounds() const { return _content; }
    // For drawings whose marks may stand anywhere in the plane: from now on the draw area
    // follows `reach`, everywhere the marks may be drawn until they next change, cut to what the
    // screen shows of the plane. It changes only when the marks outgrow it or shrink well inside
    // it, or the node moves on screen far enough, so a moving mark costs no new pixels; a mark
    // off the screen asks for none at all.
    void _set_reach(const Rect2& reach);

    void _enter_tree() override;
    void _exit_tree() override;

private:
    void _order_changed();
    // Fits the draw area to the reach for this placement on screen; false when nothing of the
    // reach is on screen.
    bool _fit_area(const Transform2D& global);

    std::unique_ptr<Layer> _layer;
    Rect2 _area;
    Rect2 _content;
    Rect2 _reach;
    bool _tracks_content = false;
    bool _follows_reach = false;
    bool _visible = true;
    bool _behind = false;
    Color _modulate{1, 1, 1, 1};
};
