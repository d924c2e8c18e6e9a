#include <cmath>

#include <gtest/gtest.h>

#include "platform/physics/tilt_sensor.h"

namespace {

TEST(TiltSensor, ADesktopHasNoReadingUntilOneIsReported) {
    TiltSensor& s = TiltSensor::instance();
    s.reset();
    EXPECT_FALSE(s.has_reading());
    EXPECT_EQ(s.reading(), Vec2());
    s.report_reading({NAN, 0});
    EXPECT_FALSE(s.has_reading());
    s.report_reading({0.25, -0.5});
    EXPECT_TRUE(s.has_reading());
    EXPECT_EQ(s.reading(), Vec2(0.25, -0.5));
    s.clear_reading();
    EXPECT_FALSE(s.has_reading());
}

TEST(TiltSensor, ArrowKeysTiltThePlane) {
    TiltSensor& s = TiltSensor::instance();
    s.reset();
    EXPECT_EQ(s.keyboard_plane(), Vec2());
    s.set_arrow_held(TiltSensor::Arrow::Right, true);
    EXPECT_EQ(s.keyboard_plane(), Vec2(1, 0));
    s.set_arrow_held(TiltSensor::Arrow::Up, true);
    EXPECT_NEAR(s.keyboard_plane().length(), 1, 1e-12);
    EXPECT_LT(s.keyboard_plane().y, 0);
    s.set_arrow_held(TiltSensor::Arrow::Left, true);  // left and right cancel
    EXPECT_EQ(s.keyboard_plane(), Vec2(0, -1));
    s.reset();
    EXPECT_EQ(s.keyboard_plane(), Vec2());

    // Key events from the input layer drive the same keys.
    InputEvent down;
    down.type = InputType::Key;
    down.key = Key::Down;
    down.pressed = true;
    EXPECT_TRUE(s.key_input(down));
    EXPECT_EQ(s.keyboard_plane(), Vec2(0, 1));
    down.pressed = false;
    EXPECT_TRUE(s.key_input(down));
    EXPECT_EQ(s.keyboard_plane(), Vec2());
    InputEvent other = down;
    other.key = Key::Space;
    EXPECT_FALSE(s.key_input(other));
}

}  // namespace
