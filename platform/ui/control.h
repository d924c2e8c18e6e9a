#pragma once
// The base of every on-screen element: a rect set by anchors and offsets in its parent control
// (or in the 1080 x 1920 layout), least sizes, size flags for containers, visibility, modulate,
// scale and rotation about a pivot, z order, pointer input with a mouse filter, tooltip,
// accessible name and theme role. A control that draws owns one cached render layer.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/geometry.h"
#include "platform/core/name.h"
#include "platform/input/input_event.h"
#include "platform/scene/node.h"
#include "platform/ui/style_box.h"
#include "platform/ui/theme.h"
#include "platform/ui/transform2d.h"

class Canvas;
class Layer;
class UiRoot;

enum Side { SIDE_LEFT = 0, SIDE_TOP = 1, SIDE_RIGHT = 2, SIDE_BOTTOM = 3 };

// What a pointer event over the control does: Stop takes it here, Pass offers it here and then
// to the parent, Ignore lets it fall through to whatever lies below.
enum class MouseFilter { Stop, Pass, Ignore };

enum SizeFlags : unsigned {
    SIZE_SHRINK_BEGIN = 0,
    SIZE_FILL = 1,
    SIZE_EXPAND = 2,
    SIZE_EXPAND_FILL = SIZE_FILL | SIZE_EXPAND,
    SIZE_SHRINK_CENTER = 4,
    SIZE_SHRINK_END = 8,
};

// Which way a control grows when its offsets leave it smaller than its least size.
enum class GrowDirection { Begin, End, Both };

enum class LayoutPreset {
    TopLeft, TopRight, BottomLeft, BottomRight,
    CenterLeft, CenterTop, CenterRight, CenterBottom, Center,
    LeftWide, TopWide, RightWide, BottomWide, VCenterWide, HCenterWide,
    FullRect,
};

enum class FocusMode { None, Click, All };

class Control : public Node {
public:
    explicit Control(std::string name = "Control");
    ~Control() override;
    const char* kind() const override { return "Control"; }
    // The theme role a control of this kind takes when it names none.
    virtual Name default_theme_role() const { return Name("Control"); }

    // --- Geometry, in the parent control's coordinates ---
    void set_anchor(Side side, double value, bool keep_offset = false);
    double anchor(Side side) const { return _anchor[side]; }
    void set_offset(Side side, double value);
    double offset(Side side) const { return _offset[side]; }
    void set_anchors_preset(LayoutPreset preset, bool keep_offsets = false);
    void set_offsets_preset(LayoutPreset preset, double margin = 0);
    void set_anchors_and_offsets_preset(LayoutPreset preset, double margin = 0);
    void set_grow_direction(GrowDirection horizontal, GrowDirection vertical);

    Vec2 position() const { return _position; }
    Vec2 size() const { return _size; }
    Rect2 rect() const { return {_position, _size}; }
    // Moves and sizes the control by changing its offsets; anchors stay.
    void set_position(Vec2 position);
    void set_size(Vec2 size);
    void set_rect(const Rect2& rect);
    // The parent's area this control is laid out in (the layout for a top-level control).
    Rect2 parent_area() const;
    Control* parent_control() const;

    // --- Least size ---
    void set_custom_minimum_size(Vec2 size);
    Vec2 custom_minimum_size() const { return _custom_min; }
    // What the control's content needs (text, icon, style, children for containers).
    virtual Vec2 get_minimum_size() const { return {}; }
    // The larger of the above, per axis.
    Vec2 get_combined_minimum_size() const;
    // Call when get_minimum_size() may answer differently: re-checks, announces and tells the parent.
    void update_minimum_size();
    Signal<> minimum_size_changed;

    // --- Containers ---
    void set_h_size_flags(unsigned flags);
    void set_v_size_flags(unsigned flags);
    unsigned h_size_flags() const { return _h_flags; }
    unsigned v_size_flags() const { return _v_flags; }
    void set_stretch_ratio(double ratio);
    double stretch_ratio() const { return _stretch_ratio; }
    Signal<> size_flags_changed;

