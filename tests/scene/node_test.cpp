/*
 * Checks the rules that scene nodes follow in a SceneTree: notice order, path lookup, pause modes,
 * delayed freeing and scene changes. Most tests build a small tree under the fixture's root,
 * advance it with frame() and then look at counters, handles or the shared event list. Work put
 * off by queue_free, call_deferred and change_scene takes effect within frame(), so what is
 * checked before and after that call differs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/scene/scene_registry.h"
#include "platform/scene/scene_tree.h"
#include "platform/scene/timer.h"

namespace {

// Shared by all probes so that the order between different nodes can be seen. It outlives each
// test, hence the clearing in SetUp and again before a step whose notices are checked alone.
std::vector<std::string> g_events;

struct Probe : Node {
    explicit Probe(std::string n) : Node(std::move(n)) {}
    int processed = 0;
    void _enter_tree() override { g_events.push_back("enter " + name()); }
    void _ready() override { g_events.push_back("ready " + name()); }
    void _exit_tree() override { g_events.push_back("exit " + name()); }
    void _process(double) override { ++processed; }
};

std::unique_ptr<Probe> probe(const char* name) { return std::make_unique<Probe>(name); }

class Scene : public ::testing::Test {
protected:
    void SetUp() override { g_events.clear(); }
    SceneTree tree;
};

TEST_F(Scene, NoticesRunInTheirFixedOrder) {
    // The whole branch is built before it joins the tree, so one add_child sets off all the
    // notices.
    auto a = probe("A");
    auto* b = a->add(probe("B"));
    b->add(probe("C"));
    a->add(probe("D"));
    tree.root()->add_child(std::move(a));
    // Entering goes parent first, while ready goes children first: C comes before B, and A is
    // last, so a node's _ready can rely on its children being ready.
    EXPECT_EQ(g_events, (std::vector<std::string>{"enter A", "enter B", "enter C", "enter D", "ready C", "ready B",
                                                  "ready D", "ready A", }));
    g_events.clear();
    tree.root()->remove_child(tree.root()->get_node("A"));
    // Exactly the reverse of the entering order A, B, C, D.
    EXPECT_EQ(g_events, (std::vector<std::string>{"exit D", "exit C", "exit B", "exit A"}));
}

TEST_F(Scene, ReadyRunsOnceAcrossReentry) {
    auto* a = tree.root()->add(probe("A"));
    // remove_child hands back ownership; holding it keeps the node alive so the same object can
    // enter again.
    auto owned = tree.root()->remove_child(a);
    g_events.clear();
    tree.root()->add_child(std::move(owned));
    EXPECT_EQ(g_events, (std::vector<std::string>{"enter A"}));
}

TEST_F(Scene, NodePaths) {
    auto* ui = tree.root()->make_child<Node>("UI");
    auto* title = ui->make_child<Node>("TitleOverlay");
    auto* play = title->make_child<Node>("PlayButton");
    EXPECT_EQ(tree.root()->get_node("UI/TitleOverlay/PlayButton"), play);
    // One step up from PlayButton is TitleOverlay, the second is UI.
    EXPECT_EQ(play->get_node("../.."), ui);
    // A leading slash starts from the root wherever the caller sits, and the root's own name may
    // be written or left out, as the next line does.
    EXPECT_EQ(play->get_node("/root/UI"), ui);
    EXPECT_EQ(play->get_node("/UI/TitleOverlay"), title);
    EXPECT_EQ(play->path_from(), "UI/TitleOverlay/PlayButton");
    EXPECT_EQ(play->path_from(ui), "TitleOverlay/PlayButton");
    EXPECT_EQ(ui->get_node("Missing/PlayButton"), nullptr);
    LogCapture log;
    EXPECT_EQ(ui->get_node_checked("TitleOverlay/Nope"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error, "TitleOverlay/Nope"), 1);
    // The node exists here but is a plain Node, so this tests the kind check rather than the
    // lookup.
    EXPECT_EQ(ui->get_node_checked_as<Timer>("TitleOverlay"), nullptr);
    EXPECT_EQ(log.count(LogLevel::Error, "not of the required kind"), 1);
}

TEST_F(Scene, ProcessModesUnderTheStop) {
    auto* pausable = tree.root()->add(probe("Pausable"));
    auto* always = tree.root()->add(probe("Always"));
    auto* when_paused = tree.root()->add(probe("WhenPaused"));
    // Keeps its default mode and so follows its parent, even though the parent becomes Always only
    // after the child was added.
    auto* inherits = always->add(probe("Child"));
    always->set_process_mode(ProcessMode::Always);
    when_paused->set_process_mode(ProcessMode::WhenPaused);
    for (Probe* p : {pausable, always, when_paused, inherits}) p->set_process(true);

    tree.frame(0.1);
    EXPECT_EQ(pausable->processed, 1);
    EXPECT_EQ(always->processed, 1);
    EXPECT_EQ(inherits->processed, 1);
    EXPECT_EQ(when_paused->processed, 0);

    tree.set_paused(true);
    tree.frame(0.1);
    EXPECT_EQ(pausable->processed, 1);
    EXPECT_EQ(always->processed, 2);
    EXPECT_EQ(inherits->processed, 2);
    EXPECT_EQ(when_paused->processed, 1);

    // A disabled node holds everything below it, whatever their own modes, stopped or not.
    auto* disabled = tree.root()->add(probe("Disabled"));
    auto* forced = disabled->add(probe("Always"));
    forced->set_process_mode(ProcessMode::Always);
    disabled->set_process_mode(ProcessMode::Disabled);
    for (Probe* p : {disabled, forced}) p->set_process(true);
    int changed = 0;
    // Connected after the modes above were set, so only the later change back to Inherit is
    // counted. It counts once, although that change also lets the child below run again.
    tree.process_mode_changed.connect([&changed](Node*) { ++changed; });
    // Ends with false, which leaves the tree running for the last frame of the test.
    for (bool paused : {true, false}) {
        tree.set_paused(paused);
        tree.frame(0.1);
    }
    EXPECT_EQ(disabled->processed, 0);
    EXPECT_EQ(forced->processed, 0);
    disabled->set_process_mode(ProcessMode::Inherit);
    EXPECT_EQ(changed, 1);
    tree.frame(0.1);
    EXPECT_EQ(disabled->processed, 1);
    EXPECT_EQ(forced->processed, 1);
}

TEST_F(Scene, QueueFreeInsideItsOwnSignalHandlerIsSafe) {
    auto* timer = tree.root()->make_child<Timer>("T");
    timer->set_one_shot(true);
    Handle<Timer> handle(timer);
    int fired = 0;
    // The handler frees the very timer that is emitting, so the node has to outlive its own signal
    // and go only afterwards.
    timer->timeout.connect([&] {
        ++fired;
        handle->queue_free();
        handle->queue_free();  // a second call does nothing
    });
    timer->start(0.05);
    // 0.1 s covers the 0.05 s wait, so this single frame fires the timer and also frees it.
    tree.frame(0.1);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(handle);
    EXPECT_EQ(tree.root()->get_node("T"), nullptr);
}

TEST_F(Scene, HandlesEmptyWhenTheNodeIsGone) {
    auto* parent = tree.root()->make_child<Node>("P");
    auto* child = parent->make_child<Node>("C");
    Handle<Node> hp(parent), hc(child);
    parent->queue_free();
    // queue_free only marks the parent; both nodes stay alive until the next frame, even one of
    // zero length.
    EXPECT_TRUE(hc);
    tree.frame(0);
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);  // freed with its parent
}

TEST_F(Scene, DeferredCallsSkipFreedOwners) {
    auto* n = tree.root()->make_child<Node>("N");
    int ran = 0;
    n->call_deferred([&] { ++ran; });
    auto* gone = tree.root()->make_child<Node>("Gone");
    // Adds 100 so that a call wrongly run for the freed node would show as 101 instead of 1.
    gone->call_deferred([&] { ran += 100; });
    // Destroys the node at once, while its deferred call is still waiting.
    tree.root()->remove_child(gone).reset();
    tree.frame(0);
    EXPECT_EQ(ran, 1);
}

TEST_F(Scene, ADeadLambdaReceiverIsDisconnected) {
    auto* emitter = tree.root()->make_child<Timer>("E");
    int hits = 0;
    {
        auto receiver = std::make_unique<Node>("R");
        // track_object ties the connection to the receiver's lifetime: the first emit counts, and
        // the one after the block finds no listener.
        emitter->timeout.connect(sigc::track_object([&hits] { ++hits; }, *receiver));
        emitter->timeout.emit();
    }
    emitter->timeout.emit();
    EXPECT_EQ(hits, 1);
}

TEST_F(Scene, ChangeSceneSwapsAtTheEndOfTheFrame) {
    tree.set_current_scene(probe("First"));
    tree.change_scene(probe("Second"));
    // The old scene stays current until the frame ends, so code running in that frame does not
    // lose its scene midway.
    EXPECT_EQ(tree.current_scene()->name(), "First");
    tree.frame(0);
    EXPECT_EQ(tree.current_scene()->name(), "Second");
    EXPECT_EQ(tree.root()->get_node("First"), nullptr);
}

TEST(SceneRegistryTest, InstantiatesRegisteredScenesOnly) {
    auto& reg = SceneRegistry::instance();
    reg.register_scene("tests/scenes/probe", [] { return std::make_unique<Node>("Probe"); }, {"assets/x.png"});
    auto made = reg.instantiate("tests/scenes/probe");
    ASSERT_TRUE(made);
    EXPECT_EQ(made->name(), "Probe");
    EXPECT_EQ(reg.preloads("tests/scenes/probe"), std::vector<std::string>{"assets/x.png"});
    LogCapture log;
    // An unknown path gives null and one warning that names it.
    EXPECT_FALSE(reg.instantiate("tests/scenes/none"));
    EXPECT_EQ(log.count(LogLevel::Warning, "tests/scenes/none"), 1);
    reg.unregister_scene("tests/scenes/probe");
}

}  // namespace
