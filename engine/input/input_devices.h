#pragma once

#include "engine/input/accelerometer.h"
#include "engine/input/gamepad.h"
#include "engine/input/keyboard.h"
#include "engine/input/mouse.h"
#include "engine/input/screen.h"
#include "engine/input/touch.h"

namespace eng {

class World;

// Every input device of one run. The app owns it, the platform driver and
// the scenario host report into it, and components read the parts as world
// services (world().service<Touches>(), ...).
struct InputDevices {
    Keyboard keyboard;
    Touches touches;
    Mouse mouse;
    Gamepads gamepads;
    Accelerometer accelerometer;
    Screen screen;

    void Register(World& world);
    // The input phase: reports since the last frame become this frame's state.
    void BeginFrame();
    // Focus went elsewhere: nothing held stays held.
    void ReleaseAll();
};

}  // namespace eng
