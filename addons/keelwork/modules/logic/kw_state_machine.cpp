/*
 * Checks a whole transition graph before adopting it, then moves one current state along its
 * edges. Graphs from data are first turned into a Table and go through the same configure as
 * graphs from code, so the rules on self-loops, duplicates and strictness live in one place. Moves
 * and queries both rest on the destinations listed for the current state.
 */
#include "addons/keelwork/modules/logic/kw_state_machine.h"

#include <algorithm>

namespace {
// A state from data: a non-empty text of valid UTF-8.
bool read_state(const Value& v, Name& out) {
    if (!v.is_string()) return false;
    const std::string& text = v.get_ref<const std::string&>();
    if (text.empty() || !is_valid_utf8(text)) return false;
    out = Name(text);
    return true;
}
}  // namespace

bool KWStateMachine::configure(Name initial, const Table& transitions, bool strict) {
    if (initial.empty()) return false;
    // Built aside and moved into _table only after the last check, so a false return leaves the
    // running graph and state untouched.
    std::unordered_map<Name, std::vector<Name>> table;
    for (const auto& [source, destinations] : transitions) {
        if (source.empty()) return false;
        std::vector<Name> unique;
        for (Name dest : destinations) {
            if (dest.empty() || dest == source) return false;
            if (std::find(unique.begin(), unique.end(), dest) == unique.end()) unique.push_back(dest);
        }
        table.emplace(source, std::move(unique));
    }
    if (strict) {
        if (!table.contains(initial)) return false;
        // Needs the finished table, since a destination may have its own entry later in the order.
        // With A to B, B must be a key, though its list may be empty.
        for (const auto& [source, destinations] : table)
            for (Name dest : destinations)
                if (!table.contains(dest)) return false;
    }
    _table = std::move(table);
    _strict = strict;
    // Reconfiguring restarts at initial wherever the machine stood, and emits no state_changed.
    _state = initial;
    _configured = true;
    return true;
}

bool KWStateMachine::configure_from_value(const Value& initial, const Value& transitions, bool strict) {
    Name first;
    if (!read_state(initial, first) || !transitions.is_object()) return false;
    Table table;
    for (const auto& [key, list] : transitions.items()) {
        Name source;
        if (!read_state(Value(key), source) || !list.is_array()) return false;
        // The lookup creates the entry even when the list is empty, which is how a terminal state
        // satisfies the strict check.
        std::vector<Name>& destinations = table[source];
        for (const Value& entry : list) {
            Name dest;
            if (!read_state(entry, dest)) return false;
            destinations.push_back(dest);
        }
    }
    return configure(first, table, strict);
}

const std::vector<Name>* KWStateMachine::destinations_of(Name state) const {
    auto it = _table.find(state);
    return it == _table.end() ? nullptr : &it->second;
}

bool KWStateMachine::can_transition_to(Name state) const {
    if (!_configured) return false;
    // Null when the current state has no entry, which counts as no moves allowed.
    const std::vector<Name>* allowed = destinations_of(_state);
    return allowed && std::find(allowed->begin(), allowed->end(), state) != allowed->end();
}

bool KWStateMachine::transition_to(Name state) {
    if (!_configured) return false;
    if (!can_transition_to(state)) {
        transition_rejected.emit(_state, state);
        return false;
    }
    Name previous = _state;
    // Changed before the emit, so a listener calling get_state sees the new state.
    _state = state;
    state_changed.emit(previous, state);
    return true;
}

std::vector<Name> KWStateMachine::get_allowed_transitions() const {
    if (!_configured) return {};
    const std::vector<Name>* allowed = destinations_of(_state);
    return allowed ? *allowed : std::vector<Name>{};
}
