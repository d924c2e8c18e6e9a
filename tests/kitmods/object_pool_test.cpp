#include <gtest/gtest.h>

#include <memory>

#include "addons/keelwork/modules/logic/kw_object_pool.h"
#include "platform/scene/scene_tree.h"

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

TEST_F(KWObjectPoolTest, MakesNewInstancesOnlyInTheTree) {
    KWObjectPool outside;
    outside.set_pooled_scene([] { return std::make_unique<Puff>(); });
    outside.set_initial_size(2);
    EXPECT_EQ(outside.acquire(), nullptr);
    counts(&outside, 0, 0);
}

}  // namespace
