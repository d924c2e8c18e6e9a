#pragma once
// Slingshot aiming for a projectile that rests (frozen) until it is shot: press on it, pull back
// away from where it should go, let go. The shot points opposite the pull, its impulse grows
// linearly with the pull's length from `min_impulse` to `max_impulse`, and an aim cone around
// `forward_direction` holds its direction (a direction outside is brought to the cone's edge on
// the side it leans to; one straight backward goes to the clockwise edge). Only the pointer that
// began an aim can end it, a release shorter than `min_drag_distance` cancels, and after a shot
// input stays off until the game switches it on again. The component only asks for the shot.
//
// Pointer input that no control has taken reaches it from the UI root (every finger with its
// index, and the mouse as MOUSE_POINTER) through `unhandled_input`, in the coordinates of the
// projectile's global position; a host may also call `unhandled_pointer_input` directly.
//
// While an aim is in progress it shows, around the projectile, the power ring (a faint track of
// `touch_radius` filled clockwise from the top by the pull's strength, its colour warming from
// weak to full power, grey while the pull is too short to shoot) and the direction guide (dots
// from the projectile along the shot, ending in an arrowhead at `direction_guide_length`). Both
// are one cached layer, drawn again only when the aim changes; `show_aim_guides` off leaves the
// look to the game.
#include <memory>
#include <string>

#include "platform/core/geometry.h"
#include "platform/input/input_event.h"
#include "platform/render/layer_source.h"
#include "platform/scene/node.h"
#include "platform/ui/unhandled_input_receiver.h"

class Canvas;
class Layer;
class RigidBody2D;

class KWDragShotComponent : public Node, public UnhandledInputReceiver, public LayerSource {
public:
    static constexpr int MOUSE_POINTER = InputEvent::MOUSE_POINTER;

    enum class PointerAction { Press, Drag, Release, Cancel };
    struct PointerInput {
        PointerAction action = PointerAction::Press;
        int pointer = MOUSE_POINTER;
        Vec2 position;
        bool primary_button = true;  // for the mouse: the left button
    };

    KWDragShotComponent();
    ~KWDragShotComponent() override;
    const char* kind() const override { return "KWDragShotComponent"; }

    double min_drag_distance = 24.0;
    double max_drag_distance = 260.0;
    double min_impulse = 150.0;
    double max_impulse = 1400.0;
    Vec2 forward_direction;      // (0, 0): no cone
    double max_aim_angle = 75.0; // degrees each side of forward
    double touch_radius = 110.0;
    double direction_guide_length = 220.0;
    std::string projectile_path = "../Projectile";

    // The look of the ring and the guide.
    bool show_aim_guides = true;
    Color ring_track_color{1, 1, 1, 0.3};
    Color weak_power_color{0.45, 0.9, 0.5, 1};  // through the middle colour at half power
    Color middle_power_color{1.0, 0.8, 0.3, 1};
    Color full_power_color{1.0, 0.36, 0.26, 1};
    Color short_pull_color{0.75, 0.75, 0.78, 0.7};  // a release now would cancel
    Color guide_color{1, 1, 1, 0.95};

    // Zero for a pull shorter than `min_drag_distance`: such a pull shoots nothing.
    Vec2 calculate_impulse(Vec2 drag) const;
    // Signed degrees from forward (from straight up without a cone), positive clockwise.
    double calculate_aim_offset_degrees(Vec2 drag) const;
    Vec2 constrain_direction(Vec2 direction) const;
    void set_enabled(bool on);
    bool is_enabled() const { return _enabled; }
    void cancel_aim();
    bool is_aiming() const { return _aiming; }
    // Where on the projectile the last aim began, relative to its centre; (0, 0) before any.
    Vec2 get_contact_offset() const { return _contact_offset; }
    int get_owner_pointer() const { return _owner; }
    RigidBody2D* get_projectile() const;

    bool _try_begin(Vec2 position, int pointer);
    void _update_aim(Vec2 position);
    void _finish_aim(Vec2 position);
    // Answers whether the component took the input.
    bool unhandled_pointer_input(const PointerInput& input);
    // The same for one of the platform's input events; other kinds are not taken.
    bool unhandled_input(const InputEvent& event);
    bool _unhandled_input(const InputEvent& event) override { return unhandled_input(event); }

    Signal<> aim_started;
    Signal<Vec2, double> aim_changed;  // (unit direction of the shot, pull / max_drag_distance up to 1)
    Signal<> aim_cancelled;
    Signal<Vec2> shot_requested;       // the impulse

    bool collect_layers(std::vector<Layer*>& out) override;
    // The ring and guide's layer (tests look at it).
    Layer& aim_layer() const { return *_layer; }

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    Vec2 _shot_direction(Vec2 drag) const;
    void _end_cancelled();
    void _end_aim();
    double _aim_extent() const;
    void _draw_aim(Canvas& canvas) const;

    bool _enabled = true;
    bool _aiming = false;
    int _owner = MOUSE_POINTER;
    Vec2 _press;
    Vec2 _contact_offset;

    // What the layer shows: the aim's shot direction, strength and whether it would shoot.
    std::unique_ptr<Layer> _layer;
    Handle<RigidBody2D> _aimed;
    Vec2 _shown_direction;
    double _shown_strength = 0;
    bool _shown_armed = false;
};
