/*
 * Checks how KWTiltComponent turns a raw tilt sample into a smoothed steering vector. The early
 * tests hand samples in with feed(), take a level with calibrate() and move time with advance(),
 * so no device is involved. The later ones bring input in from further out: through the shared
 * TiltSensor, through key events sent to a UiRoot, and at last through SDL events pumped by an
 * AppRunner. TiltSensor is one object for the whole process, so the fixture resets it before and
 * after each test.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <SDL.h>

#include "addons/keelwork/modules/motion/kw_tilt_component.h"
#include "platform/core/log.h"
#include "platform/input/app_runner.h"
#include "platform/input/frame_hooks.h"
#include "platform/physics/tilt_sensor.h"
#include "platform/scene/scene_tree.h"
#include "platform/ui/line_edit.h"
#include "platform/ui/ui_root.h"

namespace {

class TiltTest : public ::testing::Test {
protected:
    TiltTest() {
        TiltSensor::instance().reset();
        // Without this an advance could read the sensor or the keys in place of the sample a test
        // has fed.
        t.read_device = false;
    }
    ~TiltTest() override { TiltSensor::instance().reset(); }

    void run(KWTiltComponent& c, int steps, double dt) {
        for (int i = 0; i < steps; ++i) c.advance(dt);
    }
    KWTiltComponent t;  // 0.5 / 0.1 / 1.0 / 14 by default
};

TEST_F(TiltTest, CalibratedLevelAndDeadZone) {
    t.feed({0.3, 0.2});
    t.calibrate();
    t.advance(1);
    EXPECT_EQ(t.get_tilt(), Vec2());
    // Measured from the calibrated level, this is (0.25, 0): half of full tilt on x and exactly
    // nothing on y.
    t.feed({0.55, 0.2});
    t.advance(1);
    EXPECT_GT(t.get_tilt().x, 0);
    EXPECT_EQ(t.get_tilt().y, 0);

    // The bounds are exclusive, so a lower bound of -1 lets a length of exactly 0 pass. The dead
    // zone is 0.1 of a full tilt of 0.5, which puts its edge at 0.05. The row at 0.0525 is 0.105
    // of full tilt, and the upper bound of 0.1 fails an output that jumps straight to that share.
    struct Case {
        double x;
        double above, below;
    } cases[] = {
        {0.025, -1, 1e-12},   // half the dead zone: nothing
        {0.05, -1, 1e-12},    // on its edge: nothing
        {0.0525, 0, 0.1},     // just past it: a little, no jump
        {0.5, 1 - 1e-5, 1 + 1e-12},
        {3.0, 1 - 1e-5, 1 + 1e-12},  // past full tilt adds nothing
        {-3.0, 1 - 1e-5, 1 + 1e-12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // A new component for each row, so no smoothed tilt is left over from the row before.
        KWTiltComponent k;
        k.read_device = false;
        k.calibrate();
        k.feed({c.x, 0});
        k.advance(1);
        double length = k.get_tilt().length();
        EXPECT_GT(length, c.above);
        EXPECT_LT(length, c.below);
        EXPECT_EQ(k.get_tilt().y, 0);
    }
}

TEST_F(TiltTest, SmoothingIsTheSameAtAnyFrameRate) {
    KWTiltComponent a, b;
    for (KWTiltComponent* k : {&a, &b}) {
        k->read_device = false;
        k->calibrate();
        k->feed({0.5, 0});
    }
    // Ten coarse steps against 120 fine ones, one second each, so any difference comes from the
    // step size.
    run(a, 10, 0.1);
    run(b, 120, 1.0 / 120);
    EXPECT_NEAR(a.get_tilt().x, b.get_tilt().x, 0.02);
    EXPECT_GT(a.get_tilt().x, 0.9);
    EXPECT_GT(b.get_tilt().x, 0.9);
}

TEST_F(TiltTest, CalibratingClearsTheOutputAtOnce) {
    t.calibrate();
    t.feed({0.4, 0});
    run(t, 30, 1.0 / 60);
    EXPECT_GT(t.get_tilt().length(), 0.3);
    // The held sample of 0.4 becomes the new level. The output must drop at once, without waiting
    // for an advance, and the step after it must not bring the old tilt back.
    t.calibrate();
    EXPECT_EQ(t.get_tilt(), Vec2());
    t.advance(1.0 / 60);
    EXPECT_EQ(t.get_tilt(), Vec2());
}

TEST_F(TiltTest, KeepsSamplesAsTheyArrive) {
    SceneTree tree;
    auto* c = tree.root()->make_child<KWTiltComponent>();
    c->read_device = false;
    tree.frame(1.0 / 60);
    EXPECT_EQ(c->get_raw_plane(), Vec2());
    EXPECT_EQ(c->get_zero(), Vec2());
    c->feed({0.31, -0.12});
    EXPECT_EQ(c->get_raw_plane(), Vec2(0.31, -0.12));
    c->calibrate();
    EXPECT_EQ(c->get_zero(), Vec2(0.31, -0.12));
    // The same sample as the level. After sixty frames with no new one, the raw value must still
    // be there.
    c->feed({0.31, -0.12});
    for (int i = 0; i < 60; ++i) tree.frame(1.0 / 60);
    EXPECT_LT(c->get_tilt().length(), 1);
    EXPECT_NE(c->get_raw_plane(), Vec2());
    EXPECT_FALSE(c->has_sensor_reading());
    // One bad axis rejects the whole sample: the last good one stays, and y is not set to 0.
    c->feed({NAN, 0});
    EXPECT_EQ(c->get_raw_plane(), Vec2(0.31, -0.12));
}

TEST_F(TiltTest, SettingsThatWouldDivideByNothingGiveLevel) {
    t.calibrate();
    t.feed({0.4, 0.1});
    for (double full : {0.0, -1.0}) {
        // A full tilt of zero or less gives no scale to divide by, so the target is level.
        t.full_tilt_fraction = full;
        EXPECT_EQ(t.target(), Vec2());
    }
    t.full_tilt_fraction = 0.5;
    // A dead zone of 1 takes up the whole range and leaves 1 - 1 = 0 to spread the output over.
    t.dead_zone = 1.0;
    EXPECT_EQ(t.target(), Vec2());
    t.dead_zone = 0.1;
    t.smoothing = 0;  // follows at once
    t.advance(1.0 / 60);
    EXPECT_EQ(t.get_tilt(), t.target());
    t.smoothing = -5;
    t.advance(1.0 / 60);
    // A negative smoothing has no exact result here; the output just has to stay within unit
    // length.
    EXPECT_LE(t.get_tilt().length(), 1);
}

TEST_F(TiltTest, ReadsTheSensorOrTheKeyboardOrNothing) {
    SceneTree tree;
    auto* c = tree.root()->make_child<KWTiltComponent>();
    EXPECT_FALSE(c->has_sensor_reading());
    c->keyboard_fallback = false;
    EXPECT_EQ(c->read_device_plane(), Vec2());
    c->keyboard_fallback = true;
    TiltSensor::instance().set_arrow_held(TiltSensor::Arrow::Right, true);
    EXPECT_EQ(c->read_device_plane(), Vec2(TiltSensor::KEYBOARD_TILT, 0));
    for (int i = 0; i < 60; ++i) tree.frame(1.0 / 60);
    EXPECT_GT(c->get_tilt().x, 0.9);
    // A sensor that answers takes over from the keys.
    TiltSensor::instance().report_reading({0, 0.5});
    EXPECT_TRUE(c->has_sensor_reading());
    for (int i = 0; i < 60; ++i) tree.frame(1.0 / 60);
    // The Right arrow is still held, so x can only fall back to 0 if the sensor wins over the
    // keys.
    EXPECT_NEAR(c->get_tilt().x, 0, 1e-3);
    EXPECT_GT(c->get_tilt().y, 0.9);
}

TEST_F(TiltTest, TheArrowKeysNoControlTookTiltThroughTheUiRoot) {
    SceneTree tree;
    UiRoot ui(tree);
    auto* c = tree.root()->make_child<KWTiltComponent>();
    auto* edit = tree.root()->make_child<LineEdit>("Edit");
    auto key = [](Key k, bool down) {
        InputEvent e;
        e.type = InputType::Key;
        e.key = k;
        e.pressed = down;
        return e;
    };
    ui.dispatch(key(Key::Right, true));
    ui.dispatch(key(Key::Up, true));
    // Letting go of Up must not let go of Right as well.
    ui.dispatch(key(Key::Up, false));
    EXPECT_EQ(c->read_device_plane(), Vec2(TiltSensor::KEYBOARD_TILT, 0));
    ui.dispatch(key(Key::Right, false));
    EXPECT_EQ(c->read_device_plane(), Vec2());

    // A text field with the focus keeps its caret keys.
    edit->grab_focus();
    ui.dispatch(key(Key::Left, true));
    EXPECT_EQ(c->read_device_plane(), Vec2());
    // The key goes up while the field still has the focus, so press and release take the same
    // route.
    ui.dispatch(key(Key::Left, false));
    edit->release_focus();

    // Stopped mid-press, the tilt still hears the key let go.
    ui.dispatch(key(Key::Down, true));
    tree.set_paused(true);
    // If the release were missed during the pause, Down would count as held from then on.
    ui.dispatch(key(Key::Down, false));
    tree.set_paused(false);
    EXPECT_EQ(c->read_device_plane(), Vec2());
}

TEST_F(TiltTest, ReadsTheDeviceOnlyWhileAReaderIsInTheTree) {
    // SDL_WasInit() returns those of the asked subsystems that are running, so 0 means neither and
    // DEVICE means both.
    constexpr Uint32 DEVICE = SDL_INIT_SENSOR | SDL_INIT_GAMECONTROLLER;
    LogCapture log;
    SceneTree tree;
    tree.root()->make_child<KWTiltComponent>()->read_device = false;
    // The flag was cleared after the node had entered the tree, so a frame has to pass before the
    // device is checked.
    tree.frame(1.0 / 60);
    EXPECT_EQ(SDL_WasInit(DEVICE), 0u) << "a component that does not read leaves the device alone";
    auto* reader = tree.root()->make_child<KWTiltComponent>();
    // Checked without a frame in between: entering the tree is enough to open the device, and
    // leaving it, further down, is enough to close it.
    EXPECT_EQ(SDL_WasInit(DEVICE), DEVICE);
    reader->read_device = false;
    tree.frame(1.0 / 60);
    EXPECT_EQ(SDL_WasInit(DEVICE), 0u);
    reader->read_device = true;
    tree.frame(1.0 / 60);
    EXPECT_EQ(SDL_WasInit(DEVICE), DEVICE);
    tree.root()->remove_child(reader).reset();
    EXPECT_EQ(SDL_WasInit(DEVICE), 0u);
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0);
}

TEST_F(TiltTest, SteersByTheSensorEventsTheWindowDelivers) {
    RunOptions options;
    options.headless = true;
    AppRunner runner(options);
    ASSERT_TRUE(runner.open());
    SceneTree tree;
    auto* c = tree.root()->make_child<KWTiltComponent>();
    runner.step(tree);
    // Headless runs touch no hardware, and without a sensor the device answers nothing.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_SENSOR | SDL_INIT_GAMECONTROLLER), 0u);
    EXPECT_FALSE(c->has_sensor_reading());

    // A controller held with its right side down by 30 degrees, as SDL would report it.
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.sensor = SDL_SENSOR_ACCEL;
    // SDL reports acceleration in metres per second squared. Half of gravity is the sine of 30
    // degrees and 0.866 its cosine; the component must turn the negative x into a raw tilt of
    // +0.5.
    e.csensor.data[0] = -0.5f * SDL_STANDARD_GRAVITY;
    e.csensor.data[2] = 0.866f * SDL_STANDARD_GRAVITY;
    // SDL copies the event into its queue and returns 1 when it was added; the next step delivers
    // it.
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    runner.step(tree);
    EXPECT_TRUE(c->has_sensor_reading());
    EXPECT_NEAR(c->get_raw_plane().x, 0.5, 1e-6);
    EXPECT_NEAR(c->get_raw_plane().y, 0, 1e-6);
    for (int i = 0; i < 60; ++i) runner.step(tree);
    EXPECT_GT(c->get_tilt().x, 0.9);
    // The controller goes: the arrow keys stand in again.
    SDL_Event gone{};
    gone.type = SDL_CONTROLLERDEVICEREMOVED;
    ASSERT_EQ(SDL_PushEvent(&gone), 1);
    runner.step(tree);
    EXPECT_FALSE(c->has_sensor_reading());
    tree.root()->remove_child(c).reset();
    // The hooks are shared by the whole process, so the flag is put back off for tests that run
    // later.
    FrameHooks::instance().set_deterministic(false);
}

}  // namespace
