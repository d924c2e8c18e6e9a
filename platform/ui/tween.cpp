/*
 * Plays lists of timed steps on the frames of a scene tree. create() hands a tween to the runner
 * of its owner's tree, and the chained calls then append steps, each placed in a numbered group.
 * In the process phase the runner calls advance(), which plays one group's steps together, then
 * goes on to the next group and, past the last, to the next loop. Steps have to be added before
 * the next process phase, because a tween without steps finishes at its first advance.
 */
#include "platform/ui/tween.h"

#include <cmath>
#include <numbers>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/control.h"

// The input is limited to 0..1 first. At t = 0.5 SineIn gives about 0.29, SineOut about 0.71 and
// SineInOut 0.5.
double apply_ease(Ease ease, double t) {
    t = std::clamp(t, 0.0, 1.0);
    constexpr double HALF_PI = std::numbers::pi / 2;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::SineIn: return 1 - std::cos(t * HALF_PI);
    case Ease::SineOut: return std::sin(t * HALF_PI);
    case Ease::SineInOut: return 0.5 - 0.5 * std::cos(t * std::numbers::pi);
    }
    return t;
}

namespace {
// Advances the tweens of one tree in its process phase.
class TweenRunner : public Trackable {
public:
    explicit TweenRunner(SceneTree& tree) {
        tree.process_phase.connect(sigc::mem_fun(*this, &TweenRunner::run));
    }
    void add(std::shared_ptr<Tween> t) { _tweens.push_back(std::move(t)); }
    void run(double delta) {
        // Tweens made while running start next frame.
        _running.swap(_tweens);
        // Tweens that go on are pushed back into `_tweens`; a callback can add to that vector too
        // without disturbing this loop over `_running`.
        for (auto& t : _running) {
            if (!t->is_valid()) continue;
            Node* owner = t->owner();
            if (!owner || !owner->is_inside_tree()) {
                t->kill();
                continue;
            }
            if (!owner->can_process() || !t->is_running()) {
                _tweens.push_back(t);
                continue;
            }
            if (t->advance(delta)) _tweens.push_back(t);
        }
        _running.clear();
    }
    bool empty() const { return _tweens.empty(); }

private:
    std::vector<std::shared_ptr<Tween>> _tweens;
    std::vector<std::shared_ptr<Tween>> _running;
};

std::unordered_map<SceneTree*, std::unique_ptr<TweenRunner>>& runners() {
    static std::unordered_map<SceneTree*, std::unique_ptr<TweenRunner>> map;
    return map;
}

// Makes the runner on a tree's first tween. The map is keyed by address, so an entry must go with
// its tree: a later tree at the same address would otherwise find a runner connected to the old
// one.
TweenRunner& runner_for(SceneTree& tree) {
    auto& map = runners();
    auto it = map.find(&tree);
    if (it != map.end()) return *it->second;
    auto& slot = map[&tree];
    slot = std::make_unique<TweenRunner>(tree);
    // The tree's root leaves last; its runner goes with it.
    SceneTree* key = &tree;
    tree.root()->tree_exiting.connect([key] { runners().erase(key); });
    return *slot;
}

template <class T>
T lerp_value(const T& a, const T& b, double t) {
    if constexpr (std::is_same_v<T, double>) return a + (b - a) * t;
    else return a.lerp(b, t);
}
}  // namespace

Tween::Tween(Node& owner) : _owner(&owner) {}
Tween::~Tween() = default;

std::shared_ptr<Tween> Tween::create(Node& owner) {
    std::shared_ptr<Tween> t(new Tween(owner));
    if (SceneTree* tree = owner.tree()) runner_for(*tree).add(t);
    else log_warning("A tween was made for \"%s\", which is outside any tree; it will not run.", owner.name().c_str());
    return t;
}

// The calls A, parallel(), B, C give the groups 0, 0 and 1. A parallel() before the first step has
// nothing to join and is simply used up. The returned reference is good only until the next step
// is added, since the vector may move its elements.
Tween::Step& Tween::add_step() {
    Step s;
    if (_join_next && _group_count > 0) s.group = _group_count - 1;
    else s.group = _group_count++;
    _join_next = false;
    _steps.push_back(std::move(s));
    return _steps.back();
}

Tween& Tween::tween_float(std::function<void(double)> set, double from, double to, double duration) {
    Step& s = add_step();
    // A negative duration becomes 0, and so does NaN, because max() keeps its first argument when
    // the comparison is false. Such a step jumps to `to` in one go.
    s.duration = std::max(0.0, duration);
    s.apply = [set = std::move(set), from, to](double t) { set(lerp_value(from, to, t)); };
    return *this;
}

Tween& Tween::tween_color(std::function<void(const Color&)> set, const Color& from, const Color& to, double duration) {
    Step& s = add_step();
    s.duration = std::max(0.0, duration);
    s.apply = [set = std::move(set), from, to](double t) { set(lerp_value(from, to, t)); };
    return *this;
}

Tween& Tween::tween_vec2(std::function<void(Vec2)> set, Vec2 from, Vec2 to, double duration) {
    Step& s = add_step();
    s.duration = std::max(0.0, duration);
    s.apply = [set = std::move(set), from, to](double t) { set(lerp_value(from, to, t)); };
    return *this;
}

