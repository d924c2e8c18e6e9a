#pragma once
// The scene tree's node: a named, ordered tree with enter/ready/exit notices, per-frame
// processing under a process mode, deferred calls and frees at the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/name.h"
#include "platform/core/signal.h"

class SceneTree;
class Node;

// How a node behaves under the tree-wide stop.
enum class ProcessMode {
    Inherit,     // follow the parent (the root counts as pausable)
    Pausable,    // runs only while the tree is not stopped
    WhenPaused,  // runs only while the tree is stopped
    Always,      // runs whatever the stop
    Disabled,    // never runs and takes no input, nor does anything below it, whatever its own mode
};

namespace scene_detail {
struct NodeLife {
    Node* node = nullptr;
};
}  // namespace scene_detail

// A weak reference to a node: empty once the node is destroyed.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* node);  // NOLINT(google-explicit-constructor)
    T* get() const { return _life && _life->node ? static_cast<T*>(_life->node) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { _life.reset(); }
    bool operator==(const Handle& o) const { return get() == o.get(); }

private:
    std::shared_ptr<scene_detail::NodeLife> _life;
};

class Node : public Trackable {
public:
    Node();
    explicit Node(std::string name);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // The kind shown in dumps ("Node", "Label", "Button"...).
    virtual const char* kind() const { return "Node"; }

    const std::string& name() const { return _name; }
    void set_name(std::string name);

    Node* parent() const { return _parent; }
    SceneTree* tree() const { return _tree; }
    bool is_inside_tree() const { return _tree != nullptr; }
    bool is_node_ready() const { return _ready_done; }

    // Takes ownership; a child entering a tree gets its notices at once. Answers the child.
    Node* add_child(std::unique_ptr<Node> child);
    template <class T>
    T* add(std::unique_ptr<T> child) {
        T* raw = child.get();
        add_child(std::unique_ptr<Node>(std::move(child)));
        return raw;
    }
    template <class T, class... Args>
    T* make_child(Args&&... args) {
        return add(std::make_unique<T>(std::forward<Args>(args)...));
    }
    // Detaches (with exit notices when in a tree) and gives ownership back.
    std::unique_ptr<Node> remove_child(Node* child);
    void move_child(Node* child, int index);
    int child_count() const { return static_cast<int>(_children.size()); }
    Node* child(int index) const;
    int index_in_parent() const;
    const std::vector<std::unique_ptr<Node>>& children() const { return _children; }
    bool is_ancestor_of(const Node* other) const;

    // "A/B/C" below this node; ".." climbs; a leading "/" starts at the tree's root.
    Node* get_node(std::string_view path) const;
    template <class T>
    T* get_node_as(std::string_view path) const {
        return dynamic_cast<T*>(get_node(path));
    }
    // Like get_node, but a missing node is logged as an error naming the path.
    Node* get_node_checked(std::string_view path) const;
    template <class T>
    T* get_node_checked_as(std::string_view path) const;
    // The path from `ancestor` (the tree root when null) to this node, "A/B/C".
    std::string path_from(const Node* ancestor = nullptr) const;

    // Per-frame processing.
    void set_process(bool enabled) { _process_enabled = enabled; }
    bool is_processing() const { return _process_enabled; }
    void set_process_mode(ProcessMode mode);
    ProcessMode process_mode() const { return _process_mode; }
    ProcessMode effective_process_mode() const;
    // Whether this node runs under the tree's current stop (a node outside a tree runs).
    bool can_process() const;

    // Freed at the end of the frame, after detaching; a second call does nothing.
    void queue_free();
    bool is_queued_for_deletion() const { return _queued_free; }
    // Runs at the end of the frame, unless this node is gone by then.
    void call_deferred(std::function<void()> fn);

    void add_to_group(Name group);
    void remove_from_group(Name group);
    bool is_in_group(Name group) const;
    const std::vector<Name>& groups() const { return _groups; }

    Signal<> tree_entered;
    Signal<> ready;
    Signal<> tree_exiting;
    Signal<> child_order_changed;

    // Internal: the life token shared by handles.
    const std::shared_ptr<scene_detail::NodeLife>& life_token();

protected:
    virtual void _enter_tree() {}
    virtual void _ready() {}
    virtual void _exit_tree() {}
    virtual void _process(double /*delta*/) {}
    // A child was added, removed or moved (containers lay out again).
    virtual void _children_changed() {}

private:
    friend class SceneTree;
    void log_wrong_kind(std::string_view path) const;
    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();

    std::string _name;
    Node* _parent = nullptr;
    SceneTree* _tree = nullptr;
    std::vector<std::unique_ptr<Node>> _children;
    std::vector<Name> _groups;
    std::shared_ptr<scene_detail::NodeLife> _life;
    ProcessMode _process_mode = ProcessMode::Inherit;
    bool _process_enabled = false;
    bool _ready_done = false;
    bool _queued_free = false;
};

template <class T>
Handle<T>::Handle(T* node) {
    if (node) _life = static_cast<Node*>(node)->life_token();
}

template <class T>
T* Node::get_node_checked_as(std::string_view path) const {
    Node* n = get_node_checked(path);
    if (!n) return nullptr;
    T* typed = dynamic_cast<T*>(n);
    if (!typed) log_wrong_kind(path);
    return typed;
}
