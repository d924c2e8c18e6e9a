#pragma once
// The bookkeeping of an object pool: instances it made, idle or handed out, held by weak
// handles so that an instance destroyed elsewhere stops counting at once. `H` is a weak handle
// whose get() answers the instance, or null once it is gone. KWObjectPool is the node over it.
#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

template <class H>
class KWObjectPoolCore {
public:
    using Instance = std::remove_pointer_t<decltype(std::declval<const H&>().get())>;

    // Forgets the instances destroyed since the last look.
    void prune() {
        std::erase_if(_idle, [](const H& h) { return !h.get(); });
        std::erase_if(_in_use, [](const H& h) { return !h.get(); });
    }

    // The instance given back last moves to the in-use list, whose entry is answered (valid
    // until the lists change); null when no idle one lives.
    H* take_idle() {
        prune();
        if (_idle.empty()) return nullptr;
        _in_use.push_back(std::move(_idle.back()));
        _idle.pop_back();
        return &_in_use.back();
    }

    void add_idle(H h) { _idle.push_back(std::move(h)); }
    void add_in_use(H h) { _in_use.push_back(std::move(h)); }

    // Moves a handed-out instance to the idle list and answers its handle; none for null, an
    // instance this pool did not make, or one that is idle already.
    H* give_back(const Instance* instance) {
        if (!instance) return nullptr;
        auto it = std::find_if(_in_use.begin(), _in_use.end(), [&](const H& h) { return h.get() == instance; });
        if (it == _in_use.end()) return nullptr;
        _idle.push_back(std::move(*it));
        _in_use.erase(it);
        return &_idle.back();
    }

    int available_count() const { return alive(_idle); }
    int in_use_count() const { return alive(_in_use); }
    int total_size() const { return available_count() + in_use_count(); }

private:
    static int alive(const std::vector<H>& list) {
        return static_cast<int>(std::count_if(list.begin(), list.end(), [](const H& h) { return h.get() != nullptr; }));
    }

    std::vector<H> _idle;
    std::vector<H> _in_use;
};
