/*
 * Checks a machine that moves between named states along a table of allowed destinations.
 * configure() takes a typed table and configure_from_value() takes loose data; both check the
 * whole graph before replacing anything. transition_to() then either moves and emits
 * state_changed, or stays and emits transition_rejected, while can_transition_to() just answers. A
 * machine that is not configured refuses without a signal.
 */
#include <gtest/gtest.h>

#include <vector>

#include "addons/keelwork/modules/logic/kw_state_machine.h"

namespace {

using Table = KWStateMachine::Table;

// Each pair holds the state at the time of the call and the state asked for. The lambdas keep this
// object's address, so it must outlive the moves it records.
struct Log {
    std::vector<std::pair<Name, Name>> changes, rejections;
    void listen(KWStateMachine& m) {
        m.state_changed.connect([this](Name a, Name b) { changes.emplace_back(a, b); });
        m.transition_rejected.connect([this](Name a, Name b) { rejections.emplace_back(a, b); });
    }
};

// The order of the lists matters: aiming names flight before ready, and a test below expects them
// back that way.
const Table ROUND = {{"ready", {"aiming"}}, {"aiming", {"flight", "ready"}}, {"flight", {"resolving"}},
                     {"resolving", {"ready"}}};

TEST(KWStateMachine, ANewOrRefusedMachineMovesNowhere) {
    KWStateMachine m;
    Log log;
    log.listen(m);
    EXPECT_FALSE(m.is_configured());
    EXPECT_TRUE(m.get_state().empty());
    EXPECT_FALSE(m.configure(Name(), ROUND));
    EXPECT_FALSE(m.is_configured());
    EXPECT_FALSE(m.transition_to("ready"));
    EXPECT_FALSE(m.can_transition_to("ready"));
    EXPECT_TRUE(m.get_allowed_transitions().empty());
    // transition_to() returned false above, yet nothing is announced, since there is no current
    // state to reject from.
    EXPECT_TRUE(log.rejections.empty());
}

TEST(KWStateMachine, BadGraphsAreRefusedWholeAndLeaveTheMachineAsItWas) {
    // Both fields are loose values because most of these mistakes cannot be written in the typed
    // table.
    struct Case {
        const char* what;
        Value initial;
        Value table;
    };
    const Case cases[] = {
        {"empty initial", "", Value{{"idle", Value::array({"running"})}}},
        {"numeric initial", 3, Value{{"idle", Value::array({"running"})}}},
        {"empty key", "idle", Value{{"", Value::array({"idle"})}, {"idle", Value::array()}}},
        {"name in place of a list", "idle", Value{{"idle", "running"}}},
        {"text in place of a list", "idle", Value{{"idle", Value::array({"running"})}, {"running", "idle"}}},
        {"empty destination", "idle", Value{{"idle", Value::array({""})}}},
        {"numeric destination", "idle", Value{{"idle", Value::array({"running", 7})}}},
        {"state that lists itself", "idle", Value{{"idle", Value::array({"running", "idle"})}}},
        {"table that is a list", "idle", Value::array({"idle", "running"})},
        {"invalid text", "idle", Value{{"idle", Value::array({"\xFF"})}}},
    };
    for (const Case& c : cases) {
        KWStateMachine fresh;
        // Without strict mode an undeclared destination such as "running" is accepted, so the
        // refusal must come from the mistake the row names.
        EXPECT_FALSE(fresh.configure_from_value(c.initial, c.table)) << c.what;
        EXPECT_FALSE(fresh.is_configured()) << c.what;

        KWStateMachine running;
        ASSERT_TRUE(running.configure("idle", Table{{"idle", {"running"}}, {"running", {"idle"}}}, true));
        // Moving away from the initial state first makes a refused call that resets the machine
        // visible. The later move back to "idle" works only if the old table is still in place.
        ASSERT_TRUE(running.transition_to("running"));
        EXPECT_FALSE(running.configure_from_value(c.initial, c.table, true)) << c.what;
        EXPECT_EQ(running.get_state(), Name("running")) << c.what;
        EXPECT_TRUE(running.is_strict()) << c.what;
        EXPECT_TRUE(running.transition_to("idle")) << c.what;
    }
    // The typed form refuses the same mistakes it can express.
    KWStateMachine m;
    // The three mistakes are an empty state name, an empty destination and a state that lists
    // itself.
    EXPECT_FALSE(m.configure("idle", Table{{Name(), {"idle"}}}));
    EXPECT_FALSE(m.configure("idle", Table{{"idle", {Name()}}}));
    EXPECT_FALSE(m.configure("idle", Table{{"idle", {"idle"}}}));
    EXPECT_FALSE(m.is_configured());
}

TEST(KWStateMachine, StrictModeNeedsEveryStateDeclaredAndPermissiveMakesThemTerminal) {
    const Table loose = {{"idle", {"done"}}};
    KWStateMachine strict;
    // Here "done" appears only as a destination, which strict mode refuses; next, "start" is an
    // initial state the table does not declare. An empty list is enough to declare a state with no
    // way out.
    EXPECT_FALSE(strict.configure("idle", loose, true));
    EXPECT_FALSE(strict.configure("start", Table{{"idle", {"done"}}, {"done", {}}}, true));
    EXPECT_TRUE(strict.configure("idle", Table{{"idle", {"done"}}, {"done", {}}}, true));

    KWStateMachine permissive;
    ASSERT_TRUE(permissive.configure("idle", loose));
    EXPECT_TRUE(permissive.transition_to("done"));
    EXPECT_TRUE(permissive.get_allowed_transitions().empty());
    EXPECT_FALSE(permissive.transition_to("idle"));
    // An undeclared initial state is terminal too.
    ASSERT_TRUE(permissive.configure("limbo", loose));
    EXPECT_TRUE(permissive.get_allowed_transitions().empty());
}

TEST(KWStateMachine, MovesFollowTheTableInItsOrder) {
    KWStateMachine m;
    ASSERT_TRUE(m.configure("ready", ROUND));
    EXPECT_EQ(m.get_state(), Name("ready"));
    EXPECT_FALSE(m.can_transition_to("resolving"));
    EXPECT_FALSE(m.transition_to("resolving"));
    EXPECT_EQ(m.get_state(), Name("ready"));
    EXPECT_TRUE(m.transition_to("aiming"));
    EXPECT_EQ(m.get_allowed_transitions(), (std::vector<Name>{"flight", "ready"}));
    auto copy = m.get_allowed_transitions();
    copy.clear();
    // The caller gets its own list, so clearing the copy leaves the machine's table alone.
    EXPECT_EQ(m.get_allowed_transitions().size(), 2u);
    EXPECT_TRUE(m.transition_to("flight"));

    // From data, with a destination listed twice.
    KWStateMachine d;
    ASSERT_TRUE(d.configure_from_value("a", Value{{"a", Value::array({"b", "c", "b"})}, {"b", Value::array()}}));
    // The second "b" is dropped and the first keeps its place. "c" is never declared, which is
    // fine without strict mode.
    EXPECT_EQ(d.get_allowed_transitions(), (std::vector<Name>{"b", "c"}));
}

TEST(KWStateMachine, EveryMoveAndEveryRefusalIsAnnouncedOnce) {
    KWStateMachine m;
    Log log;
    log.listen(m);
    ASSERT_TRUE(m.configure("ready", Table{{"ready", {"playing"}}, {"playing", {"over"}}, {"over", {"ready"}}}));
    // Configuring sets the first state without announcing it, so listeners hear moves and not the
    // setup.
    EXPECT_TRUE(log.changes.empty());
    EXPECT_TRUE(m.transition_to("playing"));
    ASSERT_EQ(log.changes.size(), 1u);
    EXPECT_EQ(log.changes[0], std::make_pair(Name("ready"), Name("playing")));
    // Asking for the current state is refused like any other unlisted move, because no state may
    // list itself.
    EXPECT_FALSE(m.transition_to("playing"));
    EXPECT_FALSE(m.transition_to("nowhere"));
    EXPECT_EQ(log.changes.size(), 1u);
    ASSERT_EQ(log.rejections.size(), 2u);
    EXPECT_EQ(log.rejections[0], std::make_pair(Name("playing"), Name("playing")));
    EXPECT_EQ(log.rejections[1], std::make_pair(Name("playing"), Name("nowhere")));
    EXPECT_FALSE(m.can_transition_to("ready"));
    EXPECT_EQ(log.rejections.size(), 2u);  // asking announces nothing

    // A reconfiguration puts the machine in the new initial state.
    ASSERT_TRUE(m.configure("over", Table{{"over", {"ready"}}}));
    // A new configuration needs no allowed move: the machine leaves "playing" for "over" directly.
    EXPECT_EQ(m.get_state(), Name("over"));
}

TEST(KWStateMachine, AListenerMayMoveTheMachineOn) {
    KWStateMachine m;
    ASSERT_TRUE(m.configure("a", Table{{"a", {"b"}}, {"b", {"c"}}, {"c", {}}}));
    std::vector<Name> seen;
    m.state_changed.connect([&](Name, Name now) {
        seen.push_back(now);
        // This runs inside transition_to("b"). The state must already be "b" when the signal goes
        // out, or the move to "c" would be judged from "a" and refused. The outer call still
        // returns true although the machine ends in "c", so true means that the move happened, not
        // that its target is still the current state.
        if (now == Name("b")) m.transition_to("c");
    });
    EXPECT_TRUE(m.transition_to("b"));
    EXPECT_EQ(m.get_state(), Name("c"));
    EXPECT_EQ(seen, (std::vector<Name>{"b", "c"}));
}

}  // namespace
