#pragma once
// Animates values over time: any float, colour or vector through a setter, or a control's
// property by name ("modulate", "modulate:a", "self_modulate", "position", "scale", "rotation",
// "size"). Steps run one after another; parallel() joins the next step to the previous one.
// A tween belongs to a node: it advances only while that node can process under the tree-wide
// stop (it halts with a pausable owner) and ends, without `finished`, when the node goes away.
#include <functional>
#include <memory>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/core/geometry.h"
#include "platform/core/signal.h"
#include "platform/scene/node.h"

class Control;

enum class Ease { Linear, SineIn, SineOut, SineInOut };

double apply_ease(Ease ease, double t);

class Tween : public Trackable, public std::enable_shared_from_this<Tween> {
public:
    using TweenValue = std::variant<double, Color, Vec2>;

    // The owner must be inside a scene tree for the tween to run.
    static std::shared_ptr<Tween> create(Node& owner);
    ~Tween();

    Tween& tween_float(std::function<void(double)> set, double from, double to, double duration);
    Tween& tween_color(std::function<void(const Color&)> set, const Color& from, const Color& to, double duration);
    Tween& tween_vec2(std::function<void(Vec2)> set, Vec2 from, Vec2 to, double duration);
    // From the property's value when the step starts to `to`. An unknown property or a value of
    // the wrong kind is logged and the step does nothing.
    Tween& tween_property(Control& target, std::string_view property, TweenValue to, double duration);
    Tween& tween_interval(double duration);
    Tween& tween_callback(std::function<void()> callback);
    // The next step starts together with the previous one.
    Tween& parallel();
    // For the step added last.
    Tween& set_ease(Ease ease);
    Tween& set_delay(double seconds);
    // How often the whole run repeats; 0 repeats forever.
    Tween& set_loops(int loops);

    void kill();
    void pause() { _paused = true; }
    void play() { _paused = false; }
    bool is_running() const { return _alive && !_done && !_paused; }
    bool is_valid() const { return _alive && !_done; }
    int loops_done() const { return _loops_done; }
    double elapsed() const { return _total_elapsed; }
    Node* owner() const { return _owner.get(); }

    Signal<> finished;
    Signal<int> loop_finished;

    // Internal, for the runner: advances and answers whether the tween is still going.
    bool advance(double delta);

private:
    struct Step {
        int group = 0;
        double duration = 0;
        double delay = 0;
        Ease ease = Ease::Linear;
        std::function<void()> start;        // captures a property's start value
        std::function<void(double)> apply;  // t in 0..1, eased
        std::function<void()> callback;
        bool started = false;
        bool ended = false;
    };
    explicit Tween(Node& owner);
    Step& add_step();
    void restart();

    Handle<Node> _owner;
    std::vector<Step> _steps;
    bool _join_next = false;
    int _group_count = 0;
    int _current_group = 0;
    double _group_elapsed = 0;
    double _total_elapsed = 0;
    int _loops = 1;
    int _loops_done = 0;
    bool _alive = true;
    bool _done = false;
    bool _paused = false;
};
