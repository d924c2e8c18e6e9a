// The parts of Control and UiRoot that talk to the render layer.
#include "platform/render/canvas.h"
#include "platform/render/compositor.h"
#include "platform/render/layer.h"
#include "platform/render/layer_source.h"
#include "platform/ui/control.h"
#include "platform/ui/style_box.h"
#include "platform/ui/ui_root.h"

// Defined here, where Layer is a complete type: the header only forward-declares it, and
// destroying the unique_ptr needs the full definition.
Control::~Control() = default;

Layer* Control::ensure_layer() {
    if (!_layer) {
        // The callback captures this without owning it, which holds because the control owns the
        // layer and the layer owns the callback.
        _layer = std::make_unique<Layer>([this](Canvas& canvas) {
            Rect2 area = draw_rect();
            Canvas::Saved saved(canvas);
            // Lets _draw work in local coordinates. With a draw_rect starting at (-8, -8) the
            // canvas moves by (8, 8), so local (0, 0) lands inside the layer.
            if (area.position != Vec2{}) canvas.translate(-area.position);
            _draw(canvas);
        });
    }
    return _layer.get();
}

void Control::queue_redraw() {
    if (_layer) _layer->queue_redraw();
}

void Control::queue_redraw_rect(const Rect2& local_rect) {
    if (!_layer) return;
    Rect2 area = draw_rect();
    // Converts from control to layer coordinates: with an area at (-8, -8), local (0, 0) becomes
    // (8, 8).
    _layer->queue_redraw_rect({local_rect.position - area.position, local_rect.size});
}

void StyleBox::draw(Canvas& canvas, const Rect2& rect) const {
    if (!is_visible()) return;
    BoxStyle box;
    box.fill = Paint(fill);
    box.corners = CornerRadii(corner_radius[0], corner_radius[1], corner_radius[2], corner_radius[3]);
    box.border = BorderWidths(border_width);
    box.border_color = border_color;
    box.shadow_size = shadow_size;
    box.shadow_offset = shadow_offset;
    box.shadow_color = shadow_color;
    canvas.draw_box(rect, box);
}

void UiRoot::sync_layers() {
    for (Control* c : _drawing) {
        Layer* layer = c->ensure_layer();
        Transform2D g = c->global_transform();
        Rect2 area = c->draw_rect();
        // Only the corner is transformed; the size stays unscaled because scale and rotation are
        // set separately below. The zero pivot makes both act about that same corner.
        layer->set_rect({g.xform(area.position), area.size});
        layer->set_pivot({});
        // Upright, unmirrored transforms give their scale directly and a rotation of exactly 0;
        // others are decomposed.
        if (g.is_axis_aligned() && g.a > 0 && g.d > 0) {
            layer->set_scale({g.a, g.d});
            layer->set_rotation(0);
        } else {
            layer->set_scale(g.scale());
            layer->set_rotation(g.rotation_angle());
        }
        // Self-modulate is multiplied in here only, so children, which take effective_modulate
        // from their ancestors, don't inherit it.
        layer->set_modulate(c->effective_modulate() * c->self_modulate());
        // Layers persist between syncs, so a clip that no longer applies must be cleared.
        if (auto clip = c->global_clip()) layer->set_clip(*clip);
        else layer->clear_clip();
    }
}

void UiRoot::draw() {
    if (_order_dirty) rebuild_order();
    if (_geometry_dirty) {
        sync_layers();
        _geometry_dirty = false;
    }
    // Nodes that bring their own layers may change them any frame. Each is asked once, in tree
    // order, unless a source above it hid its subtree; the walk allocates nothing.
    _source_layers.clear();
    for (SourceSlot& slot : _sources) {
        // Begin and end are indices, which stay valid when the vector grows. A closed slot keeps
        // an empty range and adds nothing below.
        slot.begin = slot.end = _source_layers.size();
        slot.open = gate_open(slot.gate);
        if (!slot.open) continue;
        // Even when the answer is false, layers already appended stay within this slot's range.
        slot.open = slot.source->collect_layers(_source_layers);
        slot.end = _source_layers.size();
    }
    _layers.clear();
    for (const PaintItem& item : _paint) {
        if (!gate_open(item.gate)) continue;
        if (item.control) {
            _layers.push_back(item.control->ensure_layer());
        } else {
            const SourceSlot& slot = _sources[static_cast<std::size_t>(item.slot)];
            _layers.insert(_layers.end(), _source_layers.begin() + static_cast<std::ptrdiff_t>(slot.begin),
                           _source_layers.begin() + static_cast<std::ptrdiff_t>(slot.end));
        }
    }
    if (_compositor) _compositor->composite(_layers);
}
