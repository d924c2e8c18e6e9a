#pragma once
// The dragged tile's own layer: drawn once when a drag starts and then only moved, so following
// the finger costs the compositor a copy and no drawing.
#include <vector>

#include "platform/render/layer.h"
#include "platform/render/layer_source.h"
#include "platform/scene/node.h"

class BoardDragLayer : public Node, public LayerSource {
public:
    // Above every control's layer: the tile is carried over the rows around the board.
    static constexpr int Z = 1000;

    BoardDragLayer();
    const char* kind() const override { return "BoardDragLayer"; }

    Layer& layer() { return _layer; }
    const Layer& layer() const { return _layer; }
    void set_shown(bool shown) { _shown = shown; }
    bool is_shown() const { return _shown; }

    bool collect_layers(std::vector<Layer*>& out) override;

private:
    Layer _layer;
    bool _shown = false;
};
