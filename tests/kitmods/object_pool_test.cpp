#include <gtest/gtest.h>

#include <memory>

#include "addons/keelwork/modules/effects/kw_drawn_node_2d.h"
#include "addons/keelwork/modules/logic/kw_object_pool.h"
#include "addons/keelwork/modules/motion/kw_drag_shot_component.h"
#include "platform/physics/circle_shape_2d.h"
#include "platform/physics/collision_shape_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_root.h"

namespace {

// A pooled thing that counts its frames, with a child that does too.
struct Puff : Node {
    Puff() : Node("Puff") {
        set_process(true);
        make_child<Counter>();
    }
    struct Counter : Node {
        Counter() : Node("Spark") { set_process(true); }
        int frames = 0;
        void _process(double) override { ++frames; }
    };
    int frames = 0;
    void _process(double) override { ++frames; }
    int spark_frames() { return get_node_as<Counter>("Spark")->frames; }
};

class KWObjectPoolTest : public ::testing::Test {
protected:
    KWObjectPool* pool_in_tree(int initial, int maximum, bool with_scene = true) {
        auto pool = std::make_unique<KWObjectPool>();
        if (with_scene) pool->set_pooled_scene([] { return std::make_unique<Puff>(); });
        pool->set_initial_size(initial);
        pool->set_maximum_size(maximum);
        return tree.root()->add(std::move(pool));
    }
    void counts(KWObjectPool* pool, int available, int in_use) {
        EXPECT_EQ(pool->get_available_count(), available);
        EXPECT_EQ(pool->get_in_use_count(), in_use);
        EXPECT_EQ(pool->get_total_size(), available + in_use);
    }
    SceneTree tree;
};

TEST_F(KWObjectPoolTest, APoolWithoutASceneMakesNothing) {
    KWObjectPool* pool = pool_in_tree(3, 5, false);
    EXPECT_EQ(pool->acquire(), nullptr);
    counts(pool, 0, 0);
}

TEST_F(KWObjectPoolTest, WarmsUpAndHoldsItsMaximum) {
    KWObjectPool* pool = pool_in_tree(1, 2);
    counts(pool, 1, 0);
    Node* first = pool->acquire();
    Node* second = pool->acquire();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(pool->acquire(), nullptr);
    EXPECT_TRUE(pool->release(first));
    counts(pool, 1, 1);

    // The warm-up never passes the maximum, and entering again only tops it up.
    auto big = std::make_unique<KWObjectPool>();
    big->set_pooled_scene([] { return std::make_unique<Puff>(); });
    big->set_initial_size(10);
    big->set_maximum_size(4);
    KWObjectPool* capped = tree.root()->add(std::move(big));
    counts(capped, 4, 0);
    auto owned = tree.root()->remove_child(capped);
    tree.root()->add_child(std::move(owned));
    counts(capped, 4, 0);
}

TEST_F(KWObjectPoolTest, InstancesDestroyedElsewhereStopCounting) {
    KWObjectPool* pool = pool_in_tree(2, 3);
    counts(pool, 2, 0);
    Node* a = pool->acquire();
    Node* b = pool->acquire();
    counts(pool, 0, 2);
    a->queue_free();
    tree.frame(0.016);
    counts(pool, 0, 1);
    EXPECT_NE(pool->acquire(), nullptr);
    EXPECT_NE(pool->acquire(), nullptr);
    EXPECT_EQ(pool->acquire(), nullptr);
    counts(pool, 0, 3);

    EXPECT_FALSE(pool->release(nullptr));
    EXPECT_FALSE(pool->release(pool));
    Node stranger;
    EXPECT_FALSE(pool->release(&stranger));
    EXPECT_TRUE(pool->release(b));
    EXPECT_FALSE(pool->release(b));

    // The one given back is handed out next, before anything new is made.
    EXPECT_EQ(pool->acquire(), b);
    EXPECT_TRUE(pool->release(b));
    counts(pool, 1, 2);
    b->queue_free();
    tree.frame(0.016);
    counts(pool, 0, 2);
    EXPECT_NE(pool->acquire(), nullptr);
    counts(pool, 0, 3);
}

TEST_F(KWObjectPoolTest, IdleInstancesAreOutOfPlayUntilHandedOut) {
    KWObjectPool* pool = pool_in_tree(1, 2);
    auto* puff = dynamic_cast<Puff*>(pool->child(0));
    ASSERT_NE(puff, nullptr);
    tree.frame(0.016);
    EXPECT_EQ(puff->frames, 0);
    EXPECT_EQ(puff->spark_frames(), 0);

    ASSERT_EQ(pool->acquire_as<Puff>(), puff);
    tree.frame(0.016);
    EXPECT_EQ(puff->frames, 1);
    EXPECT_EQ(puff->spark_frames(), 1);

    // A host may move an instance anywhere; given back, it waits under the pool again.
    Node* world = tree.root()->make_child<Node>("World");
    world->add_child(pool->remove_child(puff));
    EXPECT_TRUE(pool->release(puff));
    EXPECT_EQ(puff->parent(), pool);
    tree.frame(0.016);
    EXPECT_EQ(puff->frames, 1);
    EXPECT_EQ(puff->spark_frames(), 1);
}

TEST_F(KWObjectPoolTest, AnInstanceQueuedForFreeingIsGoneAtOnce) {
    // Idle or handed out, it stops counting in the same frame and is never handed out again:
    // the frame's end frees it under whoever would hold it.
    for (bool idle : {true, false}) {
        SCOPED_TRACE(idle ? "idle" : "in use");
        KWObjectPool* pool = pool_in_tree(1, 2);
        Node* doomed = idle ? pool->child(0) : pool->acquire();
        ASSERT_NE(doomed, nullptr);
        doomed->queue_free();
        counts(pool, 0, 0);
        EXPECT_FALSE(pool->release(doomed));
        Node* fresh = pool->acquire();
        Node* second = pool->acquire();
        EXPECT_NE(fresh, doomed);
        EXPECT_NE(second, doomed);
        EXPECT_NE(second, nullptr);  // the doomed one's place under the maximum is free again
        counts(pool, 0, 2);
        tree.frame(0.016);
        counts(pool, 0, 2);
        tree.root()->remove_child(pool).reset();
    }
    // A pool on its way out hands out nothing: everything it holds goes with it.
    KWObjectPool* leaving = pool_in_tree(1, 3);
    leaving->queue_free();
    EXPECT_EQ(leaving->acquire(), nullptr);
    EXPECT_EQ(leaving->get_total_size(), 0);
    tree.frame(0.016);
}

// A pooled ball as a game makes it: a body with a shape and a look, a tap target, a drag shot,
// and two parts the game had switched off before the ball was given back.
struct Ball : RigidBody2D {
    Ball() : RigidBody2D("Ball") {
        set_position({300, 300});
        make_child<CollisionShape2D>(std::make_shared<CircleShape2D>(20.0))->set_name("Shape");
        auto* sensor = make_child<CollisionShape2D>(std::make_shared<CircleShape2D>(40.0));
        sensor->set_name("Sensor");
        sensor->set_disabled(true);
        make_child<KWDrawnNode2D>("Look");
        auto* tap = make_child<Button>("Tap", "Tap");
        tap->set_rect({600, 600, 200, 200});
        tap->pressed.connect([this] { ++taps; });
        make_child<Control>("Badge")->hide();
        make_child<KWDragShotComponent>()->projectile_path = "..";
        make_child<Puff>();
    }
    int taps = 0;
    CollisionShape2D* shape(const char* name) { return get_node_as<CollisionShape2D>(name); }
    int frames() { return get_node_as<Puff>("Puff")->frames; }
};

class KWObjectPoolPlayTest : public ::testing::Test {
protected:
    KWObjectPoolPlayTest() : ui(tree) {
        world = tree.root()->make_child<PhysicsWorld>();
        auto made = std::make_unique<KWObjectPool>();
        made->set_pooled_scene([] { return std::make_unique<Ball>(); });
        made->set_initial_size(1);
        pool = world->add(std::move(made));
        ball = dynamic_cast<Ball*>(pool->child(0));
    }
    void frame(std::initializer_list<InputEvent> events = {}) {
        for (const auto& e : events) ui.dispatch(e);
        tree.frame(1.0 / 60);
    }
    void tap(Vec2 at) {
        frame({InputEvent::pointer(InputType::PointerPress, at), InputEvent::pointer(InputType::PointerRelease, at)});
    }
    // Whether the ball is in play, switch by switch.
    struct Play {
        bool shown, drawn, moving, colliding, aimable, processing;
    };
    Play play() {
        return {ball->get_node_as<Control>("Tap")->is_visible_in_tree(), ball->get_node_as<KWDrawnNode2D>("Look")->is_visible(),
                !ball->is_frozen(), !ball->shape("Shape")->is_disabled(),
                ball->get_node_as<KWDragShotComponent>("KWDragShotComponent")->is_enabled(), ball->can_process()};
    }
    void expect_play(bool in_play) {
        Play p = play();
        EXPECT_EQ(p.shown, in_play);
        EXPECT_EQ(p.drawn, in_play);
        EXPECT_EQ(p.moving, in_play);
        EXPECT_EQ(p.colliding, in_play);
        EXPECT_EQ(p.aimable, in_play);
        EXPECT_EQ(p.processing, in_play);
        // What the game had switched off stays off either way.
        EXPECT_TRUE(ball->shape("Sensor")->is_disabled());
        EXPECT_FALSE(ball->get_node_as<Control>("Badge")->is_visible());
    }

