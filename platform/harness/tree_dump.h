#pragma once
// The node tree as JSON, for --dump and tests: every node under a scene in tree order with its
// path (as get_node takes it from the scene; "." for the scene itself), kind, and for controls
// the rect on screen in layout units, whether visible and enabled, the text shown and any
// members of their kind (a slider's value, a check's state).
#include "platform/core/value.h"

class Node;

class TreeDump {
public:
    static Value dump(const Node& scene);
    // One node's entry.
    static Value describe(const Node& node, const Node& scene);
};
