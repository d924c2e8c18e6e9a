/*
 * Shows a picture, or one region of it, inside a control's rectangle. The setters skip unchanged
 * values, then refresh the minimum size, the drawing or both, according to what the value feeds.
 * Drawing gets its geometry from placement(), which pairs a target in local units with a source in
 * picture pixels. Placement and minimum size cut the region through the same helper, so they
 * agree.
 */
#include "platform/ui/texture_rect.h"

#include <cmath>

#include "platform/render/canvas.h"

TextureRect::TextureRect(std::string name, Picture picture) : Control(std::move(name)), _picture(std::move(picture)) {
    set_draws(true);
    set_mouse_filter(MouseFilter::Pass);
}

void TextureRect::set_picture(Picture picture) {
    if (picture == _picture) return;
    _picture = std::move(picture);
    update_minimum_size();
    queue_redraw();
}

void TextureRect::set_stretch_mode(StretchMode mode) {
    if (mode == _stretch) return;
    _stretch = mode;
    queue_redraw();
}

void TextureRect::set_tint(const Color& tint) {
    if (tint == _tint) return;
    _tint = tint;
    queue_redraw();
}

void TextureRect::set_keep_size(bool keep) {
    if (keep == _keep_size) return;
    _keep_size = keep;
    update_minimum_size();
}

void TextureRect::set_region(const Rect2& region) {
    if (region == _region) return;
    _region = region;
    update_minimum_size();
    queue_redraw();
}

namespace {
// The part of the picture shown: the region cut to the picture, or all of it.
Rect2 shown_part(const Picture& picture, const Rect2& region) {
    Vec2i px = picture.size();
    Rect2 whole{0, 0, double(px.x), double(px.y)};
    return region.empty() ? whole : region.intersection(whole);
}
}  // namespace

Vec2 TextureRect::get_minimum_size() const {
    if (!_keep_size) return {};
    return shown_part(_picture, _region).size;
}

void TextureRect::placement(Rect2& dest, Rect2& source) const {
    Rect2 part = shown_part(_picture, _region);
    Vec2 pic = part.size;
    source = part;
    dest = {{}, size()};
    // The aspect modes divide by this size, so an empty part must leave before them.
    if (pic.x <= 0 || pic.y <= 0) return;
    switch (_stretch) {
    case StretchMode::Scale:
    case StretchMode::Tile: break;
    case StretchMode::Keep: dest = {{}, pic}; break;
    case StretchMode::KeepCentered:
        dest = {{std::floor((size().x - pic.x) / 2), std::floor((size().y - pic.y) / 2)}, pic};
        break;
    case StretchMode::KeepAspect:
    case StretchMode::KeepAspectCentered: {
        // The smaller ratio fits both sides: a 50x50 part in a 200x100 control gives min(4, 2) =
        // 2, so 100x100, centred at (50, 0).
        double s = std::min(size().x / pic.x, size().y / pic.y);
        Vec2 d = pic * s;
        Vec2 at = _stretch == StretchMode::KeepAspectCentered ? (size() - d) * 0.5 : Vec2{};
        dest = {at, d};
        break;
    }
    case StretchMode::KeepAspectCovered: {
        // Fill the rect; show the middle of the picture that fits.
        double s = std::max(size().x / pic.x, size().y / pic.y);
        // Here the larger ratio rules: 50x50 in 200x100 gives s = 4 and a 50x25 piece, taken from
        // 12.5 pixels down, while `dest` stays the whole control.
        Vec2 shown = size() / s;
        source = {part.position + (pic - shown) * 0.5, shown};
        break;
    }
    }
}

void TextureRect::_draw(Canvas& canvas) {
    if (!_picture.is_loaded()) return;
    Rect2 dest, source;
    placement(dest, source);
    if (_stretch == StretchMode::Tile) {
        Vec2 pic = source.size;
        Canvas::Saved saved(canvas);
        // Tiles at the right and bottom edges may overhang: 40-wide tiles across 100 start at 0,
        // 40 and 80, and the last is cut at 100.
        canvas.clip_rect({{}, size()});
        // The loops step by this size and would not end with a zero step.
        if (pic.x <= 0 || pic.y <= 0) return;
        for (double y = 0; y < size().y; y += pic.y)
            for (double x = 0; x < size().x; x += pic.x) canvas.draw_picture(_picture, {{x, y}, pic}, source, _tint);
        return;
    }
    canvas.draw_picture(_picture, dest, source, _tint);
}

void TextureRect::describe(Value& out) const {
    if (!_picture.path().empty()) out["picture"] = _picture.path();
    if (!_region.empty()) out["region"] = Value::array({_region.position.x, _region.position.y, _region.size.x, _region.size.y});
}
