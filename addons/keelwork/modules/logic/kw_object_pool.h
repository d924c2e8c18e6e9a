#pragma once
// Ready-made instances of one scene, handed out and taken back instead of made and destroyed
// each time. It warms up to `initial_size` idle instances when it enters the tree, never has
// more than `maximum_size` alive, hands out an idle instance before it makes a new one, and
// forgets an instance destroyed elsewhere.
//
// Instances are made as children of the pool; a host may move a handed-out one anywhere, and
// releasing it brings it back under the pool. An instance queued for freeing counts as gone at
// once: it is never handed out and never counted.
//
// An idle instance is out of play: its subtree is disabled (no processing, no input, no physics
// work), hidden (controls and drawn nodes, hit-zone outlines), its drag shots are switched off,
// and it is out of the physics world (bodies frozen, shapes disabled). Handed out again, every
// switch the pool turned is turned back, so the instance is as it was when it was released;
// where it stands and how fast it moves are the game's to set.
#include <algorithm>
#include <string_view>
#include <vector>

#include "addons/keelwork/modules/logic/kw_object_pool_core.h"
#include "platform/scene/node.h"
#include "platform/scene/scene_registry.h"

class KWObjectPool : public Node {
public:
    static constexpr int DEFAULT_INITIAL_SIZE = 0;
    static constexpr int DEFAULT_MAXIMUM_SIZE = 64;

    KWObjectPool();
    const char* kind() const override { return "KWObjectPool"; }

    // Settings, given before the pool enters the tree. Without a scene the pool makes nothing.
    void set_pooled_scene(SceneFactory factory) { _pooled_scene = std::move(factory); }
    // A scene of the registry by its path.
    void set_pooled_scene_path(std::string_view path);
    bool has_pooled_scene() const { return static_cast<bool>(_pooled_scene); }
    void set_initial_size(int size) { _initial_size = std::max(size, 0); }
    int get_initial_size() const { return _initial_size; }
    void set_maximum_size(int size) { _maximum_size = std::max(size, 0); }
    int get_maximum_size() const { return _maximum_size; }

    // An idle instance (the one given back last first), else a new one while the maximum
    // allows and the pool is in the tree, else null.
    Node* acquire();
    template <class T>
    T* acquire_as() {
        return dynamic_cast<T*>(acquire());
    }
    // False for null, anything this pool did not make (the pool itself included), and an
    // instance that is idle already.
    bool release(Node* instance);

    int get_available_count() const { return _core.available_count(); }
    int get_in_use_count() const { return _core.in_use_count(); }
    int get_total_size() const { return _core.total_size(); }

protected:
    void _enter_tree() override;

private:
    // The switches the pool turns on an idle instance's nodes.
    enum class Switch { Shown, Drawn, Outlined, Aimable, Moving, Colliding };
    struct Switched {
        Handle<Node> node;
        Switch what;
    };
    // An instance, and while it idles the mode it had and the switches the pool turned.
    struct Pooled {
        Handle<Node> node;
        ProcessMode mode = ProcessMode::Inherit;
        std::vector<Switched> switched;
        // Null once the instance is destroyed or on its way out (queued for freeing).
        Node* get() const;
    };

    Node* make_instance();
    // Whether `node` or one above it is queued for freeing: it is gone at the end of the frame.
    static bool leaving(const Node* node);
    static void park(Pooled& pooled);
    static void unpark(Pooled& pooled);

    SceneFactory _pooled_scene;
    int _initial_size = DEFAULT_INITIAL_SIZE;
    int _maximum_size = DEFAULT_MAXIMUM_SIZE;
    KWObjectPoolCore<Pooled> _core;
};
