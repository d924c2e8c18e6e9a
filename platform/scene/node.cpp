/*
 * Keeps a tree in which a parent owns its children through unique_ptr, while the parent and tree
 * pointers are plain back references. Attaching to a node inside a tree walks the new branch
 * twice, first for enter notices from the top down, then for ready notices from the bottom up;
 * detaching walks it once for exit notices, children first. User code runs during these walks, so
 * they hold a Handle to the current node and read the child list by index. Handles and the tree's
 * queues share one life token per node, which the destructor empties.
 */
#include "platform/scene/node.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/scene/scene_tree.h"

Node::Node() : _name("Node") {}
Node::Node(std::string name) : _name(std::move(name)) {}

Node::~Node() {
    // Children go first, each still seeing its parent alive.
    while (!_children.empty()) {
        // Taken out of the vector before it dies, so the list holds no entry for a child under
        // destruction. Children go from last to first.
        auto child = std::move(_children.back());
        _children.pop_back();
        child->_parent = nullptr;
        child.reset();
    }
    // Handles and queue entries can keep the token alive longer than the node; clearing this
    // pointer is what makes them read as empty.
    if (_life) _life->node = nullptr;
}

// Made on the first request, so a node without weak references costs no allocation. Later calls
// share the same token, which lets the destructor empty all handles with one write.
const std::shared_ptr<scene_detail::NodeLife>& Node::life_token() {
    if (!_life) _life = std::make_shared<scene_detail::NodeLife>(scene_detail::NodeLife{this});
    return _life;
}

void Node::set_name(std::string name) { _name = std::move(name); }

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child) {
        log_error("A null node cannot be added as a child of \"%s\".", _name.c_str());
        return nullptr;
    }
    if (child->_parent) {
        log_error("The node \"%s\" already has a parent.", child->_name.c_str());
        return nullptr;
    }
    // A child without a parent can still be the top of the branch this node sits in. Adopting it
    // would close a loop in the parent chain, and climbs such as path_from would not end.
    if (child->is_ancestor_of(this) || child.get() == this) {
        log_error("The node \"%s\" cannot become its own descendant.", child->_name.c_str());
        return nullptr;
    }
    Node* raw = child.get();
    // Linked and stored before the notices go out, so handlers can already reach the parent and
    // find the child by path.
    raw->_parent = this;
    _children.push_back(std::move(child));
    if (_tree) {
        // The whole branch enters before its nodes get ready, so a _ready handler can look up
        // nodes elsewhere in the branch and find their tree set.
        raw->propagate_enter(_tree);
        raw->propagate_ready();
    }
    _children_changed();
    child_order_changed.emit();
    if (_tree) _tree->child_order_changed.emit(this);
    return raw;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    auto it = std::find_if(_children.begin(), _children.end(), [child](const auto& c) { return c.get() == child; });
    if (it == _children.end()) {
        log_error("\"%s\" is not a child of \"%s\".", child ? child->_name.c_str() : "(null)", _name.c_str());
        return nullptr;
    }
    // Sent while the child is still linked, so exit handlers can still climb to the parent and use
    // the tree.
    if (_tree) child->propagate_exit();
    // Exit handlers may have reordered the children: look the child up again.
    it = std::find_if(_children.begin(), _children.end(), [child](const auto& c) { return c.get() == child; });
    std::unique_ptr<Node> owned = std::move(*it);
    _children.erase(it);
    // Cleared before the order signals, so listeners see a detached child. Its lifetime now hangs
    // on the returned pointer: dropping that destroys the branch.
    owned->_parent = nullptr;
    _children_changed();
    child_order_changed.emit();
    if (_tree) _tree->child_order_changed.emit(this);
    return owned;
}

void Node::move_child(Node* child, int index) {
    auto it = std::find_if(_children.begin(), _children.end(), [child](const auto& c) { return c.get() == child; });
    if (it == _children.end()) return;
    auto owned = std::move(*it);
    _children.erase(it);
    // The index counts places after the child has been taken out, and a negative one means last.
    // With A, B, C, moving A to 1 gives B, A, C, while 9 is clamped to 2 and gives B, C, A.
    index = std::clamp(index < 0 ? static_cast<int>(_children.size()) : index, 0, static_cast<int>(_children.size()));
    _children.insert(_children.begin() + index, std::move(owned));
    _children_changed();
    child_order_changed.emit();
    if (_tree) _tree->child_order_changed.emit(this);
}

Node* Node::child(int index) const {
    if (index < 0 || index >= child_count()) return nullptr;
    return _children[static_cast<size_t>(index)].get();
}

int Node::index_in_parent() const {
    if (!_parent) return -1;
    const auto& sib = _parent->_children;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return -1;
}

// Climbs from the other node, so the cost is that node's depth and not the size of this subtree. A
// node is not its own ancestor, which is why add_child tests that case apart; null gives false.
bool Node::is_ancestor_of(const Node* other) const {
    for (const Node* p = other ? other->_parent : nullptr; p; p = p->_parent)
        if (p == this) return true;
    return false;
}

