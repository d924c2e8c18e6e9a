/*
 * Computes each control's rect from four anchors (fractions of the parent's area) plus four
 * offsets, and keeps its least size, look, focus and theme link. Setters change the stored values
 * and end in update_rect, which stores position and size and passes a new size on to the children.
 * A change of least size goes to the direct parent control, so containers can lay out again.
 * Order, geometry, focus and visibility changes are reported to the UiRoot where the tree has one.
 * Theme values come from the nearest ancestor with a theme, or else the app's.
 */
#include "platform/ui/control.h"

#include <algorithm>
#include <cmath>

#include "platform/input/layout_size.h"
#include "platform/render/layer.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/ui_root.h"

Control::Control(std::string name) : Node(std::move(name)) {}

// Skips plain nodes in between, so the result need not be the direct parent.
Control* Control::parent_control() const {
    for (Node* p = parent(); p; p = p->parent())
        if (auto* c = dynamic_cast<Control*>(p)) return c;
    return nullptr;
}

// A control with no control above it is laid out against the whole layout area.
Rect2 Control::parent_area() const {
    if (Control* p = parent_control()) return {{}, p->size()};
    return {0, 0, double(LAYOUT_WIDTH), double(LAYOUT_HEIGHT)};
}

// --- Geometry ---

void Control::set_anchor(Side side, double value, bool keep_offset) {
    if (!std::isfinite(value)) return;
    Rect2 area = parent_area();
    double extent = (side == SIDE_LEFT || side == SIDE_RIGHT) ? area.size.x : area.size.y;
    // In a parent 800 wide, moving the right anchor from 0 to 1 turns an offset of 200 into 200 -
    // 800 = -600, and the edge stays at 200.
    if (!keep_offset) {
        // Keep the edge where it is on screen.
        _offset[side] -= (value - _anchor[side]) * extent;
    }
    _anchor[side] = value;
    update_rect();
}

void Control::set_offset(Side side, double value) {
    if (!std::isfinite(value) || _offset[side] == value) return;
    _offset[side] = value;
    update_rect();
}

namespace {
struct PresetAnchors {
    double l, t, r, b;
};
PresetAnchors preset_anchors(LayoutPreset p) {
    switch (p) {
    case LayoutPreset::TopLeft: return {0, 0, 0, 0};
    case LayoutPreset::TopRight: return {1, 0, 1, 0};
    case LayoutPreset::BottomLeft: return {0, 1, 0, 1};
    case LayoutPreset::BottomRight: return {1, 1, 1, 1};
    case LayoutPreset::CenterLeft: return {0, 0.5, 0, 0.5};
    case LayoutPreset::CenterTop: return {0.5, 0, 0.5, 0};
    case LayoutPreset::CenterRight: return {1, 0.5, 1, 0.5};
    case LayoutPreset::CenterBottom: return {0.5, 1, 0.5, 1};
    case LayoutPreset::Center: return {0.5, 0.5, 0.5, 0.5};
    case LayoutPreset::LeftWide: return {0, 0, 0, 1};
    case LayoutPreset::TopWide: return {0, 0, 1, 0};
    case LayoutPreset::RightWide: return {1, 0, 1, 1};
    case LayoutPreset::BottomWide: return {0, 1, 1, 1};
    case LayoutPreset::VCenterWide: return {0.5, 0, 0.5, 1};
    case LayoutPreset::HCenterWide: return {0, 0.5, 1, 0.5};
    case LayoutPreset::FullRect: return {0, 0, 1, 1};
    }
    // Reached only by a value outside the enum, which is then treated as TopLeft.
    return {0, 0, 0, 0};
}
}  // namespace

void Control::set_anchors_preset(LayoutPreset preset, bool keep_offsets) {
    PresetAnchors a = preset_anchors(preset);
    Rect2 area = parent_area();
    // Indexed by Side below, so the order here must match the Side values: left, top, right,
    // bottom.
    double values[4] = {a.l, a.t, a.r, a.b};
    for (int s = 0; s < 4; ++s) {
        double extent = (s == SIDE_LEFT || s == SIDE_RIGHT) ? area.size.x : area.size.y;
        if (!keep_offsets) _offset[s] -= (values[s] - _anchor[s]) * extent;
        _anchor[s] = values[s];
    }
    // Runs once after all four sides, so that no half-changed rect is stored or announced.
    update_rect();
}

