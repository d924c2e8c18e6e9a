#pragma once
// A small state machine for the flow of a round: named states, the moves each state allows, one
// current state, and an announcement of every move and every refused move. A graph that breaks
// a rule is refused whole and leaves a running machine on its earlier graph.
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/name.h"
#include "platform/core/signal.h"
#include "platform/core/value.h"

class KWStateMachine {
public:
    using Table = std::map<Name, std::vector<Name>>;

    KWStateMachine() = default;
    KWStateMachine(const KWStateMachine&) = delete;
    KWStateMachine& operator=(const KWStateMachine&) = delete;

    // Strict: every destination and the initial state need an entry of their own. Permissive:
    // such a state is terminal. Refused (false, nothing changed) for an empty name anywhere or a
    // state that lists itself. A destination listed twice counts once.
    bool configure(Name initial, const Table& transitions, bool strict = false);
    // The same from data: `initial` a text, `transitions` an object of lists of texts. Anything
    // else (a number for a state, a single name in place of a list) refuses the graph.
    bool configure_from_value(const Value& initial, const Value& transitions, bool strict = false);

    bool is_configured() const { return _configured; }
    bool is_strict() const { return _strict; }
    // The current state; empty before the first successful configure.
    Name get_state() const { return _state; }

    // Moves along an edge of the table; anything else (staying put included) is refused and
    // announced through transition_rejected. An unconfigured machine refuses silently.
    bool transition_to(Name state);
    bool can_transition_to(Name state) const;
    // The current state's destinations in the table's order (a copy).
    std::vector<Name> get_allowed_transitions() const;

    Signal<Name, Name> state_changed;        // (previous, current)
    Signal<Name, Name> transition_rejected;  // (current, requested)

private:
    const std::vector<Name>* destinations_of(Name state) const;

    std::unordered_map<Name, std::vector<Name>> _table;
    Name _state;
    bool _strict = false;
    bool _configured = false;
};
