/*
 * Checks how rigid bodies report contacts and how areas report the bodies inside them. Tests place
 * a few bodies, connect the recording handlers to signals, step the world by hand and compare the
 * recorded lists with the scene's geometry. Handlers have to be connected before the frames whose
 * events are wanted. Areas made by add_area share one pair of lists, so the entries of two areas
 * add up.
 */
#include <vector>

#include "platform/physics/area_2d.h"
#include "tests/physics/physics_fixture.h"

namespace {

// The vectors and the Trackable base are destroyed before PhysicsFixture's tree, because derived
// members go first and bases go in reverse order. Signals raised while the tree comes down must
// therefore not reach these handlers.
class ContactsTest : public PhysicsFixture, public Trackable {
protected:
    void on_contact(const PhysicsContact& c) { contacts.push_back(c); }
    void on_entered(CollisionObject2D* o) { entered.push_back(o); }
    void on_area_entered(PhysicsBody2D* b) { area_entered.push_back(b); }
    void on_area_exited(PhysicsBody2D* b) { area_exited.push_back(b); }

    // Each body needs its own call, made before the frames that matter. contact_began carries the
    // full contact and body_entered just the other object, so a test can compare the two reports.
    void watch(RigidBody2D* body) {
        body->set_contact_monitor(true);
        body->contact_began.connect(sigc::mem_fun(*this, &ContactsTest::on_contact));
        body->body_entered.connect(sigc::mem_fun(*this, &ContactsTest::on_entered));
    }
    Area2D* add_area(Vec2 at, Vec2 size) {
        Area2D* area = add_body<Area2D>(at, std::make_shared<RectangleShape2D>(size));
        area->body_entered.connect(sigc::mem_fun(*this, &ContactsTest::on_area_entered));
        area->body_exited.connect(sigc::mem_fun(*this, &ContactsTest::on_area_exited));
        return area;
    }

