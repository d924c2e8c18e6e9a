#include "addons/keelwork/modules/effects/kw_drawn_node_2d.h"

#include <algorithm>
#include <cmath>

#include "platform/input/layout_size.h"
#include "platform/render/canvas.h"
#include "platform/ui/ui_root.h"

namespace {
// Screen pixels (layout units) the area is snapped to and keeps around its marks, so that it
// changes seldom.
constexpr double AREA_GRID = 64;

Rect2 snapped_out(const Rect2& r, double grid) {
    double l = std::floor(r.left() / grid) * grid, t = std::floor(r.top() / grid) * grid;
    double rr = std::ceil(r.right() / grid) * grid, b = std::ceil(r.bottom() / grid) * grid;
    return {l, t, rr - l, b - t};
}
}  // namespace

KWDrawnNode2D::KWDrawnNode2D(std::string name) : Node2D(std::move(name)) {
    _layer = std::make_unique<Layer>([this](Canvas& canvas) {
        Canvas::Saved saved(canvas);
        canvas.translate(-_area.position);
        _draw(canvas);
    });
}

KWDrawnNode2D::~KWDrawnNode2D() = default;

void KWDrawnNode2D::set_draw_area(const Rect2& area) {
    if (area == _area) return;
    bool resized = area.size != _area.size;
    _area = area;
    // Same size, other place: the cached pixels no longer line up with the plane.
    if (!resized) _layer->queue_redraw();
}

void KWDrawnNode2D::set_visible(bool visible) { _visible = visible; }

void KWDrawnNode2D::set_modulate(const Color& modulate) { _modulate = modulate; }

void KWDrawnNode2D::set_draws_behind_parent(bool behind) {
    if (behind == _behind) return;
    _behind = behind;
    _order_changed();
}

void KWDrawnNode2D::queue_redraw_rect(const Rect2& local) {
    Rect2 r = local.intersection(_area);
    if (r.empty()) return;
    _layer->queue_redraw_rect({r.position - _area.position, r.size});
}

void KWDrawnNode2D::_content_moved(const Rect2& now) {
    queue_redraw_rect(_content.merge(now));
    _set_content(now);
}

void KWDrawnNode2D::_set_content(const Rect2& now) {
    _tracks_content = true;
    _content = now;
}

void KWDrawnNode2D::_set_reach(const Rect2& reach) {
    _follows_reach = true;
    _reach = reach;
}

bool KWDrawnNode2D::_fit_area(const Transform2D& g) {
    if (!(std::abs(g.determinant()) > 1e-12)) return false;
    const Rect2 screen = g.inverse().xform_rect({0, 0, double(LAYOUT_WIDTH), double(LAYOUT_HEIGHT)});
    const Rect2 want = _reach.intersection(screen);
    if (want.empty() || !want.is_finite() || !screen.is_finite()) return false;
    // The grid in the node's own units, so that it stays a few screen pixels at any scale.
    const double grid = AREA_GRID / std::max(g.scale().x, std::abs(g.scale().y));
    if (!(grid > 0) || !std::isfinite(grid)) return false;
    const Rect2 needed = snapped_out(want, grid);
    bool fits = _area.encloses(want) && _area.size.x <= 2 * needed.size.x + grid && _area.size.y <= 2 * needed.size.y + grid;
    if (!fits) set_draw_area(snapped_out(want.grow(grid), grid).intersection(snapped_out(screen, grid)));
    return true;
}

bool KWDrawnNode2D::collect_layers(std::vector<Layer*>& out) {
    if (!_visible) return false;
    _before_draw();
    // A drawing that holds nothing stays out of the frame; what it last showed is cleared by the
    // redraw still pending when it comes back.
    if (_tracks_content && _content.empty()) return true;
    const Transform2D& g = global_transform();
    if (_follows_reach && !_fit_area(g)) return true;
    _layer->set_rect({g.xform(_area.position), _area.size});
    _layer->set_pivot({});
    if (g.is_axis_aligned() && g.a > 0 && g.d > 0) {
        _layer->set_scale({g.a, g.d});
        _layer->set_rotation(0);
    } else {
        _layer->set_scale(g.scale());
        _layer->set_rotation(g.rotation_angle());
    }
    _layer->set_modulate(_modulate);
    out.push_back(_layer.get());
    return true;
}

void KWDrawnNode2D::_order_changed() {
    if (UiRoot* ui = UiRoot::of(tree())) ui->mark_order_dirty();
}

void KWDrawnNode2D::_enter_tree() {
    Node2D::_enter_tree();
    _order_changed();
}

void KWDrawnNode2D::_exit_tree() {
    _order_changed();
    Node2D::_exit_tree();
}
