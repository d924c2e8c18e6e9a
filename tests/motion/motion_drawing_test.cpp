// The drawn looks of the motion modules in the running app: the drag shot's power ring and
// direction guide while aiming, and the hit zones' debug outlines, each from one cached layer.
#include <gtest/gtest.h>

#include "addons/keelwork/modules/motion/kw_drag_shot_component.h"
#include "addons/keelwork/modules/motion/kw_hit_zone_component.h"
#include "platform/harness/app_harness.h"
#include "platform/physics/circle_shape_2d.h"
#include "platform/physics/collision_shape_2d.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body_2d.h"
#include "platform/render/canvas.h"
#include "platform/render/image.h"
#include "platform/render/layer.h"
#include "platform/ui/color_rect.h"
#include "platform/ui/ui_root.h"
#include "tests/support/golden.h"

namespace {
// The game's own picture of the ball: the modules draw only their guides.
class BallPicture : public Node, public LayerSource {
public:
    // The ball is borrowed, not owned, and is read at each collection, so it has to live as long
    // as the picture is collected.
    explicit BallPicture(RigidBody2D* ball) : Node("BallPicture"), _ball(ball) {
        // Drawn in the layer's own coordinates: a radius of 36 about the middle of an 80 by 80
        // layer leaves 4 units free on each side.
        _layer.set_draw([](Canvas& c) { c.fill_circle({40, 40}, 36, Color(0.95, 0.93, 0.88)); });
    }
    bool collect_layers(std::vector<Layer*>& out) override {
        // Only the rectangle follows the ball; the drawing does not depend on where it is. A ball
        // at (540, 1400) puts the corner at (500, 1360).
        _layer.set_rect({_ball->global_position() - Vec2{40, 40}, {80, 80}});
        out.push_back(&_layer);
        return true;
    }

private:
    RigidBody2D* _ball;
    Layer _layer;
};

// Borrowed pointers into the scene that build_court returns. They are good only while that tree
// lives.
struct Court {
    KWDragShotComponent* shot = nullptr;
    RigidBody2D* ball = nullptr;
    std::vector<KWHitZoneComponent*> zones;
};

std::unique_ptr<Node> build_court(Court& court) {
    auto root = std::make_unique<Node>("Court");
    auto* ground = root->make_child<ColorRect>("Ground", Color(0.09, 0.22, 0.16));
    ground->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    // The ground covers the whole screen, so it must let the pointer through to the drag shot.
    ground->set_mouse_filter(MouseFilter::Ignore);
    auto* world = root->make_child<PhysicsWorld>();
    // With no gravity and a frozen ball nothing drifts, and the screenshots can be compared with
    // stored pictures.
    world->set_gravity({0, 0});

    struct Zone {
        const char* id;
        KWHitZoneConfig::ShapeKind kind;
        Vec2 size, at;
        double turn;
        Vec2 scale;
        Color color;
    } zones[] = {
        {"cup", KWHitZoneConfig::ShapeKind::RECTANGLE, {420, 150}, {540, 330}, 0.2, {1, 1}, Color(0.3, 0.85, 1.0)},
        {"bullseye", KWHitZoneConfig::ShapeKind::CIRCLE, {200, 320}, {290, 720}, 0, {1, 1}, Color(1.0, 0.8, 0.3)},
        {"ring", KWHitZoneConfig::ShapeKind::ELLIPSE, {300, 160}, {800, 720}, -0.5, {1, 1.4}, Color(0.9, 0.45, 1.0)},
    };
    // Zones are pushed in table order, and a later test takes zones[0] to be the cup.
    for (const Zone& z : zones) {
        auto config = std::make_shared<KWHitZoneConfig>();
        config->zone_id = Name(z.id);
        config->points = 100;
        config->shape_kind = z.kind;
        config->size = z.size;
        auto* zone = world->make_child<KWHitZoneComponent>();
        zone->set_config(config);
        zone->set_position(z.at);
        zone->set_rotation(z.turn);
        // Only the ring is stretched: its 160 becomes 224 along its own y axis, so the outline has
        // to follow scale as well as rotation.
        zone->set_scale(z.scale);
        zone->debug_color = z.color;
        zone->set_debug_visible(true);
        court.zones.push_back(zone);
    }

    court.ball = world->make_child<RigidBody2D>("Projectile");
    court.ball->set_position({540, 1400});
    court.ball->set_frozen(true);
    // The same radius as the circle BallPicture draws.
    court.ball->make_child<CollisionShape2D>(std::make_shared<CircleShape2D>(36));
    world->add(std::make_unique<BallPicture>(court.ball));
    court.shot = world->make_child<KWDragShotComponent>();
    court.shot->touch_radius = 110;
    court.shot->direction_guide_length = 300;
    court.shot->min_drag_distance = 40;
    court.shot->max_drag_distance = 300;
    court.shot->forward_direction = {0, -1};
    court.shot->max_aim_angle = 60;
    return root;
}

class MotionDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<AppHarness>(std::vector<std::string>{}, [this](AppSession&) { return build_court(court); });
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a
        // court that was never built.
        ASSERT_TRUE(app->booted());
        app->step(2);
    }
    // The app goes first, while the court its builder captured by reference is still there.
    void TearDown() override { app.reset(); }

    Court court;
    std::unique_ptr<AppHarness> app;
};

