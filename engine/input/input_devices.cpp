/*
 * Hands the input devices to a world as services and drives them together, once per frame or when
 * input must be let go.
 */
#include "engine/input/input_devices.h"

#include "engine/core/world.h"

namespace eng {

void InputDevices::Register(World& world) {
    world.SetService<Keyboard>(&keyboard);
    world.SetService<Touches>(&touches);
    world.SetService<Mouse>(&mouse);
    world.SetService<Gamepads>(&gamepads);
    world.SetService<Accelerometer>(&accelerometer);
    world.SetService<Screen>(&screen);
}

void InputDevices::BeginFrame() {
    keyboard.BeginFrame();
    touches.BeginFrame();
    mouse.BeginFrame();
    gamepads.BeginFrame();
    // Takes the keyboard and pads because their held keys and stick can stand in for a tilt.
    accelerometer.BeginFrame(&keyboard, &gamepads);
}

void InputDevices::ReleaseAll() {
    keyboard.ReleaseAll();
    touches.CancelAll();
    mouse.ReleaseAll();
    gamepads.ReleaseAll();
}

}  // namespace eng