void Control::set_offsets_preset(LayoutPreset preset, double margin) {
    // Offsets that put a control of its least size at the preset's place, `margin` from the edges.
    PresetAnchors a = preset_anchors(preset);
    Vec2 min = get_combined_minimum_size();
    // A control already larger than its least size keeps that size on the axes that do not
    // stretch.
    Vec2 sz{std::max(min.x, _size.x), std::max(min.y, _size.y)};
    // TopWide with margin 10 and height 50 gives left 10, right -10, top 10, bottom 60. Anchors at
    // neither 0 nor 1 centre the control on the anchor and ignore the margin.
    auto axis = [&](double lo, double hi, double extent, double& off_lo, double& off_hi) {
        if (lo != hi) {  // stretched between the anchors
            off_lo = margin;
            off_hi = -margin;
        } else if (lo == 0) {
            off_lo = margin;
            off_hi = margin + extent;
        } else if (lo == 1) {
            off_lo = -margin - extent;
            off_hi = -margin;
        } else {
            off_lo = -extent / 2;
            off_hi = extent / 2;
        }
    };
    axis(a.l, a.r, sz.x, _offset[SIDE_LEFT], _offset[SIDE_RIGHT]);
    axis(a.t, a.b, sz.y, _offset[SIDE_TOP], _offset[SIDE_BOTTOM]);
    update_rect();
}

void Control::set_anchors_and_offsets_preset(LayoutPreset preset, double margin) {
    // The old offsets can stay as they are, since the next call overwrites all four. The size it
    // reads is the one this call leaves: a FullRect control with zero offsets sent to Center
    // shrinks to its least size here and is centred at that size.
    set_anchors_preset(preset, true);
    set_offsets_preset(preset, margin);
}

void Control::set_grow_direction(GrowDirection horizontal, GrowDirection vertical) {
    _grow_h = horizontal;
    _grow_v = vertical;
    update_rect();
}

// Moves all four offsets and leaves the anchors alone: with a left anchor of 0.5 in a parent 400
// wide, x = 50 is stored as 50 - 200 = -150. The control therefore still follows its parent's
// later resizes.
void Control::set_position(Vec2 p) {
    Rect2 area = parent_area();
    _offset[SIDE_LEFT] = p.x - _anchor[SIDE_LEFT] * area.size.x;
    _offset[SIDE_TOP] = p.y - _anchor[SIDE_TOP] * area.size.y;
    _offset[SIDE_RIGHT] = p.x + _size.x - _anchor[SIDE_RIGHT] * area.size.x;
    _offset[SIDE_BOTTOM] = p.y + _size.y - _anchor[SIDE_BOTTOM] * area.size.y;
    Rect2 wanted{p, _size};
    update_rect(&wanted);
}

void Control::set_size(Vec2 s) {
    Rect2 area = parent_area();
    // Negative sizes count as zero.
    s = {std::max(0.0, s.x), std::max(0.0, s.y)};
    _offset[SIDE_RIGHT] = _position.x + s.x - _anchor[SIDE_RIGHT] * area.size.x;
    _offset[SIDE_BOTTOM] = _position.y + s.y - _anchor[SIDE_BOTTOM] * area.size.y;
    // A size set below the least size grows back the way the control grows.
    _offset[SIDE_LEFT] = _position.x - _anchor[SIDE_LEFT] * area.size.x;
    _offset[SIDE_TOP] = _position.y - _anchor[SIDE_TOP] * area.size.y;
    Rect2 wanted{_position, s};
    update_rect(&wanted);
}

// The way a container places a child. The anchors survive, so the offsets depend on the parent's
// present size.
void Control::set_rect(const Rect2& r) {
    Rect2 area = parent_area();
    _offset[SIDE_LEFT] = r.position.x - _anchor[SIDE_LEFT] * area.size.x;
    _offset[SIDE_TOP] = r.position.y - _anchor[SIDE_TOP] * area.size.y;
    _offset[SIDE_RIGHT] = r.position.x + r.size.x - _anchor[SIDE_RIGHT] * area.size.x;
    _offset[SIDE_BOTTOM] = r.position.y + r.size.y - _anchor[SIDE_BOTTOM] * area.size.y;
    update_rect(&r);
}

void Control::update_rect() { update_rect(nullptr); }

