#pragma once
// One drawing layer on which a game throws short-lived marks over its play field: flashes (a burst
// of colour at a point), pops (a burst that throws droplets outward and lives a little longer) and
// one replay prompt that stays up until it is lowered. Every flash and pop goes by its own age, so
// a game fires them freely. Points are in the layer's own coordinates.
//
// Each frame the layer asks to be redrawn, but only where its moving marks were or are (the
// prompt is drawn again only when it is raised or lowered): a layer holding nothing costs no
// drawing, and it is left out of the frame. Its drawing area follows the marks wherever they
// stand, as far as the screen shows them. A game may derive from it and extend its drawing: its
// _draw calls KWEffectsLayer::_draw, and its _marks_bounds widens the layer's.
#include <array>
#include <cstdint>
#include <vector>

#include "addons/keelwork/modules/effects/kw_drawn_node_2d.h"
#include "platform/core/random.h"

class KWEffectsLayer : public KWDrawnNode2D {
public:
    static constexpr double FLASH_TIME = 0.35;
    static constexpr double POP_TIME = 0.6;
    static constexpr int POP_DROPLETS = 8;
    static constexpr double REPLAY_RADIUS = 84;

    struct Flash {
        Vec2 point;
        double radius = 0;
        Color colour;
        double age = 0;
    };
    struct Pop {
        Vec2 point;
        double radius = 0;
        Color colour;
        double age = 0;
        std::array<Vec2, POP_DROPLETS> drops;  // offsets from the point, one per droplet
    };

    KWEffectsLayer();
    const char* kind() const override { return "KWEffectsLayer"; }

    // Throws the droplets of pops; seeding it makes them repeat exactly.
    Rng random;

    void add_flash(Vec2 point, double radius, const Color& colour);
    void add_pop(Vec2 point, double radius, const Color& colour);
    // Drops every flash and pop at once; the replay prompt stays as it is.
    void clear_flashes();
    // Raises the prompt at `point`, or lowers it (keeping the point it stood at).
    void set_replay_prompt(bool show, Vec2 point);
    void set_replay_prompt(bool show) { set_replay_prompt(show, _replay_at); }

    const std::vector<Flash>& get_flashes() const { return _flashes; }
    const std::vector<Pop>& get_pops() const { return _pops; }
    bool is_replay_prompt_shown() const { return _show_replay; }
    Vec2 get_replay_point() const { return _replay_at; }
    // How many frames have asked for a redraw (each frame does).
    uint64_t get_redraw_requests() const { return _redraw_requests; }

protected:
    void _process(double delta) override;
    void _draw(Canvas& canvas) override;
    // Where the moving marks are drawn now; each frame redraws this and the last frame's.
    virtual Rect2 _marks_bounds() const;
    Rect2 _prompt_bounds() const;

private:
    void _request_redraw();

    std::vector<Flash> _flashes;
    std::vector<Pop> _pops;
    bool _show_replay = false;
    Vec2 _replay_at;
    Rect2 _marks_drawn;
    uint64_t _redraw_requests = 0;
};
