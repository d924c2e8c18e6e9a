#pragma once
// The UI of one scene tree: delivers input to the topmost control that takes it (mouse filter,
// capture from press to release, hover, tooltip, keyboard focus), runs container layout once per
// frame before drawing, and hands the drawing controls' layers to the compositor in paint order.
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

    // Input, as the events phase delivers it (tests may call it directly).
    void dispatch(const InputEvent& event);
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
    void rebuild_order();
    void deliver(Control* target, const InputEvent& event, bool climb);
    void cancel_capture();
    void update_hover(Vec2 point);
    void check_holders();
    void update_tooltip(double delta);
    void sync_layers();

    SceneTree& _tree;
    Compositor* _compositor = nullptr;
    std::vector<Control*> _visible;  // controls visible in the tree, paint order (rebuilt on change)
    std::vector<Control*> _drawing;  // visible drawing controls, paint order
    struct PaintItem {
        Control* control;     // a drawing control, or
        LayerSource* source;  // another node that brings its own layers
    };
    std::vector<PaintItem> _paint;
    std::vector<Layer*> _layers;     // their layers, handed to the compositor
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