// Resolves anchors and offsets into position and size, then applies the least size. `wanted` is
// the rect the caller has just written into the offsets, or null when only an anchor, an offset,
// the parent or the least size changed.
void Control::update_rect(const Rect2* wanted) {
    // Nested calls, such as one made while the least size is being computed, return at once.
    if (_updating_rect) return;
    _updating_rect = true;
    Rect2 area = parent_area();
    double l = _anchor[SIDE_LEFT] * area.size.x + _offset[SIDE_LEFT];
    double r = _anchor[SIDE_RIGHT] * area.size.x + _offset[SIDE_RIGHT];
    double t = _anchor[SIDE_TOP] * area.size.y + _offset[SIDE_TOP];
    double b = _anchor[SIDE_BOTTOM] * area.size.y + _offset[SIDE_BOTTOM];
    Vec2 pos{l, t};
    Vec2 sz{r - l, b - t};
    // Offsets hold edges, so a size read back from them can be off by a rounding step. The rect
    // asked for is the truth wherever the offsets agree with it that closely; otherwise the size
    // the control has, so that moving its edges together never changes its size.
    auto settle = [](double& got, double want, double scale) {
        // The tolerance grows with the coordinates: edges at 100 and 300 in a parent 1000 wide
        // give a scale of 1400 and a tolerance of about 0.0000014.
        if (std::abs(got - want) <= 1e-9 * (1 + scale)) got = want;
    };
    const double sx = std::abs(l) + std::abs(r) + area.size.x, sy = std::abs(t) + std::abs(b) + area.size.y;
    if (wanted) {
        settle(pos.x, wanted->position.x, sx);
        settle(pos.y, wanted->position.y, sy);
    }
    settle(sz.x, wanted ? wanted->size.x : _size.x, sx);
    settle(sz.y, wanted ? wanted->size.y : _size.y, sy);
    Vec2 min = get_combined_minimum_size();
    // Widening 40 to a least 60 from x = 100: End keeps 100 and moves the right edge, Begin moves
    // to 80 and keeps the right edge at 140, Both moves to 90. The offsets are not rewritten, so
    // the control shrinks back once its least size allows.
    auto grow = [](double& at, double& extent, double least, GrowDirection dir) {
        if (extent >= least) return;
        switch (dir) {
        case GrowDirection::End: break;
        case GrowDirection::Begin: at += extent - least; break;
        case GrowDirection::Both: at += (extent - least) / 2; break;
        }
        extent = least;
    };
    grow(pos.x, sz.x, min.x, _grow_h);
    grow(pos.y, sz.y, min.y, _grow_v);
    sz = {std::max(0.0, sz.x), std::max(0.0, sz.y)};
    bool moved = pos != _position;
    bool sized = sz != _size;
    _position = pos;
    _size = sz;
    // Released before the hooks and signals below, so that a handler may change this rect again.
    _updating_rect = false;
    if (sized) {
        if (_draws) queue_redraw();
        _resized();
        resized.emit();
        // Children depend on this control's size, not on its position, so a plain move does not
        // visit them.
        for (const auto& c : children())
            if (auto* ctl = dynamic_cast<Control*>(c.get())) ctl->update_rect();
    }
    if (moved || sized) mark_geometry_changed();
}

// --- Least size ---

void Control::set_custom_minimum_size(Vec2 s) {
    s = {std::max(0.0, s.x), std::max(0.0, s.y)};
    if (s == _custom_min) return;
    _custom_min = s;
    update_minimum_size();
}

// get_minimum_size runs only while the cache is dirty. Whatever changes its result has to call
// update_minimum_size, or the old value stays in use.
Vec2 Control::get_combined_minimum_size() const {
    if (_min_dirty) {
        Vec2 own = get_minimum_size();
        _min_cache = {std::max(own.x, _custom_min.x), std::max(own.y, _custom_min.y)};
        _min_dirty = false;
    }
    return _min_cache;
}

void Control::update_minimum_size() {
    Vec2 before = _min_cache;
    // With a dirty cache the old value proves nothing, so the change is announced even if the
    // numbers come out equal.
    bool was_known = !_min_dirty;
    _min_dirty = true;
    Vec2 now = get_combined_minimum_size();
    if (was_known && now == before) return;
    minimum_size_changed.emit();
    update_rect();
    // Only a direct parent is told, because containers lay out direct children only. A container
    // answers by updating its own least size, so the change climbs level by level until a size
    // stays the same.
    if (Control* p = parent_control(); p && p == parent()) p->_child_layout_changed(this);
}

void Control::set_h_size_flags(unsigned flags) {
    if (_h_flags == flags) return;
    _h_flags = flags;
    size_flags_changed.emit();
    if (Control* p = parent_control(); p && p == parent()) p->_child_layout_changed(this);
}

void Control::set_v_size_flags(unsigned flags) {
    if (_v_flags == flags) return;
    _v_flags = flags;
    size_flags_changed.emit();
    if (Control* p = parent_control(); p && p == parent()) p->_child_layout_changed(this);
}

