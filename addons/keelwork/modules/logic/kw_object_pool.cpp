/*
 * Makes, hands out and takes back instances of one scene, and keeps the idle ones out of play.
 * acquire and release move an entry between the core's two lists. park notes on that entry each
 * switch it turns, and unpark plays the notes back.
 */
#include "addons/keelwork/modules/logic/kw_object_pool.h"

#include <string>
#include <utility>

#include "addons/keelwork/modules/effects/kw_drawn_node_2d.h"
#include "addons/keelwork/modules/motion/kw_drag_shot_component.h"
#include "addons/keelwork/modules/motion/kw_hit_zone_component.h"
#include "platform/physics/collision_shape_2d.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/ui/control.h"

KWObjectPool::KWObjectPool() : Node("KWObjectPool") {}

bool KWObjectPool::leaving(const Node* node) {
    for (const Node* n = node; n; n = n->parent())
        if (n->is_queued_for_deletion()) return true;
    return false;
}

Node* KWObjectPool::Pooled::get() const {
    Node* n = node.get();
    return n && !leaving(n) ? n : nullptr;
}

void KWObjectPool::set_pooled_scene_path(std::string_view path) {
    std::string scene(path);
    // The lambda keeps its own copy of the path, since the view may not outlive this call. The
    // registry is asked each time an instance is made, not here.
    _pooled_scene = [scene] { return SceneRegistry::instance().instantiate(scene); };
}

void KWObjectPool::_enter_tree() {
    // Up to the initial count of idle instances, never past the maximum: entering the tree a
    // second time tops up rather than adds another batch.
    _core.prune();
    // The maximum counts handed-out instances too: with an initial size of 5, a maximum of 4 and 3
    // handed out, only one idle instance is made.
    while (_pooled_scene && _core.available_count() < _initial_size && _core.total_size() < _maximum_size) {
        Node* made = make_instance();
        // Without this a factory that answers null would keep the loop running forever, as the
        // counts would never grow.
        if (!made) break;
        Pooled pooled{Handle<Node>(made)};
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
    // A pool on its way out would hand out something that is freed at the end of the frame.
    if (!_pooled_scene || !is_inside_tree() || leaving(this) || _core.total_size() >= _maximum_size) return nullptr;
    Node* made = make_instance();
    // A new instance was never parked, so its entry starts with no switches to turn back.
    if (made) _core.add_in_use(Pooled{Handle<Node>(made)});
    return made;
}

bool KWObjectPool::release(Node* instance) {
    if (!instance || instance == this) return false;
    // An instance queued for freeing is refused here as well: its entry's get() answers null and
    // no longer matches.
    Pooled* pooled = _core.give_back(instance);
    if (!pooled) return false;
    // Idle instances wait under the pool, out of whatever the host moved them into.
    if (Node* holder = instance->parent(); holder != this) {
        // The handle shows whether the instance outlived the move. If it did not, there is nothing
        // left to park, but the release still counts.
        Handle<Node> keep(instance);
        std::unique_ptr<Node> owned = holder ? holder->remove_child(instance) : nullptr;
        if (owned) add_child(std::move(owned));
        if (!keep) return true;
    }
    park(*pooled);
    return true;
}

void KWObjectPool::park(Pooled& pooled) {
    pooled.switched.clear();
    Node* root = pooled.get();
    if (!root) return;
    // Saved before the next line overwrites it, for unpark to restore.
    pooled.mode = root->process_mode();
    root->set_process_mode(ProcessMode::Disabled);
    // Only switches found on are noted, so a node the game had hidden, frozen or disabled itself
    // stays that way when the instance is handed out again.
    auto turn = [&pooled](Node* n, Switch what) { pooled.switched.push_back({Handle<Node>(n), what}); };
    // Depth first, noting whether something above is hidden already: hiding the top is enough.
    std::vector<std::pair<Node*, bool>> stack{{root, false}};
    while (!stack.empty()) {
        auto [n, hidden] = stack.back();
        stack.pop_back();
        if (auto* c = dynamic_cast<Control*>(n)) {
            if (!hidden && c->is_visible()) {
                c->hide();
                turn(n, Switch::Shown);
            }
            // Set even when the control was hidden already, so nodes below keep their own visible
            // flags. A visible label in a visible panel is left alone: only the panel is hidden
            // and noted.
            hidden = true;
        } else if (auto* d = dynamic_cast<KWDrawnNode2D*>(n)) {
            if (!hidden && d->is_visible()) {
                d->set_visible(false);
                turn(n, Switch::Drawn);
            }
            hidden = true;
        }
        // The checks from here on ignore `hidden` and are not exclusive: a body below a hidden
        // control is still frozen and its shape still disabled.
        if (auto* z = dynamic_cast<KWHitZoneComponent*>(n); z && z->debug_visible()) {
            z->set_debug_visible(false);
            turn(n, Switch::Outlined);
        }
        if (auto* shot = dynamic_cast<KWDragShotComponent*>(n); shot && shot->is_enabled()) {
            shot->set_enabled(false);  // an aim under way ends here
            turn(n, Switch::Aimable);
        }
        if (auto* body = dynamic_cast<RigidBody2D*>(n); body && !body->is_frozen()) {
            body->set_frozen(true);
            turn(n, Switch::Moving);
        }
        if (auto* shape = dynamic_cast<CollisionShape2D*>(n); shape && !shape->is_disabled()) {
            shape->set_disabled(true);
            turn(n, Switch::Colliding);
        }
        // Children go on the stack after their parent was handled, so the notes list a parent
        // before anything below it.
        for (const auto& child : n->children()) stack.emplace_back(child.get(), hidden);
    }
}

void KWObjectPool::unpark(Pooled& pooled) {
    // Runs backward, so nodes below come back before those above: a shape under a body is enabled
    // again before the body is unfrozen.
    for (auto it = pooled.switched.rbegin(); it != pooled.switched.rend(); ++it) {
        Node* n = it->node.get();
        // A part destroyed while the instance was idle is skipped; the rest is still restored.
        if (!n) continue;
        switch (it->what) {
        // Each cast relies on park, which notes a switch only after dynamic_cast found that type.
        // A new switch needs both a check there and a case here.
        case Switch::Shown: static_cast<Control*>(n)->show(); break;
        case Switch::Drawn: static_cast<KWDrawnNode2D*>(n)->set_visible(true); break;
        case Switch::Outlined: static_cast<KWHitZoneComponent*>(n)->set_debug_visible(true); break;
        case Switch::Aimable: static_cast<KWDragShotComponent*>(n)->set_enabled(true); break;
        case Switch::Moving: static_cast<RigidBody2D*>(n)->set_frozen(false); break;
        case Switch::Colliding: static_cast<CollisionShape2D*>(n)->set_disabled(false); break;
        }
    }
    pooled.switched.clear();
    // The mode comes back last, once the switches are restored.
    if (Node* root = pooled.get()) root->set_process_mode(pooled.mode);
}
