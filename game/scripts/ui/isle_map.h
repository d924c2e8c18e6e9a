#pragma once
// The isle map: a full-screen overlay showing one world's painting with every isle of it, how far
// the player has come, a socket per restoration step lit by its state, a label per isle and the
// travel flight from a finished isle to the next. It only reads the running game: looking at
// another world never moves the player, and it never loads an isle's catalogue or track. It
// holds the shown world's painting while it shows it and lets it go when it closes or moves on.
//
// World indices count WorldSet::playable(), as MergeGame::world does.
#include <array>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "app/scripts/app_config.h"
#include "platform/core/geometry.h"
#include "platform/core/picture.h"
#include "platform/core/signal.h"
#include "platform/render/text_style.h"
#include "platform/ui/control.h"

class Button;
class Canvas;
class IsleMapSurface;
class Label;
class LevelDefinition;
class MarginContainer;
class MergeGame;
class Panel;
class TextureRect;
class WorldDefinition;
class WorldMap;
class WorldSet;
struct WorldMapIsle;

class IsleMap : public Control {
public:
    enum class Step { BUILT, NEXT, AHEAD };

    // Frame.
    static constexpr double BACK_BUTTON_HEIGHT = 96;
    static constexpr double SHELL_BUTTON_INSET = 40;
    static constexpr double FRAME_MARGIN_SIDE = 24;
    static constexpr double FRAME_MARGIN_TOP = 32;
    static constexpr double COLUMN_SEPARATION = 12;
    static constexpr double HEADER_SEPARATION = 18;
    static constexpr double COMPASS_SIZE = 84;
    static constexpr Color GROUND{0.02, 0.03, 0.07, 1.0};
    static constexpr const char* COMPASS = "assets/game/art/icons/compass.png";
    static constexpr const char* BACK_ICON = "assets/app/art/icons/back.png";

    // Journey state.
    static constexpr double RESTORED_LIGHT = 1.0;
    static constexpr double NEXT_LIGHT = 0.62;
    static constexpr double FUTURE_ISLE_VEIL = 0.42;
    static constexpr double TRAVELLED_POOL = 0.055;
    static constexpr double PULSE_PERIOD = 1.8;

    // Painting and sockets.
    static constexpr double SOCKET_RADIUS = 28.0 / 941.0;
    static constexpr double FADE = 0.045;
    static constexpr Color BUILT_GREEN{0.29, 0.87, 0.5, 1};
    static constexpr Color NEXT_GOLD{0.98, 0.85, 0.45, 1};
    static constexpr Color AHEAD_VEIL{0.02, 0.03, 0.07, 0.55};
    static constexpr Color INK{0.055, 0.075, 0.11, 1};
    static constexpr Color TRAVELLED_GOLD{1.0, 0.92, 0.68, 1};
    static constexpr int VEIL_BANDS = 7;
    static constexpr int VEIL_SEGMENTS = 48;
    static constexpr double PULSE_AMOUNT = 0.1;

    // Travel flight.
    static constexpr double FLIGHT_SECONDS = 2.2;
    static constexpr int FLIGHT_SEGMENTS = 48;
    static constexpr double TRAIL_DUTY = 0.58;
    static constexpr double TRAIL_GAP = 0.035;
    static constexpr double FLIGHT_ARC = 0.12;
    static constexpr double PLANE_SIZE = 82.0;
    static constexpr double PLANE_HEADING_OFFSET = std::numbers::pi / 4;
    static constexpr const char* TRAVEL_ICON = "assets/game/art/icons/travel.png";

    // Labels.
    static constexpr Color LABEL_DIM{0.86, 0.9, 0.95, 0.5};
    static constexpr double PLATE_ALPHA = 0.13;
    static constexpr Color LETTER_SHADOW{0, 0, 0, 0.8};

    IsleMap();
    ~IsleMap() override;
    const char* kind() const override { return "IsleMap"; }

    // Once, before anything else: keeps the worlds, fills the parent and builds the frame, hidden.
    void configure(std::shared_ptr<const WorldSet> worlds,
                   double navigation_button_width = AppConfig::DEFAULT_NAVIGATION_BUTTON_WIDTH);
    // Left, top, right, bottom insets in px; each counts by its whole part.
    void set_safe_margins(const std::array<double, 4>& margins);

    // The game is only read; it must outlive the map's use of it (close() or another open()).
    void open(const MergeGame* game);
    // Opens for the journey right after the game advanced from `from_level`.
    void open_travel(const MergeGame* game, int from_level);
    void show_world(int index);
    int showing_world() const { return _shown_world; }
    void close();
    bool is_open() const { return is_visible(); }