void Control::set_stretch_ratio(double ratio) {
    // Written as a negated test so that NaN is refused along with zero and negative ratios.
    if (!(ratio > 0) || ratio == _stretch_ratio) return;
    _stretch_ratio = ratio;
    size_flags_changed.emit();
    if (Control* p = parent_control(); p && p == parent()) p->_child_layout_changed(this);
}

// --- Visibility ---

void Control::set_visible(bool visible) {
    if (_visible == visible) return;
    _visible = visible;
    // The root hears of the change before the hooks and signals of this control and its
    // descendants run.
    if (UiRoot* root = UiRoot::of(tree())) root->control_visibility_changed(this);
    propagate_visibility_changed();
    if (Control* p = parent_control(); p && p == parent()) p->_child_layout_changed(this);
}

bool Control::is_visible_in_tree() const {
    for (const Control* c = this; c; c = c->parent_control())
        if (!c->_visible) return false;
    return true;
}

void Control::propagate_visibility_changed() {
    // A handler of visibility_changed may destroy this control; the handle tells, and the children
    // are then not touched.
    Handle<Node> self(this);
    if (_draws) queue_redraw();
    _visibility_changed();
    visibility_changed.emit();
    if (!self) return;
    // Goes by index and rereads the size, since handlers may add or remove children. A child
    // hidden by its own flag is skipped with its subtree: nothing changes for it.
    for (size_t i = 0; i < children().size(); ++i)
        if (auto* c = dynamic_cast<Control*>(children()[i].get()); c && c->_visible) c->propagate_visibility_changed();
}

// --- Look ---

void Control::set_modulate(const Color& c) {
    if (_modulate == c) return;
    _modulate = c;
    mark_geometry_changed();
}

void Control::set_self_modulate(const Color& c) {
    if (_self_modulate == c) return;
    _self_modulate = c;
    mark_geometry_changed();
}

// Multiplies in every ancestor's modulate. The self modulate is left out, so it does not reach
// descendants.
Color Control::effective_modulate() const {
    Color m = _modulate;
    for (const Control* p = parent_control(); p; p = p->parent_control()) m = m * p->_modulate;
    return m;
}

void Control::set_scale(Vec2 s) {
    if (!std::isfinite(s.x) || !std::isfinite(s.y) || s == _scale) return;
    _scale = s;
    mark_geometry_changed();
}

void Control::set_rotation(double radians) {
    if (!std::isfinite(radians) || radians == _rotation) return;
    _rotation = radians;
    mark_geometry_changed();
}

void Control::set_pivot_offset(Vec2 pivot) {
    if (pivot == _pivot) return;
    _pivot = pivot;
    mark_geometry_changed();
}

void Control::set_z_index(int z) {
    if (z == _z) return;
    _z = z;
    // Depth affects only the order of controls, so the geometry is not marked.
    if (UiRoot* root = UiRoot::of(tree())) root->mark_order_dirty();
}

void Control::set_clip_contents(bool clip) {
    if (clip == _clip) return;
    _clip = clip;
    mark_geometry_changed();
}

// Scale and rotation act about the pivot: with pivot (50, 50) and scale 2 the point (50, 50) stays
// put and (0, 0) goes to (-50, -50). The unscaled, unrotated case needs only the translation.
Transform2D Control::local_transform() const {
    Transform2D t = Transform2D::translation(_position);
    if (_scale == Vec2{1, 1} && _rotation == 0) return t;
    return t * Transform2D::translation(_pivot) * Transform2D::rotation(_rotation) * Transform2D::scaling(_scale) *
           Transform2D::translation(-_pivot);
}

Transform2D Control::global_transform() const {
    Transform2D t = local_transform();
    // Each ancestor is multiplied on the left, so a point passes through the nearest parent first
    // and the outermost last.
    for (const Control* p = parent_control(); p; p = p->parent_control()) t = p->local_transform() * t;
    return t;
}

Rect2 Control::global_rect() const { return global_transform().xform_rect({{}, _size}); }

// Intersects the rects of all clipping ancestors. The control's own clip flag is not consulted,
// and no value means nothing above it clips.
std::optional<Rect2> Control::global_clip() const {
    std::optional<Rect2> clip;
    for (const Control* p = parent_control(); p; p = p->parent_control()) {
        if (!p->_clip) continue;
        Rect2 r = p->global_rect();
        clip = clip ? clip->intersection(r) : r;
    }
    return clip;
}

void Control::mark_geometry_changed() {
    // Counts up even outside a tree, so a holder of an older number can tell that something
    // changed.
    ++_geometry_version;
    if (UiRoot* root = UiRoot::of(tree())) root->mark_geometry_dirty();
}

// --- Input ---

bool Control::has_point(Vec2 local) const { return Rect2({}, _size).has_point(local); }