    SceneTree tree;
    UiRoot ui;
    PhysicsWorld* world = nullptr;
    KWObjectPool* pool = nullptr;
    Ball* ball = nullptr;
};

TEST_F(KWObjectPoolPlayTest, AnIdleBallIsOutOfPlayAndComesBackAsItWasReleased) {
    ASSERT_NE(ball, nullptr);
    expect_play(false);
    // Parked: it does not fall, count frames, press or take an aim.
    for (int i = 0; i < 10; ++i) frame();
    tap({700, 700});
    frame({InputEvent::pointer(InputType::PointerPress, {300, 300})});
    EXPECT_EQ(ball->position(), Vec2(300, 300));
    EXPECT_EQ(ball->frames(), 0);
    EXPECT_EQ(ball->taps, 0);
    EXPECT_FALSE(ball->get_node_as<KWDragShotComponent>("KWDragShotComponent")->is_aiming());
    frame({InputEvent::pointer(InputType::PointerRelease, {300, 300})});

    ASSERT_EQ(pool->acquire(), ball);
    expect_play(true);
    EXPECT_EQ(ball->process_mode(), ProcessMode::Inherit);
    for (int i = 0; i < 10; ++i) frame();
    tap({700, 700});
    EXPECT_GT(ball->position().y, 300);
    EXPECT_GT(ball->frames(), 0);
    EXPECT_EQ(ball->taps, 1);

    // Given back mid-aim and frozen by the game (a ball waiting for its shot), it comes back
    // frozen, and its aim is over.
    ball->set_frozen(true);
    auto* shot = ball->get_node_as<KWDragShotComponent>("KWDragShotComponent");
    frame({InputEvent::pointer(InputType::PointerPress, ball->global_position())});
    ASSERT_TRUE(shot->is_aiming());
    EXPECT_TRUE(pool->release(ball));
    EXPECT_FALSE(shot->is_aiming());
    frame({InputEvent::pointer(InputType::PointerRelease, ball->global_position())});
    ASSERT_EQ(pool->acquire(), ball);
    EXPECT_TRUE(ball->is_frozen());
    EXPECT_TRUE(shot->is_enabled());
    frame({InputEvent::pointer(InputType::PointerPress, ball->global_position())});
    EXPECT_TRUE(shot->is_aiming());
}

TEST_F(KWObjectPoolTest, MakesNewInstancesOnlyInTheTree) {
    KWObjectPool outside;
    outside.set_pooled_scene([] { return std::make_unique<Puff>(); });
    outside.set_initial_size(2);
    EXPECT_EQ(outside.acquire(), nullptr);
    counts(&outside, 0, 0);
}

}  // namespace