    std::vector<PhysicsContact> contacts;
    std::vector<CollisionObject2D*> entered;
    std::vector<PhysicsBody2D*> area_entered, area_exited;
};

TEST_F(ContactsTest, AContactReportsTheColliderTheNormalAndTheVelocityBefore) {
    StaticBody2D* floor = add_box({0, 100}, {400, 20});
    RigidBody2D* ball = add_ball({0, 0});
    watch(ball);
    frames(60);
    ASSERT_EQ(contacts.size(), 1u);
    const PhysicsContact& c = contacts[0];
    EXPECT_EQ(c.collider, floor);
    EXPECT_EQ(c.collider_shape, floor->shapes().front());
    EXPECT_EQ(c.local_shape, ball->shapes().front());
    // From the floor toward the ball, and the speed it came in with (not the solved one).
    EXPECT_NEAR(c.normal.x, 0, 1e-6);
    EXPECT_NEAR(c.normal.y, -1, 1e-6);
    // The ball's lower edge starts at 10 and the floor's top is at 90, so it falls 80 px and lands
    // at about sqrt(2 * 980 * 80) = 396 px/s. The solved speed would be near zero and fail here.
    EXPECT_GT(c.velocity.y, 300);
    EXPECT_NEAR(c.point.y, 90, 2);
    EXPECT_EQ(entered, std::vector<CollisionObject2D*>{floor});
    EXPECT_EQ(ball->contact_count(), 1);
    // It rests on the floor, without bouncing (the default material does not bounce).
    EXPECT_NEAR(ball->global_position().y, 80, 1.5);
}

TEST_F(ContactsTest, ReportsAtMostTheConfiguredNumberOfContacts) {
    // Without gravity, the diagonal velocity alone presses the ball into both boxes. With radius
    // 10 it already touches the floor's top at y = 10 and the wall's left side at x = 10, so two
    // contacts compete for one slot.
    world->set_gravity({0, 0});
    add_box({0, 20}, {200, 20});   // floor just under
    add_box({20, 0}, {20, 200});   // wall just right
    RigidBody2D* ball = add_ball({0, 0});
    ball->set_max_contacts_reported(1);
    watch(ball);
    ball->set_linear_velocity({100, 100});
    frames(10);
    EXPECT_EQ(contacts.size(), 1u);
    EXPECT_EQ(ball->contact_count(), 1);
}

TEST_F(ContactsTest, LayersAndMasksDecideWhatMeets) {
    StaticBody2D* floor = add_box({0, 100}, {400, 20});
    RigidBody2D* ball = add_ball({0, 0});
    ball->set_collision_layer(2);
    ball->set_collision_mask(2);
    frames(60);
    // Sixty frames of free fall reach about y = 498, far past the resting place at 80.
    EXPECT_GT(ball->global_position().y, 150);  // fell through
    // Either side's mask is enough.
    floor->set_collision_mask(2);
    // The mask change alone does not bring the ball back: it has to be lifted above the floor
    // again, and its falling speed cleared.
    ball->set_position({0, 0});
    ball->set_linear_velocity({0, 0});
    frames(60);
    EXPECT_NEAR(ball->global_position().y, 80, 1.5);
}

TEST_F(ContactsTest, AnAreaCountsABodyOnceHoweverManyShapesOverlap) {
    Area2D* area = add_area({0, 200}, {300, 100});
    RigidBody2D* body = add_ball({0, 0});
    // The second circle sits 15 px to the side at the same height, so both shapes reach the area
    // together and a count by shape would report the body twice.
    body->make_child<CollisionShape2D>(std::make_shared<CircleShape2D>(10))->set_position({15, 0});
    // After 20 frames the ball is at about y = 57, its lower edge at 67, still well above the
    // area's top at 150.
    frames(20);
    EXPECT_TRUE(area_entered.empty());
    // Stepping one frame at a time stops at the first report, while the body is still inside;
    // overlaps_body below depends on that.
    for (int i = 0; i < 60 && area_entered.empty(); ++i) frames(1);
    EXPECT_EQ(area_entered, std::vector<PhysicsBody2D*>{body});
    EXPECT_TRUE(area->overlaps_body(body));
    frames(120);  // falls through and out
    EXPECT_EQ(area_exited, std::vector<PhysicsBody2D*>{body});
    EXPECT_TRUE(area->overlapping_bodies().empty());
}

TEST_F(ContactsTest, ABodyMadeInsideAnAreaIsReportedOnTheNextFrame) {
    Area2D* area = add_area({500, 500}, {400, 400});
    RigidBody2D* ball = add_ball({500, 400}, 20);
    EXPECT_TRUE(area_entered.empty());
    frames(1);
    EXPECT_EQ(area_entered, std::vector<PhysicsBody2D*>{ball});
    // A static body is not reported, and an area never collides.
    add_box({500, 500}, {10, 10});
    frames(1);
    EXPECT_EQ(area_entered.size(), 1u);
    EXPECT_EQ(area->overlapping_bodies().size(), 1u);
}

TEST_F(ContactsTest, AnAreaPlacedOverASleepingBodyFindsIt) {
    add_box({0, 100}, {400, 20});
    RigidBody2D* ball = add_ball({0, 0});
    // Four seconds are enough for the ball to land and fall asleep. From then on it does not move,
    // so the overlap has to come from the area's side.
    frames(240);
    ASSERT_TRUE(ball->is_sleeping());
    // This area spans x from 450 to 550, clear of the ball at x = 0.
    Area2D* moved = add_area({500, 0}, {100, 100});
    frames(2);
    EXPECT_TRUE(area_entered.empty());
    moved->set_position({0, 80});
    frames(2);
    EXPECT_EQ(area_entered, std::vector<PhysicsBody2D*>{ball});
    add_area({0, 80}, {60, 60});  // made over it
    frames(2);
    // Both areas feed the same list, so the second entry is the same ball reported by the new
    // area.
    EXPECT_EQ(area_entered.size(), 2u);
}

TEST_F(ContactsTest, MonitoringOffReportsNothingAndOnAgainReportsWhatIsInside) {
    Area2D* area = add_area({0, 0}, {400, 400});
    world->set_gravity({0, 0});
    // Monitoring goes off before the ball exists, so its entry happens unobserved and must be made
    // up for when monitoring returns.
    area->set_monitoring(false);
    RigidBody2D* ball = add_ball({0, 0});
    frames(5);
    EXPECT_TRUE(area_entered.empty());
    EXPECT_FALSE(area->overlaps_body(ball));
    area->set_monitoring(true);
    frames(2);
    EXPECT_EQ(area_entered, std::vector<PhysicsBody2D*>{ball});
}

TEST_F(ContactsTest, HandlersMayRemoveBodiesWhileContactsAreHandedOut) {
    Area2D* area = add_area({0, 0}, {400, 400});
    RigidBody2D* a = add_ball({0, 0});
    RigidBody2D* b = add_ball({50, 0});
    // Whatever enters first takes the other one out of the world at once.
    struct Remover : Trackable {
        PhysicsWorld* world = nullptr;
        RigidBody2D* a = nullptr;
        RigidBody2D* b = nullptr;
        std::unique_ptr<Node> taken;
        void on_entered(PhysicsBody2D* body) {
            // One removal is enough; without this guard a later entry would overwrite the owner
            // and free the body it holds.
            if (taken) return;
            // remove_child hands over ownership. Keeping it in taken leaves the removed body alive
            // while the area is still handing out its reports.
            taken = world->remove_child(body == a ? b : a);
        }
    } remover;
    remover.world = world;
    remover.a = a;
    remover.b = b;
    area->body_entered.connect(sigc::mem_fun(remover, &Remover::on_entered));
    frames(2);
    // Both balls start inside the area, so both are due for a report. The one removed by the
    // handler must lose its turn.
    EXPECT_EQ(area_entered.size(), 1u);
    EXPECT_EQ(area->overlapping_bodies().size(), 1u);
    // A body freed while inside leaves no trace behind.
    PhysicsBody2D* inside = area->overlapping_bodies().front();
    // queue_free only marks the node; the flush below carries out the free before the next physics
    // frame.
    inside->queue_free();
    tree.flush_deferred_and_frees();
    frames(2);
    EXPECT_TRUE(area->overlapping_bodies().empty());
    // Being freed inside the area is not an exit, so no handler is given a pointer to a dead body.
    EXPECT_TRUE(area_exited.empty());
}

}  // namespace
