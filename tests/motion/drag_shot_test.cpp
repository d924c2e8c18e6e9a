#include <cmath>
#include <numbers>

#include "addons/keelwork/modules/motion/kw_drag_shot_component.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_root.h"
#include "tests/motion/motion_fixture.h"

namespace {

constexpr double DEG = std::numbers::pi / 180;
using Input = KWDragShotComponent::PointerInput;
using Action = KWDragShotComponent::PointerAction;

double degrees_from_up(Vec2 v) { return std::atan2(v.x, -v.y) / DEG; }

std::unique_ptr<KWDragShotComponent> shooter(Vec2 forward = {}, double cone = 72) {
    auto s = std::make_unique<KWDragShotComponent>();
    s->min_drag_distance = 50;
    s->max_drag_distance = 400;
    s->min_impulse = 1000;
    s->max_impulse = 2000;
    s->forward_direction = forward;
    s->max_aim_angle = cone;
    return s;
}

TEST(KWDragShotComponent, ImpulseGrowsWithThePullBetweenItsEnds) {
    auto sp = shooter();
    KWDragShotComponent& s = *sp;
    EXPECT_NEAR(s.calculate_impulse({0, 50}).length(), 1000, 1);
    EXPECT_NEAR(s.calculate_impulse({0, 400}).length(), 2000, 1);
    EXPECT_NEAR(s.calculate_impulse({0, 4000}).length(), 2000, 1);
    double mid = s.calculate_impulse({0, 225}).length();
    EXPECT_GT(mid, 1000);
    EXPECT_LT(mid, 2000);
    EXPECT_LT(s.calculate_impulse({0, 400}).y, 0);  // pulling down shoots up
    EXPECT_GT(s.calculate_impulse({0, -400}).y, 0);
    EXPECT_EQ(s.calculate_impulse({0, 49}), Vec2());  // too short to shoot
    EXPECT_EQ(s.calculate_impulse({0, 0}), Vec2());
    s.max_drag_distance = 10;  // ends the wrong way round: any shot is a full one
    EXPECT_NEAR(s.calculate_impulse({0, 60}).length(), 2000, 1);
}

TEST(KWDragShotComponent, TheConeHoldsDirectionNotPower) {
    auto sp = shooter({0, -1}, 72);
    KWDragShotComponent& s = *sp;
    for (Vec2 pull : {Vec2{0, -400}, Vec2{400, 0}, Vec2{-400, 0}, Vec2{200, -200}}) {
        SCOPED_TRACE(testing::Message() << pull.x << "," << pull.y);
        Vec2 shot = s.calculate_impulse(pull);
        EXPECT_LE(std::abs(degrees_from_up(shot)), 72.5);
        EXPECT_NEAR(shot.length(), shooter()->calculate_impulse({0, pull.length()}).length(), 1e-6);
    }
    Vec2 diagonal = s.calculate_impulse({-200, 200}).normalized();
    EXPECT_NEAR(diagonal.x, std::sqrt(0.5), 1e-12);
    EXPECT_NEAR(diagonal.y, -std::sqrt(0.5), 1e-12);
    Vec2 left = s.calculate_impulse({400, 0}), right = s.calculate_impulse({-400, 0});
    EXPECT_NEAR(left.x, -right.x, 1e-9);
    EXPECT_NEAR(left.y, right.y, 1e-9);
    EXPECT_LT(s.calculate_aim_offset_degrees({200, 200}), -40);
    EXPECT_GT(s.calculate_aim_offset_degrees({-200, 200}), 40);
    EXPECT_NEAR(s.calculate_impulse({200, 200}).length(), s.calculate_impulse({-200, 200}).length(), 1e-9);
}

TEST(KWDragShotComponent, ConstrainDirection) {
    auto sp = shooter({0, -1}, 30);
    KWDragShotComponent& s = *sp;
    auto at = [](double deg) { return Vec2{std::sin(deg * DEG), -std::cos(deg * DEG)}; };
    struct Case {
        double in_degrees, out_degrees;
    } cases[] = {{0, 0}, {20, 20}, {-20, -20}, {80, 30}, {-80, -30}, {170, 30}, {-170, -30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in_degrees);
        EXPECT_NEAR(degrees_from_up(s.constrain_direction(at(c.in_degrees))), c.out_degrees, 1e-9);
    }
    EXPECT_LE(std::abs(degrees_from_up(s.constrain_direction({0, 1}))), 30 + 1e-9);
    EXPECT_EQ(s.constrain_direction({0, 0}), Vec2());
    auto freep = shooter({0, 0});
    KWDragShotComponent& free = *freep;
    EXPECT_EQ(free.constrain_direction(at(20)), at(20));
    EXPECT_NEAR(free.calculate_aim_offset_degrees({0, 100}), 0, 1e-9);  // measured from up
}

TEST(KWDragShotComponent, TheGuideReachesPastThePowerRing) {
    KWDragShotComponent s;
    EXPECT_GT(s.direction_guide_length, s.touch_radius);
    EXPECT_EQ(s.forward_direction, Vec2());
    EXPECT_EQ(s.get_contact_offset(), Vec2());
}

class DragShotFlowTest : public MotionFixture {
protected:
    DragShotFlowTest() {
        world->set_gravity({0, 0});
        ball = add_ball({320, 480}, 20);
        ball->set_name("Projectile");
        ball->set_frozen(true);
        shot = world->make_child<KWDragShotComponent>();
        shot->projectile_path = "../Projectile";
        shot->touch_radius = 100;
        shot->min_drag_distance = 50;
        shot->max_drag_distance = 200;
        shot->forward_direction = {0, -1};
        shot->max_aim_angle = 75;
        shot->aim_started.connect(sigc::mem_fun(*this, &DragShotFlowTest::on_started));
        shot->aim_changed.connect(sigc::mem_fun(*this, &DragShotFlowTest::on_changed));
        shot->aim_cancelled.connect(sigc::mem_fun(*this, &DragShotFlowTest::on_cancelled));
        shot->shot_requested.connect(sigc::mem_fun(*this, &DragShotFlowTest::on_shot));
    }
    void on_started() { ++started; }
    void on_changed(Vec2 d, double s) {
        direction = d;
        strength = s;
    }
    void on_cancelled() { ++cancelled; }
    void on_shot(Vec2 impulse) { shots.push_back(impulse); }
    bool send(Action action, int pointer, Vec2 offset, bool primary = true) {
        return shot->unhandled_pointer_input({action, pointer, Vec2{320, 480} + offset, primary});
    }

