#include "platform/render/layer_source.h"

#include <algorithm>

#include "platform/scene/node.h"

bool is_behind_parent(const Node& node) {
    auto* source = dynamic_cast<const LayerSource*>(&node);
    return source && node.parent() && source->draws_behind_parent();
}

namespace {
// `asked` is the node's own answer when its layers were gathered already (behind its parent).
void walk(Node& node, std::vector<Layer*>& out, int asked) {
    std::size_t beneath = out.size();  // where sources drawn behind this node go
    bool open = asked != 0;
    if (asked < 0) {
        if (auto* source = dynamic_cast<LayerSource*>(&node)) open = source->collect_layers(out);
    }
    // A node that hides its subtree hides what it throws behind itself too.
    if (!open) return;
    for (const auto& child : node.children()) {
        int answer = -1;
        if (is_behind_parent(*child)) {
            std::size_t from = out.size();
            answer = dynamic_cast<LayerSource&>(*child).collect_layers(out) ? 1 : 0;
            std::rotate(out.begin() + static_cast<std::ptrdiff_t>(beneath), out.begin() + static_cast<std::ptrdiff_t>(from),
                        out.end());
            beneath += out.size() - from;
        }
        walk(*child, out, answer);
    }
}
}  // namespace

void collect_layers(Node& root, std::vector<Layer*>& out) {
    out.clear();
    walk(root, out, -1);
}
