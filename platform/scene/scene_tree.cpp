/*
 * Owns the root and drives the nodes one frame at a time: phase signals, the process step of each
 * node, then deferred calls, frees and last a pending scene change. Nodes queued for freeing are
 * destroyed in the flush, after the process walk and the phase signals are done. The queues hold
 * life tokens and not node pointers, so an entry whose node has died meanwhile is recognised and
 * skipped.
 */
#include "platform/scene/scene_tree.h"

#include "platform/core/log.h"

SceneTree::SceneTree() : _root(std::make_unique<Node>("root")) {
    // The root is not attached through add_child, so its enter and ready notices are sent here.
    _root->propagate_enter(this);
    _root->propagate_ready();
}

SceneTree::~SceneTree() {
    // Exit notices run while every node is still whole, children before parents.
    _root->propagate_exit();
    // Calls still waiting are dropped unrun, and whatever they captured is released while the
    // nodes still exist.
    _deferred.clear();
    _frees.clear();
    _root.reset();
}

void SceneTree::set_current_scene(std::unique_ptr<Node> scene) {
    if (Node* old = _current.get()) {
        // A scene that now sits under another parent is left there; only a direct child of the
        // root is freed.
        if (old->parent() == _root.get()) _root->remove_child(old).reset();
    }
    _current.reset();
    if (scene) _current = Handle<Node>(_root->add_child(std::move(scene)));
}

void SceneTree::change_scene(std::unique_ptr<Node> scene) {
    _pending_scene = std::move(scene);
    // A flag of its own is needed because null is a valid request: it removes the current scene
    // and puts none in its place. Of several requests in a frame the last one counts.
    _pending_change = true;
}

void SceneTree::set_paused(bool paused) {
    if (_paused == paused) return;
    _paused = paused;
    paused_changed.emit(paused);
}

void SceneTree::quit(int exit_code) {
    _quit = true;
    _exit_code = exit_code;
}

void SceneTree::frame(double delta) {
    _last_delta = delta;
    events_phase.emit(delta);
    run_process(delta);
    process_phase.emit(delta);
    layout_phase.emit(delta);
    draw_phase.emit(delta);
    flush_deferred_and_frees();
    if (_pending_change) {
        // Cleared before the swap, so a change requested by the new scene's handlers is kept for
        // the next frame.
        _pending_change = false;
        set_current_scene(std::move(_pending_scene));
    }
    ++_frame_count;
}

void SceneTree::run_process(double delta) {
    // Snapshot first: handlers may add, remove or free nodes while we walk.
    _process_list.clear();
    _walk_stack.clear();
    _walk_stack.push_back(_root.get());
    while (!_walk_stack.empty()) {
        Node* n = _walk_stack.back();
        _walk_stack.pop_back();
        if (n->_process_enabled) _process_list.push_back(n->life_token());
        // Pushed from last to first, so the stack yields parents before their children and
        // siblings in their order.
        for (size_t i = n->_children.size(); i > 0; --i) _walk_stack.push_back(n->_children[i - 1].get());
    }
    for (const auto& life : _process_list) {
        Node* n = life->node;
        // Checked again because an earlier _process may have destroyed, detached, switched off or
        // paused this node. Nodes that enter during this loop wait for the next frame.
        if (!n || !n->_tree || !n->_process_enabled || n->_queued_free || !n->can_process()) continue;
        n->_process(delta);
    }
}

void SceneTree::queue_free_node(Node* node) { _frees.push_back(node->life_token()); }

void SceneTree::queue_deferred(std::shared_ptr<scene_detail::NodeLife> owner, std::function<void()> fn) {
    _deferred.push_back({std::move(owner), std::move(fn)});
}

void SceneTree::flush_deferred_and_frees() {
    // Calls queued by deferred calls run in the same flush, up to a bound that stops a loop.
    for (int round = 0; round < 16 && !_deferred.empty(); ++round) {
        // The swap gives running calls an empty queue to add to, so the vector being walked does
        // not grow. Calls left after 16 rounds stay queued for the next flush.
        _deferred_running.swap(_deferred);
        for (auto& d : _deferred_running) {
            if (d.owner && !d.owner->node) continue;
            if (d.fn) d.fn();
        }
        _deferred_running.clear();
    }
    while (!_frees.empty()) {
        // Exit handlers and destructors may queue further frees, so the list is moved out and the
        // outer loop repeats until none are left.
        auto batch = std::move(_frees);
        _frees.clear();
        for (auto& life : batch) {
            Node* n = life->node;
            if (!n) continue;  // freed with an ancestor already
            if (n == _root.get()) {
                log_error("The root node cannot be freed.");
                continue;
            }
            // Dropped before the removal, so the dying scene's exit handlers already see no
            // current scene.
            if (n == _current.get()) _current.reset();
            // A node taken out of the tree since it was queued belongs to whoever took it.
            if (Node* p = n->parent(); p && n->_tree) p->remove_child(n).reset();
        }
    }
}

std::vector<Node*> SceneTree::nodes_in_group(Name group) const {
    std::vector<Node*> out;
    std::vector<Node*> stack{_root.get()};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->is_in_group(group)) out.push_back(n);
        for (size_t i = n->_children.size(); i > 0; --i) stack.push_back(n->_children[i - 1].get());
    }
    return out;
}