    RigidBody2D* ball = nullptr;
    KWDragShotComponent* shot = nullptr;
    int started = 0, cancelled = 0;
    Vec2 direction;
    double strength = -1;
    std::vector<Vec2> shots;
};

TEST_F(DragShotFlowTest, TheWholeFlow) {
    const int MOUSE = KWDragShotComponent::MOUSE_POINTER;
    // 1. Too far from the ball.
    EXPECT_FALSE(send(Action::Press, 1, {101, 0}));
    EXPECT_EQ(started, 0);
    // 2. A short pull cancels, and input stays on.
    EXPECT_TRUE(send(Action::Press, 1, {0, 0}));
    send(Action::Release, 1, {0, 20});
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(shots.empty());
    EXPECT_TRUE(shot->is_enabled());
    // 3. Only the finger that began the aim ends it; a shot switches input off.
    send(Action::Press, 4, {0, 0});
    send(Action::Drag, 4, {0, 500});
    EXPECT_FALSE(send(Action::Release, 9, {0, 500}));
    EXPECT_FALSE(send(Action::Drag, 9, {300, 0}));
    EXPECT_TRUE(shot->is_aiming());
    send(Action::Release, 4, {0, 500});
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_LT(shots[0].y, 0);
    EXPECT_NEAR(shots[0].x, 0, 1e-9);
    EXPECT_FALSE(shot->is_enabled());
    EXPECT_FALSE(send(Action::Press, 5, {0, 0}));
    // 4. The pull is measured from where the finger came down.
    shot->set_enabled(true);
    send(Action::Press, 6, {70, 25});
    send(Action::Drag, 6, {70, 185});
    EXPECT_EQ(direction, Vec2(0, -1));
    EXPECT_DOUBLE_EQ(strength, 0.8);
    EXPECT_EQ(shot->get_contact_offset(), Vec2(70, 25));
    shot->cancel_aim();
    EXPECT_EQ(cancelled, 2);
    // 5. The mouse aims the same way; only its left button counts.
    shot->set_enabled(true);
    EXPECT_FALSE(send(Action::Press, MOUSE, {0, 0}, false));
    send(Action::Press, MOUSE, {0, 0});
    send(Action::Drag, MOUSE, {120, 120});
    EXPECT_FALSE(send(Action::Release, MOUSE, {120, 120}, false));
    send(Action::Release, MOUSE, {120, 120});
    EXPECT_EQ(shots.size(), 2u);
    // 6. Switching input off mid-aim cancels it.
    shot->set_enabled(true);
    send(Action::Press, 7, {0, 0});
    shot->set_enabled(false);
    EXPECT_EQ(cancelled, 3);
    EXPECT_FALSE(shot->is_aiming());
    // 7. A ball in flight starts nothing.
    ball->set_frozen(false);
    shot->set_enabled(true);
    EXPECT_FALSE(send(Action::Press, 8, {0, 0}));
    EXPECT_EQ(started, 5);
    EXPECT_EQ(cancelled, 3);
    EXPECT_EQ(shots.size(), 2u);
}

TEST_F(DragShotFlowTest, ALostPointerCancelsAndAMissingProjectileStartsNothing) {
    send(Action::Press, 2, {0, 0});
    EXPECT_FALSE(send(Action::Cancel, 3, {0, 0}));
    EXPECT_TRUE(send(Action::Cancel, 2, {0, 0}));
    EXPECT_EQ(cancelled, 1);
    shot->projectile_path = "../Nothing";
    EXPECT_FALSE(shot->_try_begin({320, 480}, 1));
    EXPECT_EQ(started, 1);
}

TEST_F(DragShotFlowTest, ThePlatformsPointerAimsToo) {
    auto event = [](InputType type, Vec2 at, bool pressed) {
        InputEvent e = InputEvent::pointer(type, at);
        e.pressed = pressed;
        return e;
    };
    EXPECT_TRUE(shot->unhandled_input(event(InputType::PointerPress, {320, 480}, true)));
    EXPECT_FALSE(shot->unhandled_input(event(InputType::PointerMove, {320, 600}, false)));  // hover
    EXPECT_TRUE(shot->unhandled_input(event(InputType::PointerMove, {320, 640}, true)));
    EXPECT_DOUBLE_EQ(strength, 0.8);
    EXPECT_FALSE(shot->unhandled_input(event(InputType::Wheel, {320, 640}, true)));
    EXPECT_TRUE(shot->unhandled_input(event(InputType::PointerRelease, {320, 640}, false)));
    EXPECT_EQ(shots.size(), 1u);
    shot->set_enabled(true);
    shot->unhandled_input(event(InputType::PointerPress, {320, 480}, true));
    EXPECT_TRUE(shot->unhandled_input(event(InputType::PointerCancel, {320, 480}, false)));
    EXPECT_EQ(cancelled, 1);
}

TEST_F(DragShotFlowTest, TheGameLaunchesTheShot) {
    struct Launcher : Trackable {
        RigidBody2D* ball = nullptr;
        void launch(Vec2 impulse) {
            ball->set_frozen(false);
            ball->apply_central_impulse(impulse);
        }
    } launcher;
    launcher.ball = ball;
    shot->shot_requested.connect(sigc::mem_fun(launcher, &Launcher::launch));
    send(Action::Press, 0, {0, 0});
    send(Action::Release, 0, {0, 200});
    frames(10);
    EXPECT_LT(ball->global_position().y, 480 - 100);
}

TEST_F(DragShotFlowTest, TheUiRootHandsItThePointersNoControlTook) {
    UiRoot ui(tree);
    auto* hud = tree.root()->make_child<Control>("Hud");
    hud->set_mouse_filter(MouseFilter::Ignore);
    auto* pause = hud->make_child<Button>("Pause", "II");
    pause->set_rect({0, 0, 200, 200});
    auto pointer = [](InputType type, Vec2 at) { return InputEvent::pointer(type, at); };
    auto finger = [](InputType type, Vec2 at, int index, bool primary) {
        return InputEvent::finger(type, at, index, primary);
    };

    // The mouse: press on the ball, pull down, let go.
    ui.dispatch(pointer(InputType::PointerPress, {320, 480}));
    ui.dispatch(pointer(InputType::PointerMove, {320, 640}));
    EXPECT_DOUBLE_EQ(strength, 0.8);
    ui.dispatch(pointer(InputType::PointerRelease, {320, 680}));
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_LT(shots[0].y, 0);

    // A control over the ball keeps the press.
    shot->set_enabled(true);
    pause->set_rect({220, 380, 200, 200});
    ui.dispatch(pointer(InputType::PointerPress, {320, 480}));
    ui.dispatch(pointer(InputType::PointerRelease, {320, 480}));
    EXPECT_EQ(started, 1);
    pause->set_rect({0, 0, 200, 200});

    // Two fingers: the first holds the button, the second aims; only the second can end the aim.
    ui.dispatch(finger(InputType::PointerPress, {100, 100}, 0, true));
    ui.dispatch(finger(InputType::PointerPress, {330, 470}, 1, false));
    EXPECT_EQ(shot->get_owner_pointer(), 1);
    ui.dispatch(finger(InputType::PointerMove, {330, 700}, 1, false));
    ui.dispatch(finger(InputType::PointerRelease, {100, 100}, 0, true));
    EXPECT_TRUE(shot->is_aiming());
    ui.dispatch(finger(InputType::PointerRelease, {330, 700}, 1, false));
    EXPECT_EQ(shots.size(), 2u);

    // A finger lost when the window loses focus cancels its aim.
    shot->set_enabled(true);
    ui.dispatch(finger(InputType::PointerPress, {320, 480}, 2, false));
    ui.dispatch(finger(InputType::PointerCancel, {320, 480}, 2, false));
    EXPECT_EQ(cancelled, 1);
    EXPECT_FALSE(shot->is_aiming());
}

}  // namespace
