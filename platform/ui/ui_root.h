#pragma once
// The UI of one scene tree: delivers input to the topmost control that takes it (mouse filter,
// capture from press to release, hover, tooltip, keyboard focus) and what no control took to the
// tree's unhandled-input receivers, runs container layout once per frame before drawing, and
// hands the drawing controls' layers to the compositor in paint order.
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/signal.h"
#include "platform/input/input_event.h"
#include "platform/scene/node.h"

class Compositor;
class Container;
class Control;
class Label;
class Layer;
class LayerSource;
class PanelContainer;
class SceneTree;
class UnhandledInputReceiver;

class UiRoot : public Trackable {
public:
    // How far a held pointer may wander before a scroll area takes it as a drag (layout units).
    static constexpr double DRAG_SLOP = 24;
    static constexpr double TOOLTIP_DELAY = 0.6;

    explicit UiRoot(SceneTree& tree, Compositor* compositor = nullptr);
    ~UiRoot();
    UiRoot(const UiRoot&) = delete;
    UiRoot& operator=(const UiRoot&) = delete;

    // The UI root of a tree (null when none was made).
    static UiRoot* of(const SceneTree* tree);

    SceneTree& tree() const { return _tree; }
    void set_compositor(Compositor* compositor);
    Compositor* compositor() const { return _compositor; }

    // Input, as the events phase delivers it (tests may call it directly). What no control
    // takes, and every finger but the primary pointer, goes on to the unhandled-input receivers.
    void dispatch(const InputEvent& event);
    // Offers an event to the unhandled-input receivers in tree order until one takes it (see
    // UnhandledInputReceiver); answers whether one did.
    bool dispatch_unhandled(const InputEvent& event);
    // A node that brings its own layers or takes unhandled input entered or left the tree (or
    // changed its mind): they are gathered again before the next input or drawing.
    void sources_changed() { _order_dirty = true; }
    static void sources_changed(const SceneTree* tree);
    // The unhandled-input receivers offered input now, in tree order.
    std::vector<Node*> unhandled_receivers();
    // The topmost control that would receive a press at a layout point (null for none).
    Control* control_at(Vec2 point) const;
    Control* pointer_holder() const;
    // Where the pointer held now was pressed, in layout units.
    Vec2 press_point() const { return _press_point; }
    Control* hovered() const;
    Control* focused() const;
    void set_focus(Control* control);
    // The tooltip text shown now ("" for none).
    const std::string& shown_tooltip() const { return _tooltip_text; }

    // Runs every queued container sort now (the layout phase calls it).
    void flush_layout();
    void queue_sort(Container* container);
    bool layout_pending() const { return !_sort_queue.empty(); }

    // Drawing controls that are visible, in paint order (bottom first).
    const std::vector<Control*>& paint_order();
    // Brings every layer's geometry up to date and composites (the draw phase calls it).
    void draw();
    // The layers the last draw handed over, back to front.
    const std::vector<Layer*>& frame_layers() const { return _layers; }

    // Internal, for Control.
    void control_entered(Control* c);
    void control_exited(Control* c);
    void control_visibility_changed(Control* c);
    void mark_order_dirty() { _order_dirty = true; }
    void mark_geometry_dirty() { _geometry_dirty = true; }

private:
    void on_events(double delta);
    void on_layout(double delta);
    void on_draw(double delta);
    void on_paused(bool paused);
    void on_process_mode_changed(Node* node);
    void on_child_order_changed(Node*) { _order_dirty = true; }
    void rebuild_order();
    // Answers whether a control took the event or stopped it.
    bool deliver(Control* target, const InputEvent& event, bool climb);
    struct Gesture;
    Gesture* gesture_of(int pointer_index);
    void route_unhandled(const InputEvent& event, bool handled);
    bool offer_unhandled(const InputEvent& event, Gesture* gesture);
    void check_receivers();
    void cancel_capture();
    void update_hover(Vec2 point);
    void check_holders();
    void update_tooltip(double delta);
    void sync_layers();

    SceneTree& _tree;
    Compositor* _compositor = nullptr;
    // Whether what the layer source in `slot` (and every one above it) last answered lets its
    // subtree show; -1 is no source.
    bool gate_open(int slot) const;

    struct VisibleControl {
        Control* control;
        int gate;  // the slot of the nearest layer source above it, or -1
    };
    std::vector<VisibleControl> _visible;  // controls visible in the tree, paint order (rebuilt on change)
    std::vector<Control*> _drawing;        // visible drawing controls, paint order
    struct PaintItem {
        Control* control;  // a drawing control, or
        int slot;          // another node that brings its own layers, by its slot in _sources
        int gate;
    };
    std::vector<PaintItem> _paint;
    // Nodes that bring their own layers, in tree order, and what they gave this frame.
    struct SourceSlot {
        LayerSource* source = nullptr;
        int gate = -1;
        bool open = true;  // its last answer, and its gate's, let its children show
        std::size_t begin = 0, end = 0;  // its layers in _source_layers
    };
    std::vector<SourceSlot> _sources;
    std::vector<Layer*> _source_layers;
    std::vector<Layer*> _layers;  // every layer, handed to the compositor
    struct Receiver {
        Handle<Node> node;
        UnhandledInputReceiver* receiver;
    };
    std::vector<Receiver> _receivers;  // unhandled-input receivers outside hidden controls, tree order
    std::vector<Receiver> _offering;   // the copy an event is offered through
    // One pointer's press to release, for the unhandled stream (the mouse and each finger).
    struct Gesture {
        bool down = false;
        bool primary = true;
        bool unhandled = false;  // its press went to the receivers
        bool owned = false;      // a receiver took the press; the rest goes to it alone
        Handle<Node> owner;      // empty once it is gone or was cancelled
        UnhandledInputReceiver* receiver = nullptr;
        Vec2 at;
    };
    static constexpr int MAX_GESTURES = 16;
    std::array<Gesture, MAX_GESTURES> _gestures;  // by pointer index + 1 (the mouse first)
    std::vector<Handle<Container>> _sort_queue;
    std::vector<Handle<Container>> _sorting;
    Handle<Control> _capture;
    Handle<Control> _hover;
    Handle<Control> _focus;
    Vec2 _press_point;
    Vec2 _pointer{-1, -1};
    bool _order_dirty = true;
    bool _geometry_dirty = true;
    double _hover_time = 0;
    std::string _tooltip_text;
    Handle<PanelContainer> _tooltip;
    Handle<Label> _tooltip_label;
};