    // --- Visibility ---
    void set_visible(bool visible);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    bool is_visible() const { return _visible; }
    // Visible and so are all its ancestor controls.
    bool is_visible_in_tree() const;
    // Emitted on this control's own change, and on its descendants' when an ancestor's changes.
    Signal<> visibility_changed;

    // --- Look ---
    // Modulate tints this control and its children; self-modulate only its own drawing.
    void set_modulate(const Color& c);
    const Color& modulate() const { return _modulate; }
    void set_self_modulate(const Color& c);
    const Color& self_modulate() const { return _self_modulate; }
    Color effective_modulate() const;  // the ancestors' modulate times this one's

    void set_scale(Vec2 scale);
    Vec2 scale() const { return _scale; }
    void set_rotation(double radians);
    double rotation() const { return _rotation; }
    void set_pivot_offset(Vec2 pivot);
    Vec2 pivot_offset() const { return _pivot; }

    // Drawn above siblings (and their subtrees) with a lower z; equal z keeps tree order.
    void set_z_index(int z);
    int z_index() const { return _z; }

    // Children are clipped to this control's rect.
    void set_clip_contents(bool clip);
    bool clip_contents() const { return _clip; }

    // From this control's local space to the layout, and back.
    Transform2D local_transform() const;
    Transform2D global_transform() const;
    Vec2 to_global(Vec2 local) const { return global_transform().xform(local); }
    Vec2 to_local(Vec2 global) const { return global_transform().inverse().xform(global); }
    // The bounding box on screen, in layout units.
    Rect2 global_rect() const;
    // The clip that ancestors apply to this control, in layout units (none when unclipped).
    std::optional<Rect2> global_clip() const;

    // --- Input ---
    void set_mouse_filter(MouseFilter filter) { _mouse_filter = filter; }
    MouseFilter mouse_filter() const { return _mouse_filter; }
    // Whether a local point is on the control (its rect unless a kind says otherwise).
    virtual bool has_point(Vec2 local) const;
    // Whether the control answers input now: visible, and its process mode runs under the stop.
    bool accepts_input() const;
    // Raw pointer, key and text events; answer true to take the event. Pointer positions are
    // local. A control that takes a press keeps the pointer until the release.
    Signal<const InputEvent&> gui_input;
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    bool is_hovered() const;

    void set_focus_mode(FocusMode mode) { _focus_mode = mode; }
    FocusMode focus_mode() const { return _focus_mode; }
    void grab_focus();
    void release_focus();
    bool has_focus() const;
    // Text fields answer true: while focused, typed text is asked of the window.
    virtual bool wants_text_input() const { return false; }
    Signal<> focus_entered;
    Signal<> focus_exited;

    void set_tooltip_text(std::string text) { _tooltip = std::move(text); }
    const std::string& tooltip_text() const { return _tooltip; }
    void set_accessible_name(std::string name) { _accessible_name = std::move(name); }
    const std::string& accessible_name() const { return _accessible_name; }

    // --- Theme ---
    void set_theme_role(Name role);
    Name theme_role() const { return _theme_role; }
    // A theme for this control and its descendants; null follows the parent (then the app theme).
    void set_theme(std::shared_ptr<Theme> theme);
    const Theme& theme() const;
    ThemeFont theme_font() const;
    double theme_font_size() const;
    Color theme_color(Name name, const Color& fallback) const;
    const StyleBox* theme_style(Name name) const;
    double theme_constant(Name name, double fallback) const;

    // --- Drawing ---
    // Controls that draw override _draw and say so with set_draws(true); the layer follows the
    // control's rect, modulate and transform, and is rasterised again only after queue_redraw.
    void queue_redraw();
    void queue_redraw_rect(const Rect2& local_rect);
    bool draws() const { return _draws; }
    // The layer's area in local units (the rect, grown where a style's shadow reaches past it).
    virtual Rect2 draw_rect() const { return {{}, _size}; }
    virtual void _draw(Canvas& /*canvas*/) {}
    Layer* layer() const { return _layer.get(); }

