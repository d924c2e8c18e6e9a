#include "addons/keelwork/modules/logic/kw_object_pool.h"

#include <string>

KWObjectPool::KWObjectPool() : Node("KWObjectPool") {}

void KWObjectPool::set_pooled_scene_path(std::string_view path) {
    std::string scene(path);
    _pooled_scene = [scene] { return SceneRegistry::instance().instantiate(scene); };
}

void KWObjectPool::_enter_tree() {
    // Up to the initial count of idle instances, never past the maximum: entering the tree a
    // second time tops up rather than adds another batch.
    _core.prune();
    while (_pooled_scene && _core.available_count() < _initial_size && _core.total_size() < _maximum_size) {
        Node* made = make_instance();
        if (!made) break;
        Pooled pooled{Handle<Node>(made), {}};
        park(pooled);
        _core.add_idle(std::move(pooled));
    }
}

Node* KWObjectPool::make_instance() {
    std::unique_ptr<Node> made = _pooled_scene();
    if (!made) return nullptr;
    return add_child(std::move(made));
}

Node* KWObjectPool::acquire() {
    if (Pooled* idle = _core.take_idle()) {
        unpark(*idle);
        return idle->get();
    }
    if (!_pooled_scene || !is_inside_tree() || _core.total_size() >= _maximum_size) return nullptr;
    Node* made = make_instance();
    if (made) _core.add_in_use(Pooled{Handle<Node>(made), {}});
    return made;
}

bool KWObjectPool::release(Node* instance) {
    if (!instance || instance == this) return false;
    Pooled* pooled = _core.give_back(instance);
    if (!pooled) return false;
    // Idle instances wait under the pool, out of whatever the host moved them into.
    if (Node* holder = instance->parent(); holder != this) {
        Handle<Node> keep(instance);
        std::unique_ptr<Node> owned = holder ? holder->remove_child(instance) : nullptr;
        if (owned) add_child(std::move(owned));
        if (!keep) return true;
    }
    park(*pooled);
    return true;
}

void KWObjectPool::park(Pooled& pooled) {
    pooled.switched_off.clear();
    std::vector<Node*> stack;
    if (Node* root = pooled.get()) stack.push_back(root);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->is_processing()) {
            pooled.switched_off.emplace_back(n);
            n->set_process(false);
        }
        for (const auto& child : n->children()) stack.push_back(child.get());
    }
}

void KWObjectPool::unpark(Pooled& pooled) {
    for (Handle<Node>& h : pooled.switched_off)
        if (Node* n = h.get()) n->set_process(true);
    pooled.switched_off.clear();
}