bool Control::accepts_input() const { return is_inside_tree() && is_visible_in_tree() && can_process(); }

bool Control::is_hovered() const { return _hovered; }

void Control::_set_hovered(bool hovered) {
    if (_hovered == hovered) return;
    // Stored before the hook and the signals, so that both see the new state through is_hovered.
    _hovered = hovered;
    _hover_changed();
    if (hovered) mouse_entered.emit();
    else mouse_exited.emit();
}

void Control::_viewport_pointer(const InputEvent& e) {
    gui_input.emit(e);
}

void Control::grab_focus() {
    // FocusMode::None refuses focus here; without a root the call does nothing.
    if (_focus_mode == FocusMode::None) return;
    if (UiRoot* root = UiRoot::of(tree())) root->set_focus(this);
}

void Control::release_focus() {
    // Clears the focus only if this control holds it, so that a late release cannot take it from
    // another.
    if (UiRoot* root = UiRoot::of(tree()); root && root->focused() == this) root->set_focus(nullptr);
}

bool Control::has_focus() const {
    UiRoot* root = UiRoot::of(tree());
    return root && root->focused() == this;
}

// --- Theme ---

void Control::set_theme_role(Name role) {
    if (role == _theme_role) return;
    _theme_role = role;
    _theme_changed();
    update_minimum_size();
    if (_draws) queue_redraw();
}

void Control::set_theme(std::shared_ptr<Theme> theme) {
    _theme = std::move(theme);
    // Walks down with its own stack. A child with its own theme is left out together with what
    // lies below it, as their lookup stops there.
    std::vector<Control*> stack{this};
    while (!stack.empty()) {
        Control* c = stack.back();
        stack.pop_back();
        // The nearest theme may now be a different object, so the subscription moves first, before
        // the hook and the new least size read from it.
        c->connect_theme();
        c->_theme_changed();
        c->update_minimum_size();
        if (c->_draws) c->queue_redraw();
        for (const auto& ch : c->children())
            if (auto* cc = dynamic_cast<Control*>(ch.get()); cc && !cc->_theme) stack.push_back(cc);
    }
}

const Theme& Control::theme() const {
    for (const Control* c = this; c; c = c->parent_control())
        if (c->_theme) return *c->_theme;
    return *Theme::app_theme();
}

void Control::connect_theme() {
    // Dropping the old link first leaves one subscription at most, and none outside the tree;
    // _enter_tree connects again.
    _theme_connection.disconnect();
    if (!is_inside_tree()) return;
    Theme& t = const_cast<Theme&>(theme());
    // Tracking the control lets sigc drop the slot when the control is destroyed, so the captured
    // `this` is not called afterwards.
    _theme_connection = t.changed.connect(sigc::track_object(
        [this] {
            _theme_changed();
            update_minimum_size();
            if (_draws) queue_redraw();
        },
        *this));
}

ThemeFont Control::theme_font() const { return theme().font(_theme_role, default_theme_role()); }
double Control::theme_font_size() const { return theme().font_size(_theme_role, default_theme_role()); }
// The fallback applies only when the theme has no value under either the set role or the default
// role.
Color Control::theme_color(Name name, const Color& fallback) const {
    return theme().color(_theme_role, default_theme_role(), name).value_or(fallback);
}
const StyleBox* Control::theme_style(Name name) const { return theme().style(_theme_role, default_theme_role(), name); }
double Control::theme_constant(Name name, double fallback) const {
    return theme().constant(_theme_role, default_theme_role(), name).value_or(fallback);
}

// --- Tree ---

void Control::_enter_tree() {
    connect_theme();
    // The tree's theme can size this control differently than before, and a parent that entered
    // first may already have summed the old size: tell it.
    update_minimum_size();
    // Still needed when the least size is unchanged and the call above returns early: the parent
    // area may differ from the one the rect was computed for.
    update_rect();
    if (UiRoot* root = UiRoot::of(tree())) root->control_entered(this);
}

void Control::_exit_tree() {
    // The theme can outlive the control's stay in the tree, and its changes should not reach a
    // control outside it.
    _theme_connection.disconnect();
    if (UiRoot* root = UiRoot::of(tree())) root->control_exited(this);
}

void Control::_children_changed() {
    if (UiRoot* root = UiRoot::of(tree())) root->mark_order_dirty();
}

void Control::set_draws(bool draws) {
    if (_draws == draws) return;
    _draws = draws;
    // Redraw requests elsewhere are guarded by this flag, so the root is told when it flips.
    if (UiRoot* root = UiRoot::of(tree())) root->mark_order_dirty();
}
