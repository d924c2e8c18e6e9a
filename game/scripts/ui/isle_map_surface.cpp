/*
 * Hands each draw to the painter given at construction; an empty painter draws nothing.
 */
#include "game/scripts/ui/isle_map_surface.h"

IsleMapSurface::IsleMapSurface(std::string name, Painter painter)
    : Control(std::move(name)), _painter(std::move(painter)) {
    set_draws(true);
    set_mouse_filter(MouseFilter::Ignore);
}

void IsleMapSurface::_draw(Canvas& canvas) {
    if (_painter) _painter(canvas);
}
