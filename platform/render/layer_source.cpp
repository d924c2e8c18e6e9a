#include "platform/render/layer_source.h"

#include "platform/scene/node.h"

bool is_behind_parent(const Node& node) {
    auto* source = dynamic_cast<const LayerSource*>(&node);
    return source && node.parent() && source->draws_behind_parent();
}

namespace {
void walk(Node& node, std::vector<Layer*>& out) {
    for (const auto& child : node.children())
        if (is_behind_parent(*child)) dynamic_cast<LayerSource&>(*child).collect_layers(out);
    if (auto* source = dynamic_cast<LayerSource*>(&node); source && !is_behind_parent(node))
        if (!source->collect_layers(out)) return;
    for (const auto& child : node.children()) walk(*child, out);
}
}  // namespace

void collect_layers(Node& root, std::vector<Layer*>& out) {
    out.clear();
    walk(root, out);
}
