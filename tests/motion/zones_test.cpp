/*
 * Checks hit zones, which are shaped and scored by a config record, and goal zones, which report
 * bodies while enabled. The fixture's handlers append what the signals deliver to `previews`,
 * `hits` and `goals`, and the tests compare those lists with what the zones were given. Geometry
 * is tested by asking a zone about single points, while the contact tests run physics frames with
 * a ball until the entry signal arrives.
 */
#include <vector>

#include "addons/keelwork/modules/motion/kw_goal_zone_component.h"
#include "addons/keelwork/modules/motion/kw_hit_zone_component.h"
#include "platform/core/json.h"
#include "platform/physics/convex_polygon_shape_2d.h"
#include "tests/motion/motion_fixture.h"

namespace {

std::shared_ptr<KWHitZoneConfig> config(const char* id, int64_t points, int64_t priority,
                                        KWHitZoneConfig::ShapeKind kind, Vec2 size) {
    auto c = std::make_shared<KWHitZoneConfig>();
    c->zone_id = id;
    c->points = points;
    c->priority = priority;
    c->shape_kind = kind;
    c->size = size;
    return c;
}

class ZonesTest : public MotionFixture {
public:
    // The handlers are public because each test body belongs to a class derived from this one, and
    // C++ lets such a class form `&ZonesTest::on_hit` only when the member is public. The preview
    // signal carries no body, so null is stored for it.
    void on_preview(Name id, int64_t points, int64_t priority) { previews.push_back({id, points, priority, nullptr}); }
    void on_hit(Name id, int64_t points, int64_t priority, PhysicsBody2D* body) {
        hits.push_back({id, points, priority, body});
    }
    void on_goal(PhysicsBody2D* body) { goals.push_back(body); }

protected:
    // The zone has no config yet when it is returned, so it stays inert until a test calls
    // `set_config`.
    KWHitZoneComponent* add_zone(Vec2 at) {
        auto* zone = world->make_child<KWHitZoneComponent>();
        zone->set_position(at);
        zone->preview_selected.connect(sigc::mem_fun(*this, &ZonesTest::on_preview));
        zone->body_entered_zone.connect(sigc::mem_fun(*this, &ZonesTest::on_hit));
        return zone;
    }

