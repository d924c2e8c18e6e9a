/*
 * Offers the dragged tile's layer for compositing only while shown with a non-empty rectangle.
 */
#include "game/scripts/ui/board_drag_layer.h"

BoardDragLayer::BoardDragLayer() : Node("DragLayer") { _layer.set_z(Z); }

bool BoardDragLayer::collect_layers(std::vector<Layer*>& out) {
    if (_shown && !_layer.rect().empty()) out.push_back(&_layer);
    return false;
}
