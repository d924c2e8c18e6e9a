#pragma once
// Owns the root node and runs one frame: events, process, layout, draw, deferred calls, frees.
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/node.h"

class SceneTree {
public:
    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node* root() const { return _root.get(); }

    // The current scene: the one child of the root that screens swap.
    Node* current_scene() const { return _current.get(); }
    // Replaces the current scene at the end of this frame (the old one is freed then).
    void change_scene(std::unique_ptr<Node> scene);
    // Replaces it now (start-up and tests).
    void set_current_scene(std::unique_ptr<Node> scene);

    // The tree-wide stop.
    void set_paused(bool paused);
    bool is_paused() const { return _paused; }
    Signal<bool> paused_changed;
    // A node in the tree changed its own process mode (what may run or take input follows).
    Signal<Node*> process_mode_changed;

    // One frame of `delta` seconds.
    void frame(double delta);
    uint64_t frame_count() const { return _frame_count; }
    double last_delta() const { return _last_delta; }

    // Phases other layers hook into, in this order within frame(); each gets the frame's delta.
    FrameSignal<double> events_phase;   // input is delivered
    FrameSignal<double> process_phase;  // after every node's _process (tweens run here)
    FrameSignal<double> layout_phase;   // controls lay out
    FrameSignal<double> draw_phase;     // layers rasterise and the compositor presents

    // A node in the tree gained, lost or reordered children (paint and input orders follow).
    Signal<Node*> child_order_changed;

    void quit(int exit_code = 0);
    bool quit_requested() const { return _quit; }
    int exit_code() const { return _exit_code; }

    std::vector<Node*> nodes_in_group(Name group) const;

    // Internal, for Node.
    void queue_free_node(Node* node);
    void queue_deferred(std::shared_ptr<scene_detail::NodeLife> owner, std::function<void()> fn);
    void flush_deferred_and_frees();

private:
    void run_process(double delta);

    std::unique_ptr<Node> _root;
    Handle<Node> _current;
    std::unique_ptr<Node> _pending_scene;
    bool _pending_change = false;
    bool _paused = false;
    bool _quit = false;
    int _exit_code = 0;
    uint64_t _frame_count = 0;
    double _last_delta = 0;

    struct Deferred {
        std::shared_ptr<scene_detail::NodeLife> owner;  // null: not tied to a node
        std::function<void()> fn;
    };
    std::vector<Deferred> _deferred;
    std::vector<Deferred> _deferred_running;
    std::vector<std::shared_ptr<scene_detail::NodeLife>> _frees;
    std::vector<std::shared_ptr<scene_detail::NodeLife>> _process_list;  // reused every frame
    std::vector<Node*> _walk_stack;
};
