#include "platform/render/layer_source.h"

#include "platform/scene/node.h"

namespace {
void walk(Node& node, std::vector<Layer*>& out) {
    if (auto* source = dynamic_cast<LayerSource*>(&node))
        if (!source->collect_layers(out)) return;
    for (const auto& child : node.children()) walk(*child, out);
}
}  // namespace

void collect_layers(Node& root, std::vector<Layer*>& out) {
    out.clear();
    walk(root, out);
}