// Takes the path one part at a time. Doubled slashes and "." leave the position alone, and a name
// picks the first child bearing it, so a later sibling of the same name cannot be reached this
// way. An empty path answers this node.
Node* Node::get_node(std::string_view path) const {
    const Node* at = this;
    // A leading slash restarts at the root and needs a tree. Naming the root is optional: with a
    // root called "root", "/root/A" and "/A" reach the same child. The name is dropped only as a
    // whole part, so "/rooted" is looked up as a child.
    if (!path.empty() && path.front() == '/') {
        if (!_tree) return nullptr;
        at = _tree->root();
        path.remove_prefix(1);
        // "/root/..." names the root itself first.
        if (path.substr(0, at->_name.size()) == at->_name &&
            (path.size() == at->_name.size() || path[at->_name.size()] == '/'))
            path.remove_prefix(at->_name.size());
    }
    while (at && !path.empty()) {
        if (path.front() == '/') {
            path.remove_prefix(1);
            continue;
        }
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path.remove_prefix(slash == std::string_view::npos ? path.size() : slash);
        if (part == ".") continue;
        if (part == "..") {
            // Climbing past the topmost node leaves null, which ends the loop and becomes the
            // answer; the climb does not stop at the root.
            at = at->_parent;
            continue;
        }
        const Node* found = nullptr;
        for (const auto& c : at->_children)
            if (c->_name == part) {
                found = c.get();
                break;
            }
        at = found;
    }
    return const_cast<Node*>(at);
}

Node* Node::get_node_checked(std::string_view path) const {
    Node* n = get_node(path);
    if (!n)
        log_error("Required node \"%.*s\" is missing under \"%s\".", static_cast<int>(path.size()), path.data(),
                  path_from().c_str());
    return n;
}

void Node::log_wrong_kind(std::string_view path) const {
    log_error("The node \"%.*s\" under \"%s\" is not of the required kind.", static_cast<int>(path.size()),
              path.data(), path_from().c_str());
}

std::string Node::path_from(const Node* ancestor) const {
    // The ancestor itself is left out of the path, so the root's own path is empty. Without a
    // tree, or with an ancestor that is not above this node, the climb runs to the topmost node
    // and includes it.
    if (!ancestor && _tree) ancestor = _tree->root();
    std::vector<const Node*> chain;
    for (const Node* n = this; n && n != ancestor; n = n->_parent) chain.push_back(n);
    std::string out;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += (*it)->_name;
    }
    return out;
}

void Node::set_process_mode(ProcessMode mode) {
    if (mode == _process_mode) return;
    _process_mode = mode;
    if (_tree) _tree->process_mode_changed.emit(this);
}

ProcessMode Node::effective_process_mode() const {
    ProcessMode found = ProcessMode::Inherit;
    for (const Node* n = this; n; n = n->_parent) {
        // A disabled ancestor holds its whole subtree, whatever modes lie between.
        if (n->_process_mode == ProcessMode::Disabled) return ProcessMode::Disabled;
        // The nearest mode other than Inherit wins, but the climb goes on because a Disabled
        // higher up overrides it. Always under a Pausable parent gives Always; add a Disabled
        // grandparent and the result is Disabled.
        if (found == ProcessMode::Inherit) found = n->_process_mode;
    }
    return found == ProcessMode::Inherit ? ProcessMode::Pausable : found;
}

bool Node::can_process() const {
    if (!_tree) return true;
    switch (effective_process_mode()) {
    case ProcessMode::Always: return true;
    case ProcessMode::WhenPaused: return _tree->is_paused();
    case ProcessMode::Disabled: return false;
    default: return !_tree->is_paused();
    }
}

void Node::queue_free() {
    if (_queued_free) return;
    // The flag takes effect before the free does: run_process skips a flagged node for the rest of
    // the frame.
    _queued_free = true;
    if (_tree) {
        _tree->queue_free_node(this);
    } else if (!_parent) {
        log_warning("The node \"%s\" is outside any tree; queue_free leaves it to its owner.", _name.c_str());
    }
}

void Node::call_deferred(std::function<void()> fn) {
    if (!_tree) {
        log_warning("The node \"%s\" is outside any tree; its deferred call is dropped.", _name.c_str());
        return;
    }
    // The queue gets the token and not the node, so the flush can tell that the node has died and
    // skip the call.
    _tree->queue_deferred(life_token(), std::move(fn));
}

void Node::add_to_group(Name group) {
    // The test keeps the list free of duplicates, so one removal is enough to leave a group.
    if (!is_in_group(group)) _groups.push_back(group);
}
void Node::remove_from_group(Name group) { std::erase(_groups, group); }
bool Node::is_in_group(Name group) const {
    return std::find(_groups.begin(), _groups.end(), group) != _groups.end();
}

void Node::propagate_enter(SceneTree* tree) {
    // Set before the handlers run: a handler that adds a child relies on add_child seeing the tree
    // and sending that child's notices itself.
    _tree = tree;
    Handle<Node> self(this);
    _enter_tree();
    tree_entered.emit();
    // Children added by the handlers above already entered through add_child.
    for (size_t i = 0; self && i < _children.size(); ++i)
        if (!_children[i]->_tree) _children[i]->propagate_enter(tree);
}

void Node::propagate_ready() {
    Handle<Node> self(this);
    // Children get ready before their parent, so a _ready handler can rely on its children being
    // set up.
    for (size_t i = 0; self && i < _children.size(); ++i) _children[i]->propagate_ready();
    // A node gets ready once in its life; leaving the tree and entering again does not repeat it.
    // The tree test covers a child's handler that took this branch out meanwhile.
    if (!self || _ready_done || !_tree) return;
    _ready_done = true;
    _ready();
    ready.emit();
}

void Node::propagate_exit() {
    Handle<Node> self(this);
    for (size_t i = _children.size(); self && i > 0; --i) {
        // Handlers may shorten the list after the count was taken. If five children shrink to two
        // after the last one's exit, indexes 3 and 2 are skipped and the walk goes on at 1.
        if (i - 1 >= _children.size()) continue;
        if (_children[i - 1]->_tree) _children[i - 1]->propagate_exit();
    }
    if (!self) return;
    _exit_tree();
    tree_exiting.emit();
    // Cleared last, so _exit_tree and the tree_exiting listeners can still use the tree.
    _tree = nullptr;
}
