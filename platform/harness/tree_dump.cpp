/*
 * Writes a node tree as a Value: dump visits the nodes and describe makes the entry for each,
 * measuring paths from the scene.
 */
#include "platform/harness/tree_dump.h"

#include <cmath>
#include <vector>

#include "platform/scene/node.h"
#include "platform/ui/control.h"

namespace {
// Rounded so that a dump reads cleanly and compares between runs.
double tidy(double v) { return std::round(v * 1000.0) / 1000.0; }
}  // namespace

Value TreeDump::describe(const Node& node, const Node& scene) {
    Value e = Value::object();
    e["path"] = &node == &scene ? std::string(".") : node.path_from(&scene);
    e["kind"] = node.kind();
    // Nodes that are not controls end up with path and kind only.
    if (const auto* c = dynamic_cast<const Control*>(&node)) {
        Rect2 r = c->global_rect();
        e["rect"] = Value::array({tidy(r.position.x), tidy(r.position.y), tidy(r.size.x), tidy(r.size.y)});
        e["visible"] = c->is_visible_in_tree();
        e["enabled"] = c->is_enabled() && c->can_process();
        if (c->has_shown_text()) e["text"] = c->shown_text();
        if (!c->tooltip_text().empty()) e["tooltip"] = c->tooltip_text();
        if (!c->accessible_name().empty()) e["accessible_name"] = c->accessible_name();
        // Runs last, so the control adds its own members to an entry that already holds the common
        // ones.
        c->describe(e);
    }
    return e;
}

Value TreeDump::dump(const Node& scene) {
    Value nodes = Value::array();
    std::vector<const Node*> stack{&scene};
    while (!stack.empty()) {
        const Node* n = stack.back();
        stack.pop_back();
        nodes.push_back(describe(*n, scene));
        const auto& ch = n->children();
        // Pushed in reverse so that the first child is popped first: with children A and B, A and
        // everything below it are listed before B.
        for (size_t i = ch.size(); i > 0; --i) stack.push_back(ch[i - 1].get());
    }
    Value out = Value::object();
    out["nodes"] = std::move(nodes);
    return out;
}
