#pragma once
// Shows layers in a window through SDL_Renderer: draws what is dirty, uploads only the dirty
// areas, then composes the frame from every layer with its modulate, scale, rotation and clip in
// z order. The last frame is kept, so a frame that changes a patch composes only that patch: the
// damage is what changed layers covered before and cover now. A frame where nothing changed
// draws, uploads and presents nothing.
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/render/frame_stats.h"
#include "platform/render/layer.h"
#include "platform/render/pixel_rect.h"
#include "platform/render/viewport.h"

struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;
class Image;

class Compositor {
public:
    // Where the last frame is kept between frames: the software renderer's window surface, a
    // render target in the window's pixel format, or nowhere (every frame that changes anything
    // is composed whole).
    enum class FrameStore { Window, Texture, None };
    // More separate damaged rectangles than this are merged into their bounds.
    static constexpr int MAX_DAMAGE_RECTS = 16;

    // The renderer is not owned and must outlive the compositor. The store is the window surface
    // on the software renderer, else a render target where the renderer has them.
    explicit Compositor(SDL_Renderer* renderer);
    ~Compositor();
    Compositor(const Compositor&) = delete;
    Compositor& operator=(const Compositor&) = delete;

    // One frame of these layers, back to front (a stable order by z). Invisible layers and
    // layers of no size are skipped.
    void composite(std::span<Layer* const> layers);
    // The next frame is composed whole and presented even if nothing changed (the window was
    // exposed). An exposed window, a new window size and lost render targets do this by themselves.
    void invalidate() { _force = true; }

    // Another store (tests and benchmarks compose whole frames with None); one the renderer
    // cannot keep falls back to the next: Window to Texture, Texture to None.
    void set_frame_store(FrameStore store);
    FrameStore frame_store() const { return _store; }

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
    void add_damage(const PixelRect& r);
    void find_damage();
    void grow_damage();
    bool base_covers_layout() const;
    void draw_placed(const Placed& p, const PixelRect& clip);
    void draw_all();
    void draw_damage(FrameStats& stats);
    bool bind_store();
    void present_store();
    void drop_store_texture();
    void adopt(Layer& layer);
    void forget(Layer& layer);
    void destroy_retired();
    static int watch_events(void* self, SDL_Event* event);

    SDL_Renderer* _renderer;
    Color _background{0, 0, 0, 1};
    bool _force = true;
    // Set by the event watch, maybe on another thread: the kept frame, or every texture, is gone.
    std::atomic<bool> _frame_lost{false};
    std::atomic<bool> _textures_lost{false};
    uint32_t _window_id = 0;
    FrameStore _store = FrameStore::None;
    SDL_Texture* _store_texture = nullptr;
    Vec2i _store_size{0, 0};
    Viewport _last_viewport;
    PixelRect _layout;  // the layout's pixels in the window
    FrameStats _last, _totals;
    std::vector<Placed> _frame, _previous;  // reused every frame
    PixelRect _damage[MAX_DAMAGE_RECTS];
    int _damage_count = 0;
    PixelRect _sent[Layer::MAX_DIRTY_RECTS];  // what the last upload sent, in the layer's pixels
    int _sent_count = 0;
    bool _sent_all = false;
    std::vector<SDL_Texture*> _retired;     // textures of gone layers still on screen
    std::vector<unsigned char> _scratch;    // straight-alpha rows for renderers without locking
    Layer* _layers = nullptr;               // every layer holding one of our textures
    bool _has_frame = false;
};