// After an error the step stays in the list without actions and still takes its duration, so later
// steps keep their timing.
Tween& Tween::tween_property(Control& target, std::string_view property, TweenValue to, double duration) {
    Step& s = add_step();
    s.duration = std::max(0.0, duration);
    Handle<Control> h(&target);
    auto bad = [&] {
        log_error("A tween cannot animate \"%.*s\" of \"%s\" with that kind of value.", static_cast<int>(property.size()),
                  property.data(), target.name().c_str());
    };
    auto bind = [&](auto get, auto set) {
        using V = std::decay_t<decltype(get(target))>;
        if (!std::holds_alternative<V>(to)) {
            bad();
            return;
        }
        // `start` and `apply` are separate closures, so the start value sits in shared storage.
        // `start` fills it again in each loop: a rotation tweened to 2 begins the second loop at 2
        // unless something turned it back.
        auto from = std::make_shared<V>();
        V end = std::get<V>(to);
        s.start = [h, from, get] {
            if (Control* c = h.get()) *from = get(*c);
        };
        s.apply = [h, from, end, set](double t) {
            if (Control* c = h.get()) set(*c, lerp_value(*from, end, t));
        };
    };
    if (property == "modulate") {
        bind([](Control& c) { return c.modulate(); }, [](Control& c, const Color& v) { c.set_modulate(v); });
    } else if (property == "modulate:a") {
        bind([](Control& c) { return c.modulate().a; },
             [](Control& c, double v) { c.set_modulate(c.modulate().with_alpha(v)); });
    } else if (property == "self_modulate") {
        bind([](Control& c) { return c.self_modulate(); }, [](Control& c, const Color& v) { c.set_self_modulate(v); });
    } else if (property == "self_modulate:a") {
        bind([](Control& c) { return c.self_modulate().a; },
             [](Control& c, double v) { c.set_self_modulate(c.self_modulate().with_alpha(v)); });
    } else if (property == "position") {
        bind([](Control& c) { return c.position(); }, [](Control& c, Vec2 v) { c.set_position(v); });
    } else if (property == "scale") {
        bind([](Control& c) { return c.scale(); }, [](Control& c, Vec2 v) { c.set_scale(v); });
    } else if (property == "size") {
        bind([](Control& c) { return c.size(); }, [](Control& c, Vec2 v) { c.set_size(v); });
    } else if (property == "rotation") {
        bind([](Control& c) { return c.rotation(); }, [](Control& c, double v) { c.set_rotation(v); });
    } else {
        log_error("A tween cannot animate \"%.*s\": no such property.", static_cast<int>(property.size()),
                  property.data());
    }
    return *this;
}

Tween& Tween::tween_interval(double duration) {
    add_step().duration = std::max(0.0, duration);
    return *this;
}

Tween& Tween::tween_callback(std::function<void()> callback) {
    // A callback step keeps duration 0, so it fires once its delay has passed, one time in each
    // loop.
    add_step().callback = std::move(callback);
    return *this;
}

Tween& Tween::parallel() {
    _join_next = true;
    return *this;
}

Tween& Tween::set_ease(Ease ease) {
    if (!_steps.empty()) _steps.back().ease = ease;
    return *this;
}

Tween& Tween::set_delay(double seconds) {
    // An infinite delay would keep the step's group open forever.
    if (!_steps.empty() && std::isfinite(seconds)) _steps.back().delay = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::set_loops(int loops) {
    _loops = std::max(0, loops);
    return *this;
}

void Tween::kill() { _alive = false; }

void Tween::restart() {
    for (Step& s : _steps) s.started = s.ended = false;
    _current_group = 0;
    _group_elapsed = 0;
}

bool Tween::advance(double delta) {
    if (!is_valid()) return false;
    if (_paused) return true;
    auto self = shared_from_this();  // a callback may drop the last outside reference
    _total_elapsed += delta;
    _group_elapsed += delta;
    int empty_loops = 0;
    while (_alive && !_done) {
        if (_current_group >= _group_count) {
            ++_loops_done;
            loop_finished.emit(_loops_done);
            if (_loops != 0 && _loops_done >= _loops) {
                _done = true;
                finished.emit();
                return false;
            }
            // A loop that takes no time would spin forever within one frame.
            if (++empty_loops > 1 && _group_elapsed <= 0) return true;
            // restart() zeroes the group clock; putting the excess back keeps loops in time: a 0.5
            // s loop that ends at 0.6 s starts the next with 0.1 s.
            double carry = _group_elapsed;
            restart();
            _group_elapsed = carry;
            // Without steps there is nothing to repeat, so the tween finishes after one loop even
            // when more, or endless ones, were asked for.
            if (_group_count == 0) {
                _done = true;
                finished.emit();
                return false;
            }
            continue;
        }
        bool group_done = true;
        double group_length = 0;
        for (Step& s : _steps) {
            if (s.group != _current_group) continue;
            double length = s.delay + s.duration;
            group_length = std::max(group_length, length);
            if (s.ended) continue;
            double local = _group_elapsed - s.delay;
            if (local < 0) {
                group_done = false;
                continue;
            }
            if (!s.started) {
                s.started = true;
                if (s.start) s.start();
            }
            // Zero duration is handled apart to avoid dividing by zero; min() makes an overrun
            // land exactly on 1, so the step ends on its full value.
            double t = s.duration > 0 ? std::min(1.0, local / s.duration) : 1.0;
            if (s.apply) s.apply(apply_ease(s.ease, t));
            if (s.callback && t >= 1.0) s.callback();
            // The setter or callback may have killed the tween; leaving at once skips the
            // remaining steps and `finished`.
            if (!_alive) return false;
            if (t >= 1.0) s.ended = true;
            else group_done = false;
        }
        if (!group_done) return true;
        // Unused time flows into the next group: with two groups of 0.2 s, a delta of 0.3 s ends
        // the first and puts the second at 0.1 s, halfway.
        _group_elapsed -= group_length;
        ++_current_group;
    }
    return false;
}
