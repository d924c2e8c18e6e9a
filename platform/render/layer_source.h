#pragma once
// How the frame finds its layers: nodes that own layers implement LayerSource, and one walk of
// the tree in child order gathers them back to front.
#include <vector>

class Layer;
class Node;

class LayerSource {
public:
    virtual ~LayerSource() = default;
    // Appends this node's visible layers in drawing order; answers whether its children should be
    // visited too (false for a hidden subtree).
    virtual bool collect_layers(std::vector<Layer*>& out) = 0;
};

// Walks `root` and its descendants depth first in child order; `out` is cleared first and keeps
// its capacity, so a walk every frame allocates nothing once it has grown.
void collect_layers(Node& root, std::vector<Layer*>& out);