    struct Hit {
        Name id;
        int64_t points, priority;
        PhysicsBody2D* body;
    };
    std::vector<Hit> previews, hits;
    std::vector<PhysicsBody2D*> goals;
};

using Kind = KWHitZoneConfig::ShapeKind;

TEST_F(ZonesTest, ShapesAndContainment) {
    KWHitZoneComponent* zone = add_zone({0, 0});
    auto c = config("bullseye", 125, 7, Kind::RECTANGLE, {100, 60});
    zone->set_config(c);
    EXPECT_EQ(zone->get_zone_id(), Name("bullseye"));
    EXPECT_EQ(zone->get_points(), 125);
    EXPECT_EQ(zone->get_zone_priority(), 7);
    EXPECT_EQ(zone->get_collision_shape()->kind(), Shape2D::Kind::Rectangle);
    // The shape is centred on the zone, so a size of 100 by 60 reaches 50 to each side and 30 up
    // and down.
    EXPECT_TRUE(zone->contains_global_point({40, 20}));
    EXPECT_TRUE(zone->contains_global_point({50, 30}));  // edges count
    EXPECT_FALSE(zone->contains_global_point({60, 0}));
    zone->set_position({100, 80});
    // Relative to the moved zone this is (40, 20) again, so containment has to follow the
    // position.
    EXPECT_TRUE(zone->contains_global_point({140, 100}));

    c->size = {-100, -60};
    EXPECT_EQ(c->normalized_size(), Vec2(100, 60));

    // The zone sits at (100, 80) and its size normalizes to 100 by 60. The circle takes half the
    // shorter side as radius, 30, so x = 129 is in and 131 is out. The ellipse's outside point is
    // (49, 30) from the centre, within the bounding rectangle but beyond the curve.
    struct Case {
        Kind kind;
        Shape2D::Kind shape;
        Vec2 inside, outside;
    } cases[] = {
        {Kind::CIRCLE, Shape2D::Kind::Circle, {129, 80}, {131, 80}},
        {Kind::ELLIPSE, Shape2D::Kind::ConvexPolygon, {149, 80}, {149, 110}},
        {Kind::RECTANGLE, Shape2D::Kind::Rectangle, {149, 109}, {151, 80}},
    };
    for (const Case& k : cases) {
        c->shape_kind = k.kind;
        // Passing the same pointer must still rebuild the shape; a shortcut for an unchanged
        // pointer would leave the previous kind in place.
        zone->set_config(c);  // the same record again, changed
        EXPECT_EQ(zone->get_collision_shape()->kind(), k.shape);
        EXPECT_TRUE(zone->contains_global_point(k.inside));
        EXPECT_FALSE(zone->contains_global_point(k.outside));
        EXPECT_FALSE(zone->collision_shape_node()->is_disabled());
        EXPECT_GT(zone->collision_shape_node()->fixture_count(), 0);
    }
    // The ellipse's polygon is convex and traces it.
    c->shape_kind = Kind::ELLIPSE;
    zone->set_config(c);
    auto poly = std::dynamic_pointer_cast<ConvexPolygonShape2D>(zone->get_collision_shape());
    ASSERT_TRUE(poly);
    EXPECT_EQ(poly->points().size(), static_cast<std::size_t>(KWHitZoneComponent::ELLIPSE_CORNERS));
    // Turned a quarter and scaled, the zone carries its shape along.
    zone->set_rotation(std::numbers::pi / 2);
    // The ellipse's half width of 50 doubles to 100 and now points along y, while its half height
    // becomes 60 along x. A point 95 away is therefore inside vertically and outside horizontally.
    zone->set_scale({2, 2});
    EXPECT_TRUE(zone->contains_global_point({100, 80 + 95}));
    EXPECT_FALSE(zone->contains_global_point({100 + 95, 80}));
}

TEST_F(ZonesTest, AnInvalidOrEmptyZoneContainsNothingAndTouchesNothing) {
    KWHitZoneComponent* zone = add_zone({100, 80});
    EXPECT_TRUE(zone->get_zone_id().empty());
    EXPECT_EQ(zone->get_points(), 0);
    // Without a config the priority is -1, which tells such a zone from one with priority 0.
    EXPECT_EQ(zone->get_zone_priority(), -1);
    EXPECT_FALSE(zone->contains_global_point({100, 80}));
    zone->preview_activate();  // harmless
    EXPECT_TRUE(previews.empty());
    EXPECT_TRUE(zone->collision_shape_node()->is_disabled());

    auto c = config("bullseye", 125, 7, Kind::ELLIPSE, {100, 60});
    zone->set_config(c);
    // Clearing the id makes a working record invalid. Setting it again must take down the shape
    // built a moment ago, fixtures included, or bodies would keep touching a zone that has no id.
    c->zone_id = Name();
    zone->set_config(c);
    EXPECT_FALSE(c->is_valid());
    EXPECT_TRUE(zone->collision_shape_node()->is_disabled());
    EXPECT_EQ(zone->collision_shape_node()->fixture_count(), 0);
    EXPECT_FALSE(zone->contains_global_point({100, 80}));

    c->zone_id = "flat";
    // A valid id is not enough: with no height there is no area to touch.
    c->size = {100, 0};
    zone->set_config(c);
    EXPECT_TRUE(zone->collision_shape_node()->is_disabled());
    EXPECT_FALSE(zone->contains_global_point({100, 80}));
    // Always the same shape child, for the zone's whole life.
    EXPECT_EQ(zone->child_count(), 1);
}

TEST_F(ZonesTest, PreviewAndDebugOutline) {
    KWHitZoneComponent* zone = add_zone({0, 0});
    zone->set_config(config("bullseye", 250, 9, Kind::CIRCLE, {80, 80}));
    zone->preview_activate();
    // The preview arrives during `preview_activate` itself, with no frame in between.
    ASSERT_EQ(previews.size(), 1u);
    EXPECT_EQ(previews[0].id, Name("bullseye"));
    EXPECT_EQ(previews[0].points, 250);
    EXPECT_EQ(previews[0].priority, 9);
    EXPECT_EQ(zone->get_points(), 250);
    zone->set_debug_visible(true);
    EXPECT_TRUE(zone->debug_visible());
    zone->set_debug_visible(false);
    EXPECT_FALSE(zone->debug_visible());
}

TEST_F(ZonesTest, ABallDroppedIntoTheCupIsAnnounced) {
    KWHitZoneComponent* zone = add_zone({500, 500});
    zone->set_config(config("cup", 75, 2, Kind::RECTANGLE, {400, 400}));
    RigidBody2D* ball = add_ball({500, 400}, 20);
    // The zone spans 300 to 700 on both axes and the ball's centre starts at (500, 400), already
    // inside. An overlap present from the start must count as an entry too. The loop ends at the
    // first hit or after 30 frames.
    for (int i = 0; i < 30 && hits.empty(); ++i) frames(1);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].id, Name("cup"));
    EXPECT_EQ(hits[0].points, 75);
    EXPECT_EQ(hits[0].priority, 2);
    EXPECT_EQ(hits[0].body, ball);
}

