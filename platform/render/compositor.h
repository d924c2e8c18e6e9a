#pragma once
// Shows layers in a window through SDL_Renderer: draws what is dirty, uploads only the dirty
// areas, then copies every layer with its modulate, scale, rotation and clip in z order. A frame
// where nothing changed draws, uploads and presents nothing.
#include <memory>
#include <span>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/render/frame_stats.h"
#include "platform/render/viewport.h"

struct SDL_Renderer;
struct SDL_Texture;
class Image;
class Layer;

class Compositor {
public:
    // The renderer is not owned and must outlive the compositor.
    explicit Compositor(SDL_Renderer* renderer);
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // One frame of these layers, back to front (a stable order by z). Invisible layers and
    // layers of no size are skipped.
    void composite(std::span<Layer* const> layers);
    // The next frame presents even if nothing changed (the window was exposed).
    void invalidate() { _force = true; }

    // The letterbox bars' colour.
    void set_background(const Color& color);
    // The fitted layout for the renderer's current output size.
    Viewport viewport() const;

    const FrameStats& last_frame() const { return _last; }
    const FrameStats& totals() const { return _totals; }
    void reset_totals() { _totals = {}; }

    // The most recently presented frame, read back from the renderer (opaque pixels), also when
    // its layers have gone since (a change of screen); null before the first frame or when the
    // renderer cannot read back.
    std::shared_ptr<Image> capture();

    SDL_Renderer* renderer() const { return _renderer; }

private:
    friend class Layer;
    struct Placed;
    // Where a layer lands in the window; false when none of it would show.
    bool place(const Layer& layer, const Viewport& vp, bool final_geometry, Placed& out) const;
    bool upload(Layer& layer, FrameStats& stats);
    void draw_all();
    void adopt(Layer& layer);
    void forget(Layer& layer);
    void destroy_retired();

    SDL_Renderer* _renderer;
    Color _background{0, 0, 0, 1};
    bool _force = true;
    Viewport _last_viewport;
    FrameStats _last, _totals;
    std::vector<Placed> _frame, _previous;  // reused every frame
    std::vector<SDL_Texture*> _retired;     // textures of gone layers still on screen
    std::vector<unsigned char> _scratch;    // straight-alpha rows for renderers without locking
    Layer* _layers = nullptr;               // every layer holding one of our textures
    bool _has_frame = false;
};