    void set_reduced_motion(bool reduced);
    bool is_motion_reduced() const { return _motion_reduced; }

    // The journey as the shown world sees it.
    std::pair<int, int> journey_progress() const;  // (built, total)
    std::vector<Step> steps_of(int isle) const;
    double restoration_light(int isle, int step) const;
    double isle_veil_strength(int isle) const;
    double travelled_road_light(int isle, int step) const;

    // Geometry of the canvas, in its own px.
    Rect2 visible_rect() const;
    Rect2 art_rect() const;
    Rect2 socket_rect(int isle, int step) const;
    double fade_depth() const;
    double next_pulse_scale() const;

    // The flight.
    bool is_travelling() const { return _travelling; }
    double travel_progress() const { return _travel_progress; }
    double travel_trail_progress() const;
    // The route's point at a share of the flight, on an art rectangle.
    Vec2 _flight_point(double share, const Rect2& rect) const;

    // Isle labels.
    std::vector<std::string> label_of(int isle) const;
    Rect2 label_rect(int isle) const;
    Rect2 plate_rect(int isle) const;
    double label_overflow(int isle) const;

    // The painting held now (none while closed or unpainted).
    const Picture& painting() const { return _art; }
    const MergeGame* game() const { return _game; }

    Signal<> close_requested;
    Signal<std::vector<std::string>, int> world_choice_requested;

protected:
    void _process(double delta) override;

private:
    struct LabelLine {
        std::string text;
        TextStyle style;
        double baseline = 0;  // from the anchor's top
        double indent = 0;
    };
    struct LabelGeometry {
        std::vector<LabelLine> lines;
        Rect2 box;
    };

    void _build_frame(double navigation_button_width);
    void _show(int index);
    void _compose_texts();
    void _on_world_pressed();
    void _on_done_pressed();
    void _on_texts_changed();
    void _finish_travel();
    void _reset_travel();
    void _update_processing();
    void _redraw();
    void _redraw_pulse();
    Rect2 _flight_bounds() const;

    // The journey.
    const std::vector<std::shared_ptr<const LevelDefinition>>& _shown_levels() const;
    int _isle_count() const;
    const WorldMapIsle* _placement(int isle) const;
    int _current_isle() const;
    // -1 before the player's isle, 0 the player's (the destination during a flight), 1 after it.
    int _place_of(int isle) const;
    Step _state_of(int isle, int step) const;
    std::string _world_name(int index) const;

    // Geometry.
    // The largest scale up to `cap` at which every name plate lies within a canvas this high.
    double _plate_room(Vec2 painting, double height, double cap) const;
    double _socket_radius(const Rect2& art) const;
    Vec2 _to_canvas(Vec2 share, const Rect2& art) const;
    double _fade_room(const Rect2& over, const Rect2& art) const;
    LabelGeometry _label_geometry(int isle, const Rect2& art) const;
    ThemeFont _font_for_line(int line) const;

    // Drawing.
    void _draw_painting(Canvas& canvas);
    void _draw_marks(Canvas& canvas);
    void _draw_edge_fade(Canvas& canvas, const Rect2& art);
    void _draw_veil(Canvas& canvas, int isle, const Rect2& art);
    void _draw_isle(Canvas& canvas, int isle, const Rect2& art);
    void _draw_label(Canvas& canvas, int isle, const Rect2& art);
    void _draw_flight(Canvas& canvas, const Rect2& art);
    static void _draw_soft_pool(Canvas& canvas, Vec2 at, double radius, const Color& color);
    static void _draw_tick(Canvas& canvas, Vec2 at, double size, const Color& color = BUILT_GREEN);

    std::shared_ptr<const WorldSet> _worlds;
    std::vector<std::shared_ptr<const WorldDefinition>> _playable;
    std::vector<std::shared_ptr<const LevelDefinition>> _isles;  // the shown world's playable isles
    const MergeGame* _game = nullptr;
    int _shown_world = -1;
    std::shared_ptr<const WorldMap> _world;
    Picture _art;
    std::shared_ptr<const WorldMap> _art_of;
    bool _motion_reduced = false;
    double _pulse_elapsed = 0;
    bool _travelling = false;
    int _travel_from = -1;
    int _travel_to = -1;
    double _travel_progress = 0;
    Picture _plane;

    Handle<MarginContainer> _frame;
    Handle<Label> _chip;
    Handle<Button> _world_button;
    Handle<IsleMapSurface> _canvas;
    Handle<IsleMapSurface> _marks;
    Handle<Panel> _locked;
    Handle<Label> _notice;
    Handle<Button> _done;
};
