/*
 * Feeds a tilt sensor from its three sources, which are direct reports, arrow keys and SDL sensor
 * events, and checks the plane vector it answers with. The sensor is one instance shared by the
 * whole process, so each test calls reset() first to drop what an earlier one left. Device events
 * pass through the event translator and count only between start_device() and its matching
 * stop_device().
 */
#include <SDL.h>

#include <cmath>

#include <gtest/gtest.h>

#include "platform/core/log.h"
#include "platform/input/sdl_event_translator.h"
#include "platform/physics/tilt_sensor.h"

namespace {

TEST(TiltSensor, ADesktopHasNoReadingUntilOneIsReported) {
    TiltSensor& s = TiltSensor::instance();
    s.reset();
    EXPECT_FALSE(s.has_reading());
    EXPECT_EQ(s.reading(), Vec2());
    // A non-finite reading is refused whole, so it doesn't count as a first reading.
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
    // Right and Up together are scaled back to length 1, about (0.71, -0.71), so a diagonal tilts
    // no harder than one key.
    EXPECT_NEAR(s.keyboard_plane().length(), 1, 1e-12);
    EXPECT_LT(s.keyboard_plane().y, 0);
    s.set_arrow_held(TiltSensor::Arrow::Left, true);  // left and right cancel
    EXPECT_EQ(s.keyboard_plane(), Vec2(0, -1));
    // Three arrows are still held here; reset() must release them as well, or the plane would stay
    // at (0, -1).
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
    // The release is consumed like the press; if it were missed, the arrow would stay held and the
    // plane tilted.
    EXPECT_TRUE(s.key_input(down));
    EXPECT_EQ(s.keyboard_plane(), Vec2());
    InputEvent other = down;
    other.key = Key::Space;
    EXPECT_FALSE(s.key_input(other));
}

TEST(TiltSensor, TheDeviceIsOpenOnlyWhileSomeoneReadsIt) {
    TiltSensor& s = TiltSensor::instance();
    s.reset();
    // SDL_WasInit returns the subsystems of the mask that are running, so comparing with the whole
    // mask demands both.
    constexpr Uint32 DEVICE = SDL_INIT_SENSOR | SDL_INIT_GAMECONTROLLER;
    LogCapture log;
    EXPECT_EQ(SDL_WasInit(DEVICE), 0u);
    s.start_device();
    // Starts are counted, one for each reader, so this second one needs a stop of its own before
    // the device closes.
    s.start_device();
    EXPECT_EQ(SDL_WasInit(DEVICE), DEVICE);
    s.stop_device();
    EXPECT_EQ(SDL_WasInit(DEVICE), DEVICE) << "one reader is left";
    s.stop_device();
    EXPECT_EQ(SDL_WasInit(DEVICE), 0u);
    s.stop_device();  // one too many changes nothing
    EXPECT_FALSE(s.is_reading_device());
    // A desktop without a sensor or a controller is nothing to warn about.
    EXPECT_EQ(log.count(LogLevel::Warning) + log.count(LogLevel::Error), 0);
}

TEST(TiltSensor, AccelerometerEventsCountWhileTheDeviceIsRead) {
    TiltSensor& s = TiltSensor::instance();
    s.reset();
    SdlEventTranslator translator;
    WindowMapping mapping;
    // Builds an accelerometer event in SDL's unit, metres per second squared; the rows below
    // therefore write their values as parts of g.
    auto sensor = [](float x, float y, float z) {
        SDL_Event e{};
        e.type = SDL_SENSORUPDATE;
        e.sensor.data[0] = x, e.sensor.data[1] = y, e.sensor.data[2] = z;
        return e;
    };
    auto controller = [](SDL_JoystickID which, SDL_SensorType type, float x, float y, float z) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERSENSORUPDATE;
        e.csensor.which = which;
        e.csensor.sensor = type;
        e.csensor.data[0] = x, e.csensor.data[1] = y, e.csensor.data[2] = z;
        return e;
    };
    auto removed = [](SDL_JoystickID which) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERDEVICEREMOVED;
        e.cdevice.which = which;
        return e;
    };
    const float g = SDL_STANDARD_GRAVITY;
    struct Step {
        const char* what;
        SDL_Event event;
        bool answers;
        Vec2 plane;
    };
    // The steps share one sensor, so each row starts from the state the row before left. The plane
    // is compared even when there is no reading, and must then be zero.
    auto run = [&](std::initializer_list<Step> steps) {
        for (const Step& k : steps) {
            SCOPED_TRACE(k.what);
            translator.translate(k.event, mapping);
            EXPECT_EQ(s.has_reading(), k.answers);
            EXPECT_NEAR(s.reading().x, k.plane.x, 1e-6);
            EXPECT_NEAR(s.reading().y, k.plane.y, 1e-6);
        }
    };
    run({{"nobody reads the device", sensor(-g / 2, g, 0), false, {}}});
    s.start_device();
    // The plane is the acceleration divided by g with x negated: (-g/2, g, 0) gives (0.5, 1).
    // Gravity along z alone gives (0, 0). Controller 7 becomes the source with its accelerometer
    // row, so removing 3 keeps the reading and removing 7 clears it.
    run({
        {"right edge down, held upright", sensor(-g / 2, g, 0), true, {0.5, 1}},
        {"flat on the table", sensor(0, 0, g), true, {0, 0}},
        {"a controller's gyroscope is no tilt", controller(7, SDL_SENSOR_GYRO, 1, 2, 3), true, {0, 0}},
        {"a controller tipped toward its top", controller(7, SDL_SENSOR_ACCEL, 0, -g / 4, g), true, {0, -0.25}},
        {"another controller goes", removed(3), true, {0, -0.25}},
        {"the one answering goes", removed(7), false, {}},
    });
    s.stop_device();
    run({{"read no more", controller(7, SDL_SENSOR_ACCEL, g, 0, 0), false, {}}});
}

}  // namespace
