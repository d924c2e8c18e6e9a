#pragma once
// The SDL events an accelerometer and a game controller send, as tests push or feed them. The
// values are SDL's: m/s² on the device's axes (x right, y up, z toward the viewer), reading away
// from the ground at rest.
#include <SDL.h>

inline SDL_Event accelerometer_update(float x, float y, float z) {
    SDL_Event e{};
    e.type = SDL_SENSORUPDATE;
    e.sensor.data[0] = x, e.sensor.data[1] = y, e.sensor.data[2] = z;
    return e;
}

inline SDL_Event controller_sensor_update(float x, float y, float z, SDL_JoystickID which = 0,
                                          SDL_SensorType sensor = SDL_SENSOR_ACCEL) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERSENSORUPDATE;
    e.csensor.which = which;
    e.csensor.sensor = sensor;
    e.csensor.data[0] = x, e.csensor.data[1] = y, e.csensor.data[2] = z;
    return e;
}

// A controller held flat in front of the player, its right side down by 30 degrees.
inline SDL_Event controller_tilted_right() {
    return controller_sensor_update(-0.5f * SDL_STANDARD_GRAVITY, 0, 0.866f * SDL_STANDARD_GRAVITY);
}

inline SDL_Event controller_removed(SDL_JoystickID which = 0) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = which;
    return e;
}