TEST_F(ZonesTest, ARecordAssignedBeforeTheZoneIsInPlaceIsBuiltThen) {
    auto made = std::make_unique<KWHitZoneComponent>();
    // Config and position are set while the zone has no parent, so joining the world has to build
    // the shape from what was stored.
    made->set_config(config("ring", 10, 1, Kind::ELLIPSE, {300, 200}));
    made->set_position({0, 100});
    KWHitZoneComponent* zone = world->add(std::move(made));
    // Connecting after `add` is early enough, as no frame has run and no contact has been
    // reported.
    zone->body_entered_zone.connect(sigc::mem_fun(*this, &ZonesTest::on_hit));
    add_ball({0, 0}, 10);
    frames(30);
    EXPECT_EQ(hits.size(), 1u);
}

TEST(KWHitZoneConfig, ReadsARecord) {
    auto c = KWHitZoneConfig::from_record(
        parse_json(R"({"type": "kw_hit_zone_config", "zone_id": "inner", "points": 50, "priority": 3,
                       "shape_kind": "ellipse", "size": [-120, 80]})")
            .value.value_or(Value()));
    EXPECT_EQ(c->zone_id, Name("inner"));
    EXPECT_EQ(c->points, 50);
    EXPECT_EQ(c->priority, 3);
    EXPECT_EQ(c->shape_kind, KWHitZoneConfig::ShapeKind::ELLIPSE);
    EXPECT_EQ(c->normalized_size(), Vec2(120, 80));
    // Unusable fields fall back one by one: an unknown shape becomes a rectangle and a size that
    // is not an array becomes 100 by 100. The missing id is what makes the record invalid.
    auto bad = KWHitZoneConfig::from_record(parse_json(R"({"shape_kind": "hexagon", "size": "big"})").value.value_or(Value()));
    EXPECT_FALSE(bad->is_valid());
    EXPECT_EQ(bad->shape_kind, KWHitZoneConfig::ShapeKind::RECTANGLE);
    EXPECT_EQ(bad->size, Vec2(100, 100));
}

TEST_F(ZonesTest, AGoalZoneScoresOnlyWhileEnabled) {
    auto* goal = world->make_child<KWGoalZoneComponent>();
    goal->set_position({0, 200});
    // The goal zone gets its shape from the test, unlike the hit zone, which keeps a shape child
    // of its own.
    goal->make_child<CollisionShape2D>(std::make_shared<RectangleShape2D>(Vec2{200, 100}));
    goal->goal_scored.connect(sigc::mem_fun(*this, &ZonesTest::on_goal));
    EXPECT_TRUE(goal->enabled);
    RigidBody2D* ball = add_ball({0, 0}, 10);
    for (int i = 0; i < 60 && goals.empty(); ++i) frames(1);
    EXPECT_EQ(goals, std::vector<PhysicsBody2D*>{ball});
    goal->enabled = false;
    // With the zone disabled, neither a direct call nor a second fall may add a goal. The velocity
    // is cleared below so that the ball falls from rest again.
    goal->_on_body_entered(ball);
    ball->set_position({0, 0});
    ball->set_linear_velocity({0, 0});
    frames(60);
    EXPECT_EQ(goals.size(), 1u);
    goal->enabled = true;
    // The flag is read on each call, and the same ball may score again.
    goal->_on_body_entered(ball);
    EXPECT_EQ(goals.size(), 2u);
}

}  // namespace