    // --- Harness ---
    // The text the control shows, for dumps ("" for none).
    virtual std::string shown_text() const { return {}; }
    virtual bool has_shown_text() const { return false; }
    virtual bool is_enabled() const { return true; }
    // Kind-specific members of a dump (a slider's value, a check's state).
    virtual void describe(Value& /*out*/) const {}

    Signal<> resized;

    // Internal, for UiRoot and containers.
    void _viewport_pointer(const InputEvent& local_event);
    void _set_hovered(bool hovered);
    uint64_t geometry_version() const { return _geometry_version; }
    Layer* ensure_layer();

protected:
    void set_draws(bool draws);
    // Called after the rect changed size.
    virtual void _resized() {}
    // A direct child's least size, size flags or visibility changed (containers sort again).
    virtual void _child_layout_changed(Control* /*child*/) {}
    // Offered the pointer events of a press held by a descendant, nearest ancestor first: answer
    // true to take the pointer over (a scroll area's drag); the descendant's press is cancelled.
    virtual bool _intercept_pointer(const InputEvent& /*local_event*/, Control* /*holder*/) { return false; }
    // While true, no ancestor may take over this control's press (a slider being dragged).
    virtual bool keeps_pointer() const { return false; }
    // Called for every pointer, key and text event offered to this control; answer whether taken.
    virtual bool _gui_input(const InputEvent& /*event*/) { return false; }
    // The theme changed, or the control moved under another theme.
    virtual void _theme_changed() {}
    // The control's visibility in the tree changed.
    virtual void _visibility_changed() {}
    // The pointer capture ended without a release (the control was hidden or stopped).
    virtual void _pointer_cancelled() {}
    // The pointer came over the control or left it.
    virtual void _hover_changed() {}
    // Whether the control processes input/tweens under the stop changed (paused_changed).
    void _enter_tree() override;
    void _exit_tree() override;
    void _children_changed() override;

    // Recomputes the rect from the anchors and offsets (and the least size).
    void update_rect();
    // The same, after the offsets were set for `wanted`: a position or size the offsets give
    // back within rounding is taken as asked, so moving a control never changes its size.
    void update_rect(const Rect2* wanted);
    // Geometry or look changed: the UI root syncs layers before the next draw.
    void mark_geometry_changed();

private:
    friend class UiRoot;
    void propagate_visibility_changed();
    void propagate_geometry_changed();
    void connect_theme();

    std::array<double, 4> _anchor{0, 0, 0, 0};
    std::array<double, 4> _offset{0, 0, 0, 0};
    GrowDirection _grow_h = GrowDirection::End, _grow_v = GrowDirection::End;
    Vec2 _position, _size;
    Vec2 _custom_min;
    mutable Vec2 _min_cache;
    mutable bool _min_dirty = true;
    unsigned _h_flags = SIZE_FILL, _v_flags = SIZE_FILL;
    double _stretch_ratio = 1.0;
    bool _visible = true;
    Color _modulate{1, 1, 1, 1};
    Color _self_modulate{1, 1, 1, 1};
    Vec2 _scale{1, 1};
    double _rotation = 0;
    Vec2 _pivot;
    int _z = 0;
    bool _clip = false;
    MouseFilter _mouse_filter = MouseFilter::Stop;
    FocusMode _focus_mode = FocusMode::None;
    std::string _tooltip;
    std::string _accessible_name;
    Name _theme_role;
    std::shared_ptr<Theme> _theme;
    Connection _theme_connection;
    bool _draws = false;
    bool _hovered = false;
    std::unique_ptr<Layer> _layer;
    uint64_t _geometry_version = 0;
    bool _updating_rect = false;
};
