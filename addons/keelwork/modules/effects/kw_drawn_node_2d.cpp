#include "addons/keelwork/modules/effects/kw_drawn_node_2d.h"

#include "platform/render/canvas.h"
#include "platform/ui/ui_root.h"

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

bool KWDrawnNode2D::collect_layers(std::vector<Layer*>& out) {
    if (!_visible) return false;
    _before_draw();
    // A drawing that holds nothing stays out of the frame; what it last showed is cleared by the
    // redraw still pending when it comes back.
    if (_tracks_content && _content.empty()) return true;
    const Transform2D& g = global_transform();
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