TEST_F(MotionDrawing, TheRingAndGuideShowWhileAimingAndTheOutlinesAlways) {
    auto idle = app->screenshot();
    ASSERT_TRUE(idle);
    EXPECT_TRUE(matches_golden(*idle, "tests/motion/goldens/zones_540x960.png"));

    // A pull down and to the right: the shot goes up and to the left, at 0.6 of full power.
    app->press({540, 1400});
    // The drag is (54, 172), about 180 long, and 180 / 300 gives the 0.6. The opposite direction
    // leans about 17 degrees from straight up, inside the limit of 60.
    app->move({594, 1572});
    app->step();
    ASSERT_TRUE(court.shot->is_aiming());
    auto aiming = app->screenshot();
    EXPECT_TRUE(matches_golden(*aiming, "tests/motion/goldens/drag_shot_aiming_540x960.png"));

    // Too short to shoot: a grey ring and no guide.
    app->move({540, 1425});
    app->step();
    EXPECT_TRUE(matches_golden(*app->screenshot(), "tests/motion/goldens/drag_shot_short_540x960.png"));

    // Released: the shot is asked for and the guides go.
    int shots = 0;
    // The empty braces initialise the Trackable base. The object lives on the test's stack and is
    // gone before TearDown ends the app.
    struct Count : Trackable {
        int* n;
        void on(Vec2) { ++*n; }
    } count{{}, &shots};
    court.shot->shot_requested.connect(sigc::mem_fun(count, &Count::on));
    // Back to a drag of 200, long enough to shoot; releasing from the short drag would not test
    // the request.
    app->move({540, 1600});
    app->release({540, 1600});
    app->step();
    EXPECT_EQ(shots, 1);
    // The same picture as at the start: the guides leave nothing behind, and the ball stays put
    // because the request is only counted here.
    EXPECT_TRUE(matches_golden(*app->screenshot(), "tests/motion/goldens/zones_540x960.png"));
}

TEST_F(MotionDrawing, GuidesAndOutlinesAreDrawnOnlyWhenTheyChange) {
    app->press({540, 1400});
    app->move({540, 1560});
    app->step();
    Layer& aim = court.shot->aim_layer();
    uint64_t drawn = aim.rasterise_count();
    app->step(2);  // the finger rests
    // A frame in which nothing changed is not presented at all.
    EXPECT_EQ(app->last_frame_stats().presents, 0);
    EXPECT_EQ(aim.rasterise_count(), drawn);
    app->move({560, 1600});
    app->step();
    EXPECT_EQ(aim.rasterise_count(), drawn + 1);
    Vec2 size = aim.rect().size;
    // The layer's size is in scene units, and the window has half as many pixels each way. The 2
    // added to each side allows for partly covered edge pixels: a 600 by 600 layer may cost 302 ×
    // 302 = 91204.
    EXPECT_LE(app->last_frame_stats().rasterised_pixels, static_cast<long long>((size.x / 2 + 2) * (size.y / 2 + 2)))
        << "only the aim's layer, at the window's half scale";

    // A zone that moves keeps its pixels; one that turns is traced again.
    KWHitZoneComponent* cup = court.zones[0];
    uint64_t outline = cup->debug_layer().rasterise_count();
    cup->set_position(cup->position() + Vec2{30, 12});
    app->step();
    // The move still has to reach the screen, so one frame is presented, though no outline is
    // traced.
    EXPECT_EQ(app->last_frame_stats().presents, 1);
    EXPECT_EQ(cup->debug_layer().rasterise_count(), outline);
    // From 0.2 to 0.4: the outline's pixels are made with the turn in them, so a new angle needs a
    // new trace.
    cup->set_rotation(0.4);
    app->step();
    EXPECT_EQ(cup->debug_layer().rasterise_count(), outline + 1);

    // Hidden, it leaves the frame; shown again, its pixels come back as they were.
    cup->set_debug_visible(false);
    app->step();
    EXPECT_EQ(app->last_frame_stats().presents, 1);
    cup->set_debug_visible(true);
    app->step();
    // Still the count from the turn: neither hiding nor showing traced the outline again.
    EXPECT_EQ(cup->debug_layer().rasterise_count(), outline + 1);
}

// Works on bare components outside a tree. collect_layers() adds to the list it is given, so the
// checks for an empty list build on one another, and the list is cleared once a zone has put its
// layer in.
TEST(MotionDrawingLayers, NothingIsDrawnWithoutAimOrAUsableZone) {
    KWHitZoneComponent zone;
    std::vector<Layer*> out;
    zone.set_debug_visible(true);
    zone.collect_layers(out);
    EXPECT_TRUE(out.empty()) << "no record";
    auto config = std::make_shared<KWHitZoneConfig>();
    config->zone_id = Name("z");
    config->size = {1e6, 10};  // a layer this large is not worth its memory
    zone.set_config(config);
    zone.collect_layers(out);
    EXPECT_TRUE(out.empty());
    config->size = {100, 10};
    // The record is changed in place and handed over again, so setting the same object twice must
    // take up its new size.
    zone.set_config(config);
    zone.collect_layers(out);
    EXPECT_EQ(out.size(), 1u);
    zone.set_debug_visible(false);
    out.clear();
    zone.collect_layers(out);
    EXPECT_TRUE(out.empty());

    KWDragShotComponent shot;
    shot.collect_layers(out);
    EXPECT_TRUE(out.empty()) << "not aiming";
}

}  // namespace
