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
    // visited too (false for a hidden subtree, sources drawn behind it included).
    virtual bool collect_layers(std::vector<Layer*>& out) = 0;
    // True: the node's layers go beneath its parent's, right after whatever was drawn before the
    // parent (a shadow under the thing that throws it). Its children keep their own order.
    virtual bool draws_behind_parent() const { return false; }
};

// Whether `node` is a layer source drawn behind its parent (which then gathers it first).
bool is_behind_parent(const Node& node);

// Walks `root` and its descendants depth first in child order, sources drawn behind their
// parent before it; `out` is cleared first and keeps
// its capacity, so a walk every frame allocates nothing once it has grown.
void collect_layers(Node& root, std::vector<Layer*>& out);
