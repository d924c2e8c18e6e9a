#pragma once
// Typed signals. Receivers derive from sigc::trackable and connect member functions
// (sigc::mem_fun) or lambdas through sigc::track_object(lambda, *this), so a destroyed receiver is
// disconnected; never connect a bare lambda that captures `this`.
#include <cstddef>
#include <list>

#include <sigc++/sigc++.h>

template <class... Args>
using Signal = sigc::signal<void(Args...)>;

using Connection = sigc::connection;
using Trackable = sigc::trackable;

// A signal emitted every frame. sigc::signal allocates a list node on every emission; this one
// keeps its slots in a list of its own and emits without allocating. Slots connected during an
// emission run in the same emission; disconnected or dead slots are dropped once it is over.
template <class... Args>
class FrameSignal {
public:
    using Slot = sigc::slot<void(Args...)>;

    FrameSignal() = default;
    FrameSignal(const FrameSignal&) = delete;
    FrameSignal& operator=(const FrameSignal&) = delete;

    Connection connect(Slot slot) {
        _slots.push_back(std::move(slot));
        return Connection(_slots.back());
    }

    void emit(Args... args) {
        ++_depth;
        for (auto& slot : _slots)
            if (!slot.empty() && !slot.blocked()) slot(args...);
        if (--_depth == 0) _slots.remove_if([](const Slot& s) { return s.empty(); });
    }

    std::size_t size() const {
        std::size_t n = 0;
        for (const auto& s : _slots)
            if (!s.empty()) ++n;
        return n;
    }

private:
    std::list<Slot> _slots;
    int _depth = 0;
};
